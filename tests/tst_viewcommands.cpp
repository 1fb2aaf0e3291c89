// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The view commands: their guards, their arithmetic to the last digit, and
// what they do to the picture.

#include "FakeServices.h"
#include "app/MainWindow.h"
#include "surface/SurfaceView.h"

#include <QPushButton>
#include <QTest>

#include <cmath>

// Drives the orrery's view commands directly and checks the view state and the drawing surface
// after each one. Zoom steps multiply or divide by 1.1, tilt and pan steps move by fixed amounts,
// and a refused step must leave the zoom, the tilt and the picture unchanged. The tests that need
// buttons or a real resize build a whole MainWindow on FakeServices. The others use a LoadedOrrery
// alone.
class TestViewCommands : public QObject
{
    Q_OBJECT

private slots:
    void zoomStepsStopAtTheirGuards_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("acceptedSteps");

        // From 0.5, eighteen enlarging steps reach about 2.78, still at most 3, so a nineteenth is
        // accepted and gives about 3.06; only the twentieth is refused.
        QTest::addRow("enlarge from the near view") << 0.5 << true << 19;
        QTest::addRow("shrink from the near view") << 0.5 << false << 34;
        // From 0.04, step 45 starts at about 2.92 and is accepted; step 46 lands near 3.21, and
        // the next one is refused.
        QTest::addRow("enlarge from the whole system") << 0.04 << true << 46;
        QTest::addRow("shrink from the whole system") << 0.04 << false << 8;
    }

    void zoomStepsStopAtTheirGuards()
    {
        QFETCH(double, start);
        QFETCH(bool, enlarge);
        QFETCH(int, acceptedSteps);

        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        orrery.view().zoom = start;
        double expected = start;
        // Each accepted step must clear the surface exactly once, which shows the picture was
        // redrawn.
        for (int i = 0; i < acceptedSteps; ++i) {
            const quint64 clears = orrery.surface().clearCount();
            enlarge ? orrery.zoomIn() : orrery.zoomOut();
            expected = enlarge ? expected * 1.1 : expected / 1.1;
            QCOMPARE(orrery.view().zoom, expected);
            QCOMPARE(orrery.surface().clearCount(), clears + 1);
        }
        // The loop must end just past a guard: above 3 when enlarging, below 0.02 when shrinking.
        // Otherwise the row's step count is wrong.
        QVERIFY(enlarge ? expected > 3 : expected < 0.02);
        const quint64 clears = orrery.surface().clearCount();
        enlarge ? orrery.zoomIn() : orrery.zoomOut();
        QCOMPARE(orrery.view().zoom, expected);
        // A refused step leaves the clear count as it was, so nothing is redrawn.
        QCOMPARE(orrery.surface().clearCount(), clears);
    }

    void zoomGuardsAtTheirExactValues()
    {
        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        // The zoom guards refuse only beyond their bounds, so a zoom of exactly 3 or 0.02 still
        // takes one more step.
        orrery.view().zoom = 3;
        orrery.zoomIn();
        QCOMPARE(orrery.view().zoom, 3 * 1.1);
        orrery.view().zoom = 0.02;
        orrery.zoomOut();
        QCOMPARE(orrery.view().zoom, 0.02 / 1.1);
    }

    void tiltWalksDownAndBack()
    {
        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        ViewState &view = orrery.view();
        QCOMPARE(view.tilt, 1.0);
        // The tilt starts at the top view, and stepping further toward the top is refused.
        orrery.tiltTowardTop();
        QCOMPARE(view.tilt, 1.0);

        for (int i = 0; i < 22; ++i)
            orrery.tiltTowardSide();
        // After 22 steps the tilt sits just under 0.01, and a further side step is refused.
        QCOMPARE(view.tilt, 0.00999999999999969);
        orrery.tiltTowardSide();
        QCOMPARE(view.tilt, 0.00999999999999969);

        for (int i = 0; i < 22; ++i)
            orrery.tiltTowardTop();
        QCOMPARE(view.tilt, 1.0);
    }

    void tiltGuardsAtTheirExactValues()
    {
        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        // Unlike the zoom guards, the tilt guards refuse at their exact bounds, 0.01 and 0.99.
        orrery.view().tilt = 0.01;
        orrery.tiltTowardSide();
        QCOMPARE(orrery.view().tilt, 0.01);
        orrery.view().tilt = 0.99;
        orrery.tiltTowardTop();
        QCOMPARE(orrery.view().tilt, 0.99);
    }

    void refusedStepLeavesHiddenPlanetsHidden()
    {
        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        orrery.togglePlanets(); // hides the planets
        const QImage hidden = orrery.surface().image().copy();
        // At 3.3 the zoom is past its guard, and the tilt is still at the top, so both commands
        // are refused and must not redraw or reveal the hidden planets.
        orrery.view().zoom = 3.3;
        orrery.zoomIn();
        orrery.tiltTowardTop();
        QCOMPARE(orrery.surface().image(), hidden);

        // An accepted command brings them back.
        orrery.refresh();
        // The two toggles return to the state refresh left, so the third toggle must change the
        // picture.
        orrery.togglePlanets();
        orrery.togglePlanets();
        const QImage shown = orrery.surface().image().copy();
        orrery.togglePlanets();
        QVERIFY(orrery.surface().image() != shown);
    }

    void panThereAndBack()
    {
        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        ViewState &view = orrery.view();
        view.unitLength = 2695.0f; // not a multiple of 6: the step is rounded to single precision
        const float stepX = view.unitLength / 6.0f;

        float expectedX = 0;
        // The pan in y is a double, but it accumulates the single-precision step widened to
        // double, not 2695.0 / 6 computed in double.
        double expectedY = 0;
        for (int i = 0; i < 7; ++i) {
            orrery.panLeft();
            orrery.panDown();
            expectedX = expectedX - stepX;
            expectedY = expectedY + double(stepX);
        }
        QCOMPARE(view.panX, expectedX);
        QCOMPARE(view.panY, expectedY);
        QVERIFY(double(view.panX) != -7 * (2695.0 / 6)); // a single-precision sum, not a double one

        for (int i = 0; i < 7; ++i) {
            orrery.panRight();
            orrery.panUp();
        }
        // Going back subtracts the same float steps, so the x sum returns near zero only within a
        // small float tolerance, while the double sum is held far tighter.
        QVERIFY(std::fabs(view.panX) < 1e-3f);
        QVERIFY(std::fabs(view.panY) < 1e-9);
    }

    void presetsSetTheZoom()
    {
        LoadedOrrery loaded;
        Orrery &orrery = loaded.orrery;
        orrery.showWholeSystem();
        // These two zooms are the starting points of the zoom-step data rows.
        QCOMPARE(orrery.view().zoom, 0.04);
        orrery.showNearEarth();
        QCOMPARE(orrery.view().zoom, 0.5);
    }

    void resetRestoresTheTopViewAndTimeZeroButNotTheZoom()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        window.orrery().showWholeSystem();
        window.orrery().tiltTowardSide();
        window.orrery().panLeft();
        window.orrery().panUp();
        window.orrery().motion().savedTime = 42.1;
        window.orrery().motion().simTime = 42.1;
        window.orrery().motion().keepRunning = true;
        // The buttons are put in their running state so that reset can be seen to swap them back.
        window.findChild<QPushButton *>(QStringLiteral("startButton"))->setEnabled(false);
        window.findChild<QPushButton *>(QStringLiteral("stopButton"))->setEnabled(true);

        window.orrery().reset();
        const ViewState &view = window.orrery().view();
        const MotionState &animation = window.orrery().motion();
        // Reset keeps the 0.04 zoom set by showWholeSystem, while the tilt, pan, times and running
        // flags go back to their start values.
        QCOMPARE(view.zoom, 0.04);
        QCOMPARE(view.tilt, 1.0);
        QCOMPARE(view.panX, 0.0f);
        QCOMPARE(view.panY, 0.0);
        QCOMPARE(animation.simTime, 0.0);
        QCOMPARE(animation.savedTime, 0.0);
        QCOMPARE(animation.animating, false);
        QCOMPARE(animation.keepRunning, false);
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
    }

    void resizeKeepsZoomTiltAndPan()
    {
        FakeServices runtime;
        MainWindow window(&runtime);
        window.show();
        window.resize(900, 700);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.orrery().zoomIn();
        window.orrery().tiltTowardSide();
        window.orrery().panRight();
        window.orrery().panDown();
        const ViewState before = window.orrery().view();

        window.resize(600, 900);
        // Waits until the layout has resized the drawing area before reading the view that follows
        // it.
        QTRY_COMPARE(window.drawingArea()->size().height() > 800, true);
        const ViewState &after = window.orrery().view();
        QCOMPARE(after.zoom, before.zoom);
        QCOMPARE(after.tilt, before.tilt);
        QCOMPARE(after.panX, before.panX);
        QCOMPARE(after.panY, before.panY);
        // A resize recomputes the centre and unit length from the surface's new size in twips; the
        // unit length is a third of the height, so it grows for the taller window.
        QCOMPARE(after.centerX, window.orrery().surface().widthTwips() / 2);
        QCOMPARE(after.centerY, window.orrery().surface().heightTwips() / 2);
        QCOMPARE(after.unitLength, window.orrery().surface().heightTwips() / 3);
        QVERIFY(after.unitLength > before.unitLength);

        // The pan step follows the new unit length; the pan itself stays.
        window.orrery().panRight();
        // The view is held by reference, so this uses the new unit length, and before.panX is the
        // pan copied before the resize.
        QCOMPARE(window.orrery().view().panX, before.panX + after.unitLength / 6.0f);
    }
};

QTEST_MAIN(TestViewCommands)
#include "tst_viewcommands.moc"
