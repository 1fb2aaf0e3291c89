// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The projector mode (kestravo --projector) on screens of a classroom: the
// program scales itself so that its whole row of buttons fits across the
// screen, as large as it can, up to four times.

#include "ChildProcess.h"
#include "Picture.h"
#include "ProgramUnderTest.h"
#include "SceneRules.h"
#include "ScreenWatch.h"
#include "VirtualDesktop.h"

#include <QFileInfo>
#include <QTest>
#include <QtMath>

#include <cmath>

namespace {

// At scale 1 the buttons are 27 pixels high (400 twips) and the row ends
// at 627 pixels (9405 twips), where the reset button ends; it begins at 584
// (8760 twips).
constexpr double kButtonHeight = 27;
constexpr double kRowEnd = 627;
constexpr double kResetButtonLeft = 584;
// Rounding of the scaled button geometry and the buttons' frames.
constexpr double kTolerancePx = 2;

bool isBackground(QRgb pixel)
{
    return (pixel & 0xffffffu) == (rules::kBackground & 0xffffffu);
}

// The row of buttons as the screenshot shows it, on top of the drawing area.
struct ButtonRow
{
    int top = -1;    // the drawing area's first row
    int height = 0;  // rows taken mostly by the buttons
    QList<bool> buttonColumn; // per column of the client area: a button there
    int end = 0;     // one past the last column with a button
};

ButtonRow findButtonRow(const QImage &shot, const QRect &client)
{
    ButtonRow row;
    // At the right edge, where no button reaches, the menu bar ends where
    // the black drawing area begins.
    const int edge = client.right() - 1;
    for (int y = client.top(); y < client.bottom() && row.top < 0; ++y) {
        if (isBackground(shot.pixel(edge, y)))
            row.top = y;
    }
    if (row.top < 0)
        return row;
    // The buttons' rows are far from black across the window; the picture
    // below them is black but for thin orbits and dots.
    for (int y = row.top; y < client.bottom(); ++y) {
        int lit = 0;
        for (int x = client.left(); x <= client.right(); ++x)
            lit += isBackground(shot.pixel(x, y)) ? 0 : 1;
        if (4 * lit < client.width())
            break;
        ++row.height;
    }
    // A button's column is lit over most of the row's height; an orbit
    // crosses it in a few rows.
    for (int x = client.left(); x <= client.right(); ++x) {
        int lit = 0;
        for (int y = row.top; y < row.top + row.height; ++y)
            lit += isBackground(shot.pixel(x, y)) ? 0 : 1;
        row.buttonColumn.append(2 * lit > row.height);
        if (row.buttonColumn.last())
            row.end = x - client.left() + 1;
    }
    return row;
}

} // namespace

class ProjectorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + QStringLiteral(" is not built")));
    }

    void buttonsFitTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<QRect>>("monitors"); // empty: the screen is one monitor
        QTest::addColumn<int>("desktopDpi");        // Xft.dpi, the desktop's own scaling; 0: none
        QTest::addColumn<QRect>("monitor");         // where the pointer is, and the window opens
        QTest::addColumn<double>("scale");          // what the program shows at, all in all
        // Settings of the program's environment over the virtual desktop's
        // ("NAME=value", or "NAME" for one that is not set).
        QTest::addColumn<QStringList>("settings");

        const auto whole = [](QSize screen) { return QRect(QPoint(0, 0), screen); };
        QTest::newRow("1024 x 768")
            << QSize(1024, 768) << QList<QRect>{} << 0 << whole({1024, 768}) << 1.5 << QStringList{};
        QTest::newRow("1280 x 800")
            << QSize(1280, 800) << QList<QRect>{} << 0 << whole({1280, 800}) << 2.0 << QStringList{};
        QTest::newRow("3840 x 2160")
            << QSize(3840, 2160) << QList<QRect>{} << 0 << whole({3840, 2160}) << 4.0 << QStringList{};
        // The desktop scales by 1.5 already: the projector mode adds 2.
        QTest::newRow("1920 x 1080 at 150 %") << QSize(1920, 1080) << QList<QRect>{} << 144 << whole({1920, 1080})
                                              << 3.0 << QStringList{};
        // A laptop beside a projector: the window opens on the monitor under
        // the pointer, at that monitor's scale, whatever the window
        // manager's own place for new windows (openbox: the first monitor).
        const QList<QRect> laptopAndProjector{{0, 0, 1280, 768}, {1280, 0, 1024, 768}};
        QTest::newRow("pointer on the 1024 of 1280 + 1024")
            << QSize(2304, 768) << laptopAndProjector << 0 << laptopAndProjector[1] << 1.5 << QStringList{};
        QTest::newRow("pointer on the 1280 of 1280 + 1024")
            << QSize(2304, 768) << laptopAndProjector << 0 << laptopAndProjector[0] << 2.0 << QStringList{};
        // A GNOME desktop on Wayland, Debian's own: Qt leaves Wayland to GNOME's
        // programs and runs this one on X11 through XWayland, which answers
        // for the monitors as any X server does. Here the Wayland socket
        // leads nowhere and Qt's own choice of X11 on GNOME is relied on, no
        // QT_QPA_PLATFORM: the row shows that the monitor is measured when a
        // Wayland desktop is announced and no platform is named, and that the
        // program then starts on X11. It does not show XWayland's answers
        // themselves; Xvfb stands in for them.
        QTest::newRow("1024 x 768, GNOME on Wayland")
            << QSize(1024, 768) << QList<QRect>{} << 0 << whole({1024, 768}) << 1.5
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=wayland-kestravo-none"), QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")};
    }

    void buttonsFitTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QList<QRect>, monitors);
        QFETCH(int, desktopDpi);
        QFETCH(QRect, monitor);
        QFETCH(double, scale);
        QFETCH(QStringList, settings);

        VirtualDesktop desktop;
        QString error;
        QVERIFY2(desktop.start(screen, &error), qPrintable(error));
        // The first monitor takes the screen's one output, the others none.
        for (qsizetype i = 0; i < monitors.size(); ++i) {
            const QRect &m = monitors[i];
            QVERIFY(desktop.run(QStringLiteral("xrandr"),
                                {QStringLiteral("--setmonitor"), QStringLiteral("monitor%1").arg(i),
                                 QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(m.width()).arg(m.width() * 254 / 960).arg(m.height())
                                     .arg(m.height() * 254 / 960).arg(m.x()).arg(m.y()),
                                 i == 0 ? QStringLiteral("screen") : QStringLiteral("none")}));
        }
        if (desktopDpi) {
            // As a desktop's settings daemon publishes its scaling.
            QVERIFY(desktop.run(QStringLiteral("xprop"),
                                {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"),
                                 QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
                                 QStringLiteral("Xft.dpi:\t%1\n").arg(desktopDpi)}));
        }
        // The pointer on the monitor, away from the buttons, so that none is
        // drawn hovered.
        QVERIFY(desktop.moveMouse(monitor.bottomLeft() + QPoint(20, -20)));

        QProcess program;
        const auto stopper = stopOnExit(program);
        QProcessEnvironment environment = desktop.environment();
        for (const QString &setting : settings) {
            if (setting.contains(QLatin1Char('=')))
                environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
            else
                environment.remove(setting);
        }
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(programPath(), {QStringLiteral("--projector")});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

        quint64 window = 0;
        QVERIFY2(screen::waitFor([&] {
                     const QList<quint64> windows = desktop.visibleWindows(program.processId(), screen::kTitle);
                     window = windows.size() == 1 ? windows.first() : 0;
                     const auto facts = window ? desktop.windowFacts(window) : std::nullopt;
                     return facts && facts->states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"))
                            && facts->states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
                 }),
                 "the program's window did not open maximized");
        const QImage shot = screen::waitForStillPicture(
            desktop,
            [](const QImage &s) { return picture::findColour(s, rules::kSunColour, QRectF(s.rect())).pixels > 0; },
            QStringLiteral("the Sun drawn"));
        QVERIFY(!shot.isNull());
        const QRect client = desktop.windowFacts(window)->client;
        QCOMPARE(client.left(), monitor.left());
        QCOMPARE(client.width(), monitor.width());

        const ButtonRow row = findButtonRow(shot, client);
        qInfo("monitor %d x %d: buttons %d pixels high, the row ends at %d (%.3f and %.3f times the row at scale 1)",
              monitor.width(), monitor.height(), row.height, row.end, row.height / kButtonHeight, row.end / kRowEnd);
        QVERIFY2(row.top >= 0, "no drawing area below the menu bar");
        // Buttons at the screen's right edge hide where the drawing area begins.
        QVERIFY2(row.height > 0, "no row of buttons on top of the drawing area, or one that runs off the screen");
        // The scale chosen: the buttons as high and the row as long as that.
        QVERIFY2(std::abs(row.height - kButtonHeight * scale) <= kTolerancePx,
                 qPrintable(QStringLiteral("the buttons are %1 pixels high, expected %2 at scale %3")
                                .arg(row.height).arg(kButtonHeight * scale).arg(scale)));
        QVERIFY2(std::abs(row.end - kRowEnd * scale) <= kTolerancePx,
                 qPrintable(QStringLiteral("the row of buttons ends at %1, expected %2 at scale %3")
                                .arg(row.end).arg(kRowEnd * scale).arg(scale)));
        // The last button, 复原, wholly on the screen: every column of it.
        QVERIFY2(row.end <= client.width(), "the row of buttons runs off the screen");
        for (int x = qCeil(kResetButtonLeft * scale + kTolerancePx); x < qFloor(kRowEnd * scale - kTolerancePx); ++x)
            QVERIFY2(row.buttonColumn.value(x), qPrintable(QStringLiteral("no button at column %1").arg(x)));
    }
};

QTEST_GUILESS_MAIN(ProjectorTest)
#include "tst_projector.moc"
