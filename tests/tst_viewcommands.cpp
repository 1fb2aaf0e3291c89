// The view commands: their guards, their arithmetic to the last digit, and
// what they do to the picture.

#include "FakeRuntime.h"
#include "app/Main.h"
#include "surface/SurfaceView.h"

#include <QPushButton>
#include <QTest>

#include <cmath>

class TestViewCommands : public QObject
{
    Q_OBJECT

private slots:
    void zoomStepsStopAtTheirGuards_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("acceptedSteps");

        QTest::addRow("enlarge from the near view") << 0.5 << true << 19;
        QTest::addRow("shrink from the near view") << 0.5 << false << 34;
        QTest::addRow("enlarge from the whole system") << 0.04 << true << 46;
        QTest::addRow("shrink from the whole system") << 0.04 << false << 8;
    }

    void zoomStepsStopAtTheirGuards()
    {
        QFETCH(double, start);
        QFETCH(bool, enlarge);
        QFETCH(int, acceptedSteps);

        FakeRuntime runtime;
        Main window(&runtime);
        window.view().ViewZoom = start;
        double expected = start;
        for (int i = 0; i < acceptedSteps; ++i) {
            const quint64 clears = window.surface().clearCount();
            enlarge ? window.commands().Out_Click() : window.commands().In_Click();
            expected = enlarge ? expected * 1.1 : expected / 1.1;
            QCOMPARE(window.view().ViewZoom, expected);
            QCOMPARE(window.surface().clearCount(), clears + 1);
        }
        QVERIFY(enlarge ? expected > 3 : expected < 0.02);
        const quint64 clears = window.surface().clearCount();
        enlarge ? window.commands().Out_Click() : window.commands().In_Click();
        QCOMPARE(window.view().ViewZoom, expected);
        QCOMPARE(window.surface().clearCount(), clears);
    }

    void zoomGuardsAtTheirExactValues()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.view().ViewZoom = 3;
        window.commands().Out_Click();
        QCOMPARE(window.view().ViewZoom, 3 * 1.1);
        window.view().ViewZoom = 0.02;
        window.commands().In_Click();
        QCOMPARE(window.view().ViewZoom, 0.02 / 1.1);
    }

    void tiltWalksDownAndBack()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        ViewState &view = window.view();
        QCOMPARE(view.Tilt, 1.0);
        window.commands().Up_Click();
        QCOMPARE(view.Tilt, 1.0);

        for (int i = 0; i < 22; ++i)
            window.commands().Down_Click();
        QCOMPARE(view.Tilt, 0.00999999999999969);
        window.commands().Down_Click();
        QCOMPARE(view.Tilt, 0.00999999999999969);

        for (int i = 0; i < 22; ++i)
            window.commands().Up_Click();
        QCOMPARE(view.Tilt, 1.0);
    }

    void tiltGuardsAtTheirExactValues()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.view().Tilt = 0.01;
        window.commands().Down_Click();
        QCOMPARE(window.view().Tilt, 0.01);
        window.view().Tilt = 0.99;
        window.commands().Up_Click();
        QCOMPARE(window.view().Tilt, 0.99);
    }

    void refusedStepLeavesHiddenPlanetsHidden()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.Form_Click(); // hides the planets
        const QImage hidden = window.surface().image().copy();
        window.view().ViewZoom = 3.3;
        window.commands().Out_Click();
        window.commands().Up_Click();
        QCOMPARE(window.surface().image(), hidden);

        // An accepted command brings them back.
        window.commands().Command13_Click();
        window.Form_Click();
        window.Form_Click();
        const QImage shown = window.surface().image().copy();
        window.Form_Click();
        QVERIFY(window.surface().image() != shown);
    }

    void panThereAndBack()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        ViewState &view = window.view();
        view.UnitLen = 2695.0f; // not a multiple of 6: the step is rounded to single precision
        const float stepX = view.UnitLen / 6.0f;

        float expectedX = 0;
        double expectedY = 0;
        for (int i = 0; i < 7; ++i) {
            window.commands().Left_Click();
            window.commands().DownS_Click();
            expectedX = expectedX - stepX;
            expectedY = expectedY + double(stepX);
        }
        QCOMPARE(view.PanX, expectedX);
        QCOMPARE(view.PanY, expectedY);
        QVERIFY(double(view.PanX) != -7 * (2695.0 / 6)); // a single-precision sum, not a double one

        for (int i = 0; i < 7; ++i) {
            window.commands().Right_Click();
            window.commands().UpS_Click();
        }
        QVERIFY(std::fabs(view.PanX) < 1e-3f);
        QVERIFY(std::fabs(view.PanY) < 1e-9);
    }

    void presetsSetTheZoom()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.commands().All_View_Click();
        QCOMPARE(window.view().ViewZoom, 0.04);
        window.commands().Near_View_Click();
        QCOMPARE(window.view().ViewZoom, 0.5);
    }

    void resetRestoresTheTopViewAndTimeZeroButNotTheZoom()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.show();
        window.commands().All_View_Click();
        window.commands().Down_Click();
        window.commands().Left_Click();
        window.commands().UpS_Click();
        window.animation().SavedTime = 42.1;
        window.animation().SimTime = 42.1;
        window.animation().KeepRunning = true;
        window.button(7)->setEnabled(false);
        window.button(8)->setEnabled(true);

        window.Command14_Click();
        const ViewState &view = window.view();
        const AnimationState &animation = window.animation();
        QCOMPARE(view.ViewZoom, 0.04);
        QCOMPARE(view.Tilt, 1.0);
        QCOMPARE(view.PanX, 0.0f);
        QCOMPARE(view.PanY, 0.0);
        QCOMPARE(animation.SimTime, 0.0);
        QCOMPARE(animation.SavedTime, 0.0);
        QCOMPARE(animation.Animating, kFalse);
        QCOMPARE(animation.KeepRunning, false);
        QVERIFY(window.button(7)->isEnabled());
        QVERIFY(!window.button(8)->isEnabled());
    }

    void resizeKeepsZoomTiltAndPan()
    {
        FakeRuntime runtime;
        Main window(&runtime);
        window.show();
        window.resize(900, 700);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.commands().Out_Click();
        window.commands().Down_Click();
        window.commands().Right_Click();
        window.commands().DownS_Click();
        const ViewState before = window.view();

        window.resize(600, 900);
        QTRY_COMPARE(window.drawingArea()->size().height() > 800, true);
        const ViewState &after = window.view();
        QCOMPARE(after.ViewZoom, before.ViewZoom);
        QCOMPARE(after.Tilt, before.Tilt);
        QCOMPARE(after.PanX, before.PanX);
        QCOMPARE(after.PanY, before.PanY);
        QCOMPARE(after.CenterX, window.surface().ScaleWidth() / 2);
        QCOMPARE(after.CenterY, window.surface().ScaleHeight() / 2);
        QCOMPARE(after.UnitLen, window.surface().ScaleHeight() / 3);
        QVERIFY(after.UnitLen > before.UnitLen);

        // The pan step follows the new unit length; the pan itself stays.
        window.commands().Right_Click();
        QCOMPARE(window.view().PanX, before.PanX + after.UnitLen / 6.0f);
    }
};

QTEST_MAIN(TestViewCommands)
#include "tst_viewcommands.moc"
