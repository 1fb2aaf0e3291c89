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


// The environment of a terminal without any display, plus `settings`
// ("NAME=value", or "NAME" for a variable that is not set).
QProcessEnvironment environmentWith(const QStringList &settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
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
    void runsAndEndsOnSignal_data();
    void runsAndEndsOnSignal();
    void platformListFallsBackToX11();

private:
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
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // pattern the whole of stdout must match
    QTest::addColumn<QString>("errors"); // pattern the whole of stderr must match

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
    const QString outside = QStringLiteral("; outside a Wayland session use -platform xcb\n");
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

void StartupTest::runsAndEndsOnSignal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("latinFontsOnly");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("errors");

    const QString noFont = QStringLiteral("kestravo: no installed font can show the Chinese captions; "
                                          "install the package fonts-noto-cjk\n");
    const QStringList offscreen{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    QTest::newRow("-platform offscreen, SIGTERM") << offscreen << false << int(SIGTERM) << QString();
    QTest::newRow("-platform offscreen, SIGINT") << offscreen << false << int(SIGINT) << QString();
    QTest::newRow("no Chinese font") << offscreen << true << int(SIGTERM) << noFont;
}

// Started with Qt's own -platform option and no display, the program runs
// (with a word on stderr when the captions have no font) until a signal ends it with 0.
void StartupTest::runsAndEndsOnSignal()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, latinFontsOnly);
    QFETCH(int, signal);
    QFETCH(QString, errors);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QStringList settings{QStringLiteral("XDG_RUNTIME_DIR=") + work.path(),
                         QStringLiteral("XDG_CACHE_HOME=") + work.filePath(QStringLiteral("cache"))};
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
