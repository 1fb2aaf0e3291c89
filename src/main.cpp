#include "app/Application.h"
#include "app/MainWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a long message; say it in one line.
bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    auto isSet = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "kestravo: no display found (DISPLAY is not set); "
                             "to run without a screen use: xvfb-run -a -s '-screen 0 1920x1080x24' kestravo\n");
        return 1;
    }

    QApplication app(argc, argv);
    setUpApplication(app);

    MainWindow window;
    window.show();
    return app.exec();
}
