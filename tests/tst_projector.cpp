// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The projector mode's scale: the largest quarter step, from 1 to 4, at
// which the row of buttons fits across the screen; and that row's width at
// scale 1, as the scale is chosen before any widget exists, against the
// real window's buttons and menu bar.

#include "FakeServices.h"

#include "app/MainWindow.h"
#include "app/ProjectorScale.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The button row ends at 8760 + 645 twips: 627 pixels at 15 twips a pixel.
constexpr int kRowTwips = 9405;
constexpr int kRowPixels = 627;

} // namespace

class TestProjector : public QObject
{
    Q_OBJECT

private slots:
    void scaleFitsTheRowAcrossTheScreen_data()
    {
        QTest::addColumn<int>("screenWidth"); // 0: not measured
        QTest::addColumn<double>("scale");

        // The screens of classrooms.
        QTest::newRow("1024 x 768") << 1024 << 1.5;
        QTest::newRow("1280 x 800") << 1280 << 2.0;
        QTest::newRow("1366 x 768") << 1366 << 2.0;
        QTest::newRow("1920 x 1080") << 1920 << 3.0;
        QTest::newRow("2560 x 1440") << 2560 << 4.0;
        QTest::newRow("3840 x 2160") << 3840 << 4.0;
        QTest::newRow("7680 x 4320: never above 4") << 7680 << 4.0;
        // At the edges: a row of 627 x scale pixels fits exactly, or misses by one.
        QTest::newRow("940: 940.5 is too wide for 1.5") << 940 << 1.25;
        QTest::newRow("941") << 941 << 1.5;
        QTest::newRow("1253") << 1253 << 1.75;
        QTest::newRow("1254: exactly twice the row") << 1254 << 2.0;
        QTest::newRow("1881: exactly three times") << 1881 << 3.0;
        QTest::newRow("2507") << 2507 << 3.75;
        QTest::newRow("2508: exactly four times") << 2508 << 4.0;
        QTest::newRow("800 x 600") << 800 << 1.25;
        QTest::newRow("627: the row at scale 1") << 627 << 1.0;
        QTest::newRow("640 x 480: never below 1") << 640 << 1.0;
        QTest::newRow("320: narrower than the row, still 1") << 320 << 1.0;
        // Not measured (Wayland, the portable build): a plain 2.
        QTest::newRow("unknown") << 0 << 2.0;
    }

    void scaleFitsTheRowAcrossTheScreen()
    {
        QFETCH(int, screenWidth);
        QFETCH(double, scale);
        const std::optional<int> measured = screenWidth ? std::optional<int>(screenWidth) : std::nullopt;
        QCOMPARE(projectorScale(measured, kRowPixels), scale);
    }

    void rowWidthIsTheWindowsOwn()
    {
        // What the scale is computed from before the window exists...
        QCOMPARE(MainWindow::buttonRowWidthTwips(), kRowTwips);

        // ... is where the real window's last button ends at scale 1, and no
        // button nor the menu bar reaches further.
        QVERIFY2(qgetenv("QT_SCALE_FACTOR").isEmpty(), "this test measures the window at scale 1");
        FakeServices services;
        MainWindow window(&services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.logicalDpiX(), 96);
        const auto *reset = window.findChild<QPushButton *>(QStringLiteral("resetButton"));
        QVERIFY(reset);
        QCOMPARE(reset->mapTo(&window, QPoint(reset->width(), 0)).x(), kRowPixels);
        for (const QPushButton *button : window.findChildren<QPushButton *>())
            QVERIFY2(button->mapTo(&window, QPoint(button->width(), 0)).x() <= kRowPixels,
                     qPrintable(button->objectName()));
        const int menuWidth = window.menuBar()->sizeHint().width();
        QVERIFY2(menuWidth < kRowPixels,
                 qPrintable(QStringLiteral("the menu bar needs %1 pixels, more than the buttons").arg(menuWidth)));
    }
};

QTEST_MAIN(TestProjector)
#include "tst_projector.moc"
