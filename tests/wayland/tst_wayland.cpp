// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChildProcess.h"
#include "Picture.h"
#include "ProgramUnderTest.h"
#include "SceneRules.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>


namespace {

// The headless output size in points; with --scale each screenshot is this times the scale, e.g.
// 2560 x 1600 at scale 2.
const QSize kOutput(1280, 800); // the headless output, in pixels
// One patience for every wait in the test: starting processes, the socket appearing, the picture
// being drawn and the exit after SIGTERM.
constexpr int kPatienceMs = 20000;



// Every polling loop goes through here so they all give up after the same kPatienceMs.
bool waitPatiently(const std::function<bool()> &condition)
{
    return waitFor(condition, kPatienceMs, 100);
}

} // namespace

class WaylandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsNatively_data();
    void runsNatively();
};

// Fails once, before any data row, so a missing build gives one clear message rather than a failed
// start per scale.
void WaylandTest::initTestCase()
{
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
}

// Each row runs the whole test against a fresh weston started with that --scale.
void WaylandTest::runsNatively_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << 1;
    QTest::newRow("scale 2") << 2;
}

// The program comes up on a Wayland compositor through Qt's Wayland plugin,
// draws its picture, says nothing on stderr, and ends with 0 on SIGTERM.
void WaylandTest::runsNatively()
{
    QFETCH(int, scale);

    // A compositor of our own: its own runtime directory and socket.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString socket = QStringLiteral("kestravo-test-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Variables inherited from the caller's session are dropped so the program cannot reach
    // another display or take scaling from the host; only weston's --scale decides.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        environment.remove(QString::fromLatin1(name));
    // weston creates its socket in XDG_RUNTIME_DIR, which is why the wait below looks for
    // runtime.filePath(socket).
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), runtime.filePath(QStringLiteral("cache")));

    QProcess compositor;
    compositor.setProcessEnvironment(environment);
    compositor.setWorkingDirectory(runtime.path());
    compositor.setStandardOutputFile(QProcess::nullDevice());
    compositor.setStandardErrorFile(runtime.filePath(QStringLiteral("weston.log")));
    // --debug lets weston-screenshooter take pictures.
    compositor.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                      QStringLiteral("--width=%1").arg(kOutput.width()),
                      QStringLiteral("--height=%1").arg(kOutput.height()), QStringLiteral("--scale=%1").arg(scale),
                      QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0"),
                      QStringLiteral("--no-config"), QStringLiteral("--debug")});
    QVERIFY2(compositor.waitForStarted(kPatienceMs),
             qPrintable(QStringLiteral("cannot run weston (%1); the package weston provides it").arg(compositor.errorString())));
    // Held in a named object until the function returns, including on an early return from a
    // failed check.
    const auto stopCompositor = stopOnExit(compositor);
    // The condition also ends the wait if weston has stopped; the second test then tells a dead
    // compositor from an opened socket.
    QVERIFY2(waitPatiently([&] { return QFileInfo::exists(runtime.filePath(socket)) || compositor.state() != QProcess::Running; })
                 && compositor.state() == QProcess::Running,
             "weston did not open its socket");

    // Added only after weston was started, so weston itself did not get them; the screenshooter
    // later shares this environment.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // Only stdout is discarded; stderr is kept so the last check can require it to be empty.
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(programPath(), {});
    QVERIFY2(program.waitForStarted(kPatienceMs), qPrintable(program.errorString()));
    const auto stopProgram = stopOnExit(program);

    // Weston's screenshooter writes wayland-screenshot-<time>.png into its
    // working directory; each look takes a new one.
    QDir shots(runtime.filePath(QStringLiteral("shots")));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    // Old files are removed first so exactly one PNG should exist afterwards; a timeout, a nonzero
    // exit or any other file count gives a null image.
    auto screenshot = [&]() -> QImage {
        for (const QString &old : shots.entryList(QDir::Files))
            shots.remove(old);
        QProcess shooter;
        shooter.setProcessEnvironment(environment);
        shooter.setWorkingDirectory(shots.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(kPatienceMs) || shooter.exitCode() != 0)
            return {};
        const QStringList files = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
        return files.size() == 1 ? QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32)
                                 : QImage();
    };

    // Up and drawn: a red Sun, round, in the middle of the screen (away
    // from the window's red icon), and green orbits. The screenshot has
    // `scale` pixels to each of the output's points.
    const QSizeF shotSize = QSizeF(kOutput) * scale;
    const QRectF everywhere(QPointF(0, 0), shotSize);
    // The middle 40% each way: at scale 1, x from 384 to 896 and y from 240 to 560.
    const QRectF middle(QPointF(shotSize.width() * 0.3, shotSize.height() * 0.3), shotSize * 0.4);
    QImage shot;
    picture::Blob sun;
    // Returns true as soon as the program stops, ending the wait early; that case fails at the
    // state comparison below rather than as "not drawn".
    const bool drawn = waitPatiently([&] {
        if (program.state() != QProcess::Running)
            return true;
        shot = screenshot();
        if (shot.isNull())
            return false;
        sun = picture::findColour(shot, rules::kSunColour, middle);
        return sun.pixels > 0 && picture::findColour(shot, rules::kOrbitColour, everywhere).pixels > 0;
    });
    // Saved before the checks so a failing run still leaves its last screenshot.
    if (!shot.isNull())
        shot.save(QStringLiteral(KESTRAVO_SCREENSHOT_DIR "/wayland-scale-%1.png").arg(scale));
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY2(drawn, "no picture with the red Sun and green orbits appeared on the Wayland display");
    QCOMPARE(shot.size(), kOutput * scale);
    // Round means the Sun's bounding box is square to within one pixel.
    QVERIFY2(qAbs(sun.bounds.width() - sun.bounds.height()) <= 1.0,
             qPrintable(QStringLiteral("the Sun is %1 x %2 pixels").arg(sun.bounds.width()).arg(sun.bounds.height())));
    // At least 4 points across, so 8 pixels at scale 2.
    QVERIFY2(sun.bounds.width() >= 4 * scale, "the Sun is a speck");

    // The signal goes straight to the process id; 0 means it was delivered.
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY2(program.waitForFinished(kPatienceMs), "the program is still running after SIGTERM");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // stderr was never redirected, so any warning the program printed makes this fail.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
}

QTEST_GUILESS_MAIN(WaylandTest)
#include "tst_wayland.moc"
