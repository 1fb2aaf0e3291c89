// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildProcess.h"
#include "ProgramUnderTest.h"
#include "VirtualDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>


namespace {

constexpr int kPatienceMs = 20000;


// The environment of an English terminal without any display, plus
// `settings` ("NAME=value", or "NAME" for a variable that is not set).
QProcessEnvironment environmentWith(const QStringList &settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString &setting : settings) {
        if (setting.contains(QLatin1Char('=')))
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        else
            environment.remove(setting); // "NAME": not set at all
    }
    return environment;
}

// A display number with no server behind it.
QString unusedDisplay()
{
    for (int number = 737;; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}

// Whether the process catches `signal`: its handler is in place once the
// bit shows in the SigCgt mask of /proc/PID/status.
bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

bool waitUntil(const std::function<bool()> &condition)
{
    return waitFor(condition, kPatienceMs, 20);
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void runsAndEndsOnSignal_data();
    void runsAndEndsOnSignal();
    void platformListFallsBackToX11();

private:
    // The columns of a table of answers, which expectAnswer() checks.
    static void addAnswerColumns();
    void expectAnswer();

    // A runtime folder where no compositor has its socket.
    QTemporaryDir m_emptyRuntime;
};

void StartupTest::initTestCase()
{
    QVERIFY(m_emptyRuntime.isValid());
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
}

void StartupTest::answersWithoutDisplay_data()
{
    addAnswerColumns();

    const QString usage = QStringLiteral("Usage: kestravo \\[options\\]\n(.*\n)*.*--version.*\n(.*\n)*");
    const QString version = QStringLiteral("kestravo %1\n").arg(QRegularExpression::escape(QStringLiteral(KESTRAVO_VERSION)));
    const QString tryHelp = QStringLiteral("Try 'kestravo --help' for more information.\n");
    const QString display = unusedDisplay();

    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringList{} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QStringList{} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringList{} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << QStringList{} << 0 << version << QString();
    // Qt's platform options are taken, not refused.
    QTest::newRow("Qt options, then --version")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-style"),
                       QStringLiteral("fusion"), QStringLiteral("-reverse"), QStringLiteral("--version")}
        << QStringList{} << 0 << version << QString();
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--frobnicate")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: Unknown option 'frobnicate'.\n") + tryHelp;
    QTest::newRow("unknown short option")
        << QStringList{QStringLiteral("-x")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: Unknown option 'x'.\n") + tryHelp;
    QTest::newRow("unknown option after --help")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--frobnicate")} << QStringList{} << 2 << QString()
        << QStringLiteral("kestravo: Unknown option 'frobnicate'.\n") + tryHelp;
    QTest::newRow("argument") << QStringList{QStringLiteral("orbits.png")} << QStringList{} << 2 << QString()
                              << QStringLiteral("kestravo: unexpected argument 'orbits.png'\n") + tryHelp;
    QTest::newRow("no display named")
        << QStringList{} << QStringList{} << 1 << QString()
        << QStringLiteral("kestravo: no display found \\(DISPLAY is not set\\); to run without a screen use: "
                          "xvfb-run .*\n");
    // The projector mode needs a display like any start.
    QTest::newRow("--projector, no display named")
        << QStringList{QStringLiteral("--projector")} << QStringList{} << 1 << QString()
        << QStringLiteral("kestravo: no display found \\(DISPLAY is not set\\); to run without a screen use: "
                          "xvfb-run .*\n");
    QTest::newRow("DISPLAY without a server")
        << QStringList{} << QStringList{QStringLiteral("DISPLAY=") + display} << 1 << QString()
        << QStringLiteral("kestravo: cannot open display %1 \\(no X server answers there, or this user may not use it\\)\n")
               .arg(display);
    QTest::newRow("-display without a server")
        << QStringList{QStringLiteral("-display"), display} << QStringList{} << 1 << QString()
        << QStringLiteral("kestravo: cannot open display %1 .*\n").arg(display);
    QTest::newRow("QT_QPA_PLATFORM=xcb, DISPLAY without a server")
        << QStringList{} << QStringList{QStringLiteral("DISPLAY=") + display, QStringLiteral("QT_QPA_PLATFORM=xcb")}
        << 1 << QString() << QStringLiteral("kestravo: cannot open display %1 .*\n").arg(display);

    // A platform that cannot start: one line, not Qt's abort. The installed
    // ones are named, among them those of the packages the program needs.
    const QString unknown = QStringLiteral("kestravo: unknown window system platform 'foo' \\(installed: "
                                           "([a-z0-9-]+, )*offscreen, ([a-z0-9-]+, )*xcb(, [a-z0-9-]+)*\\)\n");
    QTest::newRow("-platform foo") << QStringList{QStringLiteral("-platform"), QStringLiteral("foo")} << QStringList{}
                                   << 1 << QString() << unknown;
    QTest::newRow("QT_QPA_PLATFORM=foo") << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM=foo")} << 1
                                         << QString() << unknown;
    const QString outside = QStringLiteral("; outside a Wayland desktop use -platform xcb\n");
    QTest::newRow("QT_QPA_PLATFORM=wayland without a compositor")
        << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_RUNTIME_DIR=") + m_emptyRuntime.path()}
        << 1 << QString()
        << QStringLiteral("kestravo: cannot connect to a Wayland compositor at %1 \\(none runs there, or this user "
                          "may not use it\\)")
                   .arg(QRegularExpression::escape(m_emptyRuntime.filePath(QStringLiteral("wayland-0"))))
               + outside;
    QTest::newRow("-platform wayland-egl without a runtime folder")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("wayland-egl")}
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR")} << 1 << QString()
        << QStringLiteral("kestravo: cannot connect to a Wayland compositor \\(XDG_RUNTIME_DIR is not set\\)") + outside;
}

void StartupTest::answersWithoutDisplay()
{
    expectAnswer();
}

// Runs the program with the row's arguments and environment and compares
// its exit code and both outputs.
void StartupTest::addAnswerColumns()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // pattern the whole of stdout must match
    QTest::addColumn<QString>("errors"); // pattern the whole of stderr must match
}

void StartupTest::expectAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcess program;
    program.setProcessEnvironment(environmentWith(environment));
    program.start(programPath(), arguments);
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    if (!program.waitForFinished(kPatienceMs)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end by itself");
    }
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(output)).match(out).hasMatch(),
             qPrintable(QStringLiteral("stdout:\n%1").arg(out)));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(errors)).match(err).hasMatch(),
             qPrintable(QStringLiteral("stderr:\n%1").arg(err)));
    QCOMPARE(program.exitCode(), exitCode);
}

// The help, the version line and the start-up messages follow the user's
// language: Chinese for a Simplified Chinese locale, English for any other.
// Each case runs the same arguments under several settings.
void StartupTest::speaksTheUsersLanguage_data()
{
    addAnswerColumns();

    const QString display = unusedDisplay();
    const struct
    {
        const char *name;
        QStringList settings;
        bool chinese;
    } languages[] = {
        {"zh_CN", {QStringLiteral("LANG=zh_CN.UTF-8")}, true},
        {"zh_SG", {QStringLiteral("LANG=zh_SG.UTF-8")}, true},
        {"zh", {QStringLiteral("LANG=zh")}, true},
        {"LC_MESSAGES=zh_CN", {QStringLiteral("LC_MESSAGES=zh_CN.UTF-8")}, true},
        {"LANGUAGE=zh_CN:en", {QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=zh_CN:en")}, true},
        {"C", {QStringLiteral("LANG=C.UTF-8")}, false},
        {"en_US", {QStringLiteral("LANG=en_US.UTF-8")}, false},
        {"zh_TW (Traditional)", {QStringLiteral("LANG=zh_TW.UTF-8")}, false},
        {"LC_ALL=C over LANG=zh_CN", {QStringLiteral("LANG=zh_CN.UTF-8"), QStringLiteral("LC_ALL=C.UTF-8")}, false},
    };
    for (const auto &language : languages) {
        const auto row = [&](const char *what) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(language.name))));
        };
        const QString tryHelp = language.chinese ? QStringLiteral("请尝试执行“kestravo --help”来获取更多信息。\n")
                                                 : QStringLiteral("Try 'kestravo --help' for more information.\n");
        *row("--help") << QStringList{QStringLiteral("--help")} << language.settings << 0
                       << (language.chinese
                               ? QStringLiteral("用法：kestravo \\[选项\\]\n"
                                                "太阳系行星运动的动态演示，供课堂教学使用。\n\n"
                                                "选项：\n"
                                                "  -h, --help +在命令行选项上显示帮助。\n"
                                                "(.*\n)*"
                                                "  -v, --version +显示版本信息。\n"
                                                "  --projector +投影仪大字模式：按屏幕宽度把窗口、按钮和文字尽量放大，"
                                                "最多放大到四倍。\n\n"
                                                "也接受 Qt 自身的选项，例如 -platform 名称、-display 显示器、"
                                                "-style 名称；详见手册页 kestravo\\(1\\)。\n")
                               : QStringLiteral("Usage: kestravo \\[options\\]\n"
                                                "The solar system as a moving picture, for the classroom.\n\n"
                                                "Options:\n"
                                                "  -h, --help +Displays help on commandline options.\n"
                                                "(.*\n)*"
                                                "  -v, --version +Displays version information.\n"
                                                "  --projector +Projector mode: the window, its buttons and texts as "
                                                "large as\n +the screen's width allows, up to four times.\n\n"
                                                "Qt's own options such as -platform NAME, -display DISPLAY or "
                                                "-style NAME are also accepted; see the manual page kestravo\\(1\\).\n"))
                       << QString();
        *row("--version") << QStringList{QStringLiteral("--version")} << language.settings << 0
                          << (language.chinese ? QStringLiteral("kestravo 版本 %1\n") : QStringLiteral("kestravo %1\n"))
                                 .arg(QRegularExpression::escape(QStringLiteral(KESTRAVO_VERSION)))
                          << QString();
        *row("unknown option") << QStringList{QStringLiteral("--frobnicate")} << language.settings << 2 << QString()
                               << (language.chinese ? QStringLiteral("kestravo: 未知选项“frobnicate”。\n")
                                                    : QStringLiteral("kestravo: Unknown option 'frobnicate'.\n"))
                                      + tryHelp;
        *row("argument") << QStringList{QStringLiteral("orbits.png")} << language.settings << 2 << QString()
                         << (language.chinese ? QStringLiteral("kestravo: 多余的参数“orbits.png”\n")
                                              : QStringLiteral("kestravo: unexpected argument 'orbits.png'\n"))
                                + tryHelp;
        *row("no display named") << QStringList{} << language.settings << 1 << QString()
                                 << (language.chinese ? QStringLiteral("kestravo: 找不到显示器（未设置 DISPLAY）；"
                                                                       "没有屏幕时请这样运行：xvfb-run .*\n")
                                                      : QStringLiteral("kestravo: no display found \\(DISPLAY is not "
                                                                       "set\\); to run without a screen use: xvfb-run .*\n"));
        *row("display without a server")
            << QStringList{QStringLiteral("-display"), display} << language.settings << 1 << QString()
            << (language.chinese ? QStringLiteral("kestravo: 无法打开显示器 %1（那里没有 X 服务器应答，或者当前用户无权使用它）\n")
                                 : QStringLiteral("kestravo: cannot open display %1 \\(no X server answers there, or "
                                                  "this user may not use it\\)\n"))
                   .arg(display);
        *row("unknown platform") << QStringList{QStringLiteral("-platform"), QStringLiteral("foo")} << language.settings
                                 << 1 << QString()
                                 << (language.chinese ? QStringLiteral("kestravo: 未知的窗口系统平台“foo”（已安装：[^\n]*xcb[^\n]*）\n")
                                                      : QStringLiteral("kestravo: unknown window system platform 'foo' "
                                                                       "\\(installed: [^\n]*xcb[^\n]*\\)\n"));
    }
}

void StartupTest::speaksTheUsersLanguage()
{
    expectAnswer();
}

void StartupTest::runsAndEndsOnSignal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("latinFontsOnly");
    QTest::addColumn<QString>("language"); // the value of LANG
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("errors");

    const QString noFont = QStringLiteral("kestravo: no installed font can show the Chinese captions; "
                                          "install the package fonts-noto-cjk\n");
    const QStringList offscreen{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    const QString english = QStringLiteral("C.UTF-8");
    const QString chinese = QStringLiteral("zh_CN.UTF-8");
    QTest::newRow("-platform offscreen, SIGTERM") << offscreen << false << english << int(SIGTERM) << QString();
    QTest::newRow("-platform offscreen, SIGINT") << offscreen << false << english << int(SIGINT) << QString();
    QTest::newRow("-platform offscreen, Chinese locale") << offscreen << false << chinese << int(SIGTERM) << QString();
    QTest::newRow("no Chinese font") << offscreen << true << english << int(SIGTERM) << noFont;
    QTest::newRow("no Chinese font, Chinese locale")
        << offscreen << true << chinese << int(SIGTERM)
        << QStringLiteral("kestravo: 没有已安装的字体能显示中文按钮文字；请安装软件包 fonts-noto-cjk\n");
}

// Started with Qt's own -platform option and no display, the program runs
// (with a word on stderr when the captions have no font) until a signal ends it with 0.
void StartupTest::runsAndEndsOnSignal()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, latinFontsOnly);
    QFETCH(QString, language);
    QFETCH(int, signal);
    QFETCH(QString, errors);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QStringList settings{QStringLiteral("XDG_RUNTIME_DIR=") + work.path(),
                         QStringLiteral("XDG_CACHE_HOME=") + work.filePath(QStringLiteral("cache")),
                         QStringLiteral("LANG=") + language};
    if (latinFontsOnly) {
        // A font configuration that knows one Latin family and nothing else.
        const QString latin = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        QVERIFY2(QFileInfo(latin).isDir(), "the package fonts-dejavu-core provides the Latin fonts of this test");
        QFile config(work.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                    "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                         .arg(latin, work.filePath(QStringLiteral("fontconfig")))
                         .toUtf8());
        config.close();
        settings << QStringLiteral("FONTCONFIG_FILE=") + config.fileName();
    }

    QProcess program;
    program.setProcessEnvironment(environmentWith(settings));
    program.start(programPath(), arguments);
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const qint64 pid = program.processId();
    const bool ready = waitUntil([&] {
        return program.state() == QProcess::Running && catchesSignal(pid, SIGTERM) && catchesSignal(pid, signal);
    });
    if (!ready) {
        program.kill();
        program.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the program did not come up; stderr:\n%1")
                             .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
    }
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    if (!program.waitForFinished(kPatienceMs)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program is still running after the signal");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The headless platform plugin says once that it cannot pass size hints
    // on; that line is Qt's, not the program's.
    QString err = QString::fromLocal8Bit(program.readAllStandardError());
    err.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    QCOMPARE(err, errors);
}

// A list of platforms is Qt's to try in turn: with no Wayland compositor but
// an X display, "wayland;xcb" opens the window on X11.
void StartupTest::platformListFallsBackToX11()
{
    VirtualDesktop desktop;
    QString error;
    QVERIFY2(desktop.start(QSize(1024, 768), &error), qPrintable(error));
    QProcessEnvironment environment = desktop.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_emptyRuntime.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(programPath(), {});
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const auto stop = stopOnExit(program);
    const qint64 pid = program.processId();
    const bool shown = waitUntil([&] {
        return program.state() == QProcess::Running && catchesSignal(pid, SIGTERM)
               && !desktop.visibleWindows(pid, QStringLiteral("Kestravo")).isEmpty();
    });
    QVERIFY2(shown, qPrintable(QStringLiteral("no window on the X display; stderr:\n%1")
                                   .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QVERIFY(program.waitForFinished(kPatienceMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Whatever Qt says of the Wayland attempt, the program itself says nothing.
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(!err.contains(QStringLiteral("kestravo:")), qPrintable(err));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
