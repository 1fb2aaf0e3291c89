// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The arm64 program, run under qemu's user-mode emulator, draws the same
// picture as the program of the build machine: both on virtual screens of the
// same size, given the same commands, compared pixel for pixel everywhere but
// in the belt, whose points are random. SIGTERM ends the arm64 program with
// exit code 0.

#include "ChildProcess.h"
#include "Picture.h"
#include "ProgramUnderTest.h"
#include "ReferenceBodies.h"
#include "SceneRules.h"
#include "ScreenWatch.h"
#include "VirtualDesktop.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <csignal>

namespace {

using screen::kTitle;

// Smaller than the desktop of the end-to-end tests (screen::kScreen): the
// emulated program draws every pixel many times slower, and each picture is
// compared pixel for pixel; any size both desktops share will do.
const QSize kScreen(1024, 768);

// Qt under emulation starts and draws many times slower than natively: the
// waits are long, and each returns as soon as its condition holds. A picture
// counts as finished once it has stayed the same for 1.5 s.
constexpr int kPatienceMs = 180000;
constexpr screen::Patience kEmulated{.waitMs = kPatienceMs, .stillMs = 1500, .pollMs = 100};

// The belt's dots are drawn with the scene's pen of 3 pixels. The margin
// keeps a dot on the edge out of the comparison.
constexpr double kBeltMarginPx = 4;

// The reset button ("复原"): 8760 twips from the left of the button row.
constexpr double kResetButtonLeftPx = 8760 / rules::kTwipsPerPixel;
constexpr double kButtonRowPx = 400 / rules::kTwipsPerPixel;

// The view's state as the commands below leave it: F1 multiplies the zoom by
// 1.1, F5 takes 0.045 from the tilt, an arrow key moves the centre by a sixth
// of the unit length (a 18th of the drawing area's height).
struct Belt
{
    QPointF centre;
    double scale = 0; // pixels per orbit unit
    double tilt = 1;

    bool covers(QPointF p) const
    {
        const auto inside = [&](double factor, double margin) {
            const double a = factor * scale + margin;
            const double b = factor * scale * tilt + margin;
            if (a <= 0 || b <= 0)
                return false;
            const double dx = (p.x() - centre.x()) / a;
            const double dy = (p.y() - centre.y()) / b;
            return dx * dx + dy * dy <= 1;
        };
        return inside(reference::kBeltOuter, kBeltMarginPx) && !inside(reference::kBeltInner, -kBeltMarginPx);
    }
};

struct Step
{
    const char *name;
    QStringList keys;   // xdotool key names, pressed in turn
    bool clickReset;    // then a click on the reset button
    int zoomIns;        // F1 presses since the start or the reset
    int tiltsToSide;    // F5 presses
    QPoint pans;        // arrow presses: left -1, right 1, up -1, down 1
};

// One program on a desktop of its own.
struct Run
{
    explicit Run(const char *runName)
        : name(runName)
    {
    }

    const char *name;
    VirtualDesktop desktop;
    QProcess program;
    quint64 window = 0;
    QRect drawingArea;
};

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

class Arm64PictureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void picturesEqualTheBuildMachines();
    void sigtermEndsTheArm64ProgramWithZero();

private:
    bool startOn(Run &run, const QString &program, const QStringList &arguments);
    QImage stillPicture(Run &run, const QString &what);

    QString m_arm64Program;
    QString m_emulator;
    Run m_native{"build machine"};
    Run m_arm64{"arm64 under qemu"};
};

void Arm64PictureTest::initTestCase()
{
    m_arm64Program = qEnvironmentVariable("KESTRAVO_ARM64_PROGRAM");
    if (m_arm64Program.isEmpty())
        QSKIP("KESTRAVO_ARM64_PROGRAM names no arm64 program (make arm64 gives it)");
    QVERIFY2(QFileInfo(m_arm64Program).isFile(), qPrintable(m_arm64Program + QStringLiteral(" is not built")));
    QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
    // Called directly rather than through binfmt_misc, which may be missing.
    m_emulator = QStandardPaths::findExecutable(QStringLiteral("qemu-aarch64-static"));
    QVERIFY2(!m_emulator.isEmpty(), "qemu-aarch64-static is not installed (scripts/install-arm64-deps.sh)");

    for (Run *run : {&m_native, &m_arm64}) {
        QString error;
        QVERIFY2(run->desktop.start(kScreen, &error), qPrintable(QStringLiteral("no virtual display: %1").arg(error)));
        QCOMPARE(run->desktop.dotsPerInch(), 96);
    }
    QVERIFY(startOn(m_native, programPath(), {}));
    QVERIFY(startOn(m_arm64, m_emulator, {QStringLiteral("-L"), QStringLiteral("/"), m_arm64Program}));
}

void Arm64PictureTest::cleanupTestCase()
{
    for (Run *run : {&m_native, &m_arm64}) {
        stopProcess(run->program, 30000);
        run->desktop.stop();
    }
}

bool Arm64PictureTest::startOn(Run &run, const QString &program, const QStringList &arguments)
{
    // The pointer rests low in the drawing area, off the buttons.
    run.desktop.moveMouse(QPoint(40, kScreen.height() - 40));
    // The emulator runs the program in its own process: the window's process
    // is the one started here.
    QString failure;
    const auto opened =
        screen::openProgram(run.desktop, run.program, program, arguments, kTitle, &failure, kEmulated);
    if (!opened) {
        qWarning("%s: %s", run.name, qPrintable(failure));
        return false;
    }
    run.window = opened->id;
    return true;
}

QImage Arm64PictureTest::stillPicture(Run &run, const QString &what)
{
    return screen::waitForStillPicture(
        run.desktop,
        [&run](const QImage &shot) {
            const auto facts = run.desktop.windowFacts(run.window);
            const auto area = facts ? picture::findDrawingArea(shot, facts->client, rules::kBackground)
                                    : std::nullopt;
            if (area)
                run.drawingArea = *area;
            return area.has_value();
        },
        QStringLiteral("the picture %1 (%2)").arg(what, QString::fromUtf8(run.name)), kEmulated);
}

void Arm64PictureTest::picturesEqualTheBuildMachines()
{
    const Step steps[] = {
        {"at the start", {}, false, 0, 0, {}},
        {"after zooming in twice, tilting twice toward the side and panning left and up",
         {"F1", "F1", "F5", "F5", "Left", "Up"}, false, 2, 2, QPoint(-1, -1)},
        {"after the reset", {}, true, 2, 0, {}},
    };
    for (const Step &step : steps) {
        for (Run *run : {&m_native, &m_arm64}) {
            for (const QString &key : step.keys) {
                QVERIFY(run->desktop.pressKeys(key));
                // One command at a time: the next key after the picture is drawn.
                QVERIFY2(!stillPicture(*run, QStringLiteral("after ") + key).isNull(), run->name);
            }
            if (step.clickReset) {
                const QPoint reset = run->drawingArea.topLeft()
                                     + QPointF(kResetButtonLeftPx + 10, kButtonRowPx / 2).toPoint();
                QVERIFY(run->desktop.click(reset));
                // Off the button again: neither hovered nor with its tooltip.
                QVERIFY(run->desktop.moveMouse(QPoint(40, kScreen.height() - 40)));
            }
        }
        const QImage native = stillPicture(m_native, QString::fromUtf8(step.name));
        const QImage arm64 = stillPicture(m_arm64, QString::fromUtf8(step.name));
        QVERIFY2(!native.isNull() && !arm64.isNull(), step.name);
        QCOMPARE(arm64.size(), native.size());
        QCOMPARE(m_arm64.drawingArea, m_native.drawingArea);

        const QRect area = m_native.drawingArea;
        const rules::View view{QPointF(area.topLeft()), QSizeF(area.size()), 0.5 * std::pow(1.1, step.zoomIns),
                               1 - 0.045 * step.tiltsToSide};
        const Belt belt{view.sun() + QPointF(step.pans) * (area.height() / 18.0), view.scale(), view.tilt};
        // Not two empty screens: the Sun is where the commands put it.
        QVERIFY2(picture::findColour(native, rules::kSunColour, picture::Disc{belt.centre, 2}).pixels > 0, step.name);
        // Every pixel is counted, not only the first that differs: the log and
        // a failure say how many were compared and how many differ.
        int differing = 0;
        int masked = 0;
        QString first;
        for (int y = 0; y < native.height(); ++y) {
            for (int x = 0; x < native.width(); ++x) {
                if (belt.covers(QPointF(x + 0.5, y + 0.5))) {
                    ++masked;
                    continue;
                }
                const QRgb a = native.pixel(x, y);
                const QRgb b = arm64.pixel(x, y);
                if (a != b && differing++ == 0)
                    first = QStringLiteral("(%1, %2): %3 on the build machine, %4 on arm64")
                                .arg(x).arg(y).arg(describe(a), describe(b));
            }
        }
        qInfo("%s: %d pixels compared, %d in the belt left out, %d differ", step.name,
              native.width() * native.height() - masked, masked, differing);
        if (differing) {
            native.save(QStringLiteral("arm64picture-native.png"));
            arm64.save(QStringLiteral("arm64picture-arm64.png"));
        }
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels differ, first at %3 "
                                                           "(screenshots saved in the working directory)")
                                                .arg(QString::fromUtf8(step.name)).arg(differing).arg(first)));
    }
}

void Arm64PictureTest::sigtermEndsTheArm64ProgramWithZero()
{
    QVERIFY(m_arm64.program.state() == QProcess::Running);
    ::kill(pid_t(m_arm64.program.processId()), SIGTERM);
    QVERIFY2(m_arm64.program.waitForFinished(kPatienceMs), "the arm64 program did not end on SIGTERM");
    QCOMPARE(m_arm64.program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_arm64.program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(Arm64PictureTest)
#include "tst_arm64picture.moc"
