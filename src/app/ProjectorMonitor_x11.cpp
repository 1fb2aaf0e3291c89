// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProjectorMonitor.h"

#include <QStringList>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <memory>

namespace {

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// The monitor under the pointer, else the primary monitor, else the first;
// empty without RandR 1.5 monitors.
std::optional<QRect> chosenMonitor(Display *display, Window root)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)
        || (major == 1 && minor < 5) || major < 1)
        return std::nullopt;
    int count = 0;
    XRRMonitorInfo *monitors = XRRGetMonitors(display, root, True, &count);
    if (!monitors)
        return std::nullopt;

    Window rootReturn = 0, child = 0;
    int x = -1, y = -1, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    const bool pointerHere = XQueryPointer(display, root, &rootReturn, &child, &x, &y, &windowX, &windowY, &buttons);
    const XRRMonitorInfo *chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo &m = monitors[i];
        if (pointerHere && x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) {
            chosen = &m;
            break;
        }
        if (m.primary && !chosen)
            chosen = &m;
    }
    if (!chosen && count > 0)
        chosen = &monitors[0];
    const std::optional<QRect> geometry =
        chosen ? std::optional<QRect>(QRect(chosen->x, chosen->y, chosen->width, chosen->height)) : std::nullopt;
    XRRFreeMonitors(monitors);
    return geometry;
}

// Xft.dpi over 96: the scaling the desktop asks of every program, which Qt
// applies by itself; 1 when the desktop sets none.
double desktopScaling(Display *display)
{
    const char *resources = XResourceManagerString(display);
    if (!resources)
        return 1;
    for (const QString &line : QString::fromLatin1(resources).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Xft.dpi:")))
            continue;
        bool ok = false;
        const double dpi = line.mid(8).trimmed().toDouble(&ok);
        return ok && dpi > 0 ? dpi / 96 : 1;
    }
    return 1;
}

// Xlib's own handler ends the program on any X error. While the monitor is
// measured an error only means a value the program goes without: this one
// lets it pass, and the failed request answers empty.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// Puts ignoreError() in place for its lifetime, then the handler before it.
class IgnoredErrors
{
public:
    IgnoredErrors() : m_previous(XSetErrorHandler(ignoreError)) {}
    IgnoredErrors(const IgnoredErrors &) = delete;
    IgnoredErrors &operator=(const IgnoredErrors &) = delete;
    ~IgnoredErrors() { XSetErrorHandler(m_previous); }

private:
    XErrorHandler m_previous;
};

} // namespace

std::optional<ProjectorMonitor> monitorBeforeStart(const QString &displayName)
{
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName.toLocal8Bit().constData()));
    if (!display)
        return std::nullopt;
    const IgnoredErrors ignoredErrors;
    const int screen = DefaultScreen(display.get());
    // Without RandR the whole X screen is the one monitor.
    ProjectorMonitor monitor;
    monitor.geometry = chosenMonitor(display.get(), RootWindow(display.get(), screen))
                           .value_or(QRect(0, 0, DisplayWidth(display.get(), screen),
                                           DisplayHeight(display.get(), screen)));
    monitor.width = int(std::floor(monitor.geometry.width() / desktopScaling(display.get())));
    // Errors of requests still under way arrive here, while they are ignored.
    XSync(display.get(), False);
    return monitor;
}
