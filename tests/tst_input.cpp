// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The classroom's ways into the picture: the wheel, the touch screen's pinch,
// drag and tap, the double-click, Return and Enter on the focused button, and
// the bodies' names under the resting pointer.

#include "FakeServices.h"
#include "ReferenceBodies.h"
#include "ShownWindow.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PictureGestures.h"
#include "surface/SurfaceView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

namespace {


// 15 twips to the pixel on the offscreen screen (96 DPI).
constexpr double kTwipsPerPixel = 15;

// The shown window, which also tells whether Earth's ring is on the picture.
struct InputWindow : ShownWindow
{
    // Earth at time 0 stands right of the Sun; the rightmost pixel of its
    // ring lies 50 twips further right, on the Sun's row.
    bool earthShown()
    {
        const ViewState &v = orrery().view();
        const double x = 1.02 * v.zoom * double(v.unitLength) + double(v.centerX) + double(v.panX) + 50;
        const QPoint ring(int(x / kTwipsPerPixel), int((double(v.centerY) + v.panY) / kTwipsPerPixel));
        const QImage &image = orrery().surface().image();
        return image.valid(ring) && image.pixel(ring) == qRgb(40, 100, 160);
    }
};

// The zoom after `steps` zoom steps from `zoom`, in (positive) or out, each
// step multiplying or dividing by 1.1 on its own.
double zoomAfter(double zoom, int steps)
{
    for (int i = 0; i < std::abs(steps); ++i)
        zoom = steps > 0 ? zoom * 1.1 : zoom / 1.1;
    return zoom;
}

// Turns the wheel by `angleDelta` eighths of a degree: y away from the
// user, x to the side.
void turnWheel(QWidget *area, QPoint angleDelta)
{
    const QPointF at(area->width() / 2.0, area->height() / 2.0);
    QWheelEvent wheel(at, area->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
}

void turnWheel(QWidget *area, int angleDelta)
{
    turnWheel(area, QPoint(0, angleDelta));
}

// Vertical turns only.
QList<QPoint> turns(std::initializer_list<int> deltas)
{
    QList<QPoint> angles;
    for (int delta : deltas)
        angles.append(QPoint(0, delta));
    return angles;
}

QPointF pixelsOf(reference::Point p)
{
    return QPointF(double(p.x) / kTwipsPerPixel, double(p.y) / kTwipsPerPixel);
}

// Rests the pointer at `at` until the tooltip is asked for; what the tooltip
// then shows, empty if none.
QString toolTipAt(QWidget *area, QPointF at)
{
    // A tooltip told to hide lingers for a moment: the one shown before is
    // closed at once, so that what is shown next answers this question.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowType() == Qt::ToolTip)
            delete top;
    }
    const QPoint pixel = at.toPoint();
    QHelpEvent help(QEvent::ToolTip, pixel, area->mapToGlobal(pixel));
    QApplication::sendEvent(area, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

const char *const kNames[] = {"水星", "金星", "地球", "火星", "木星", "土星", "天王星", "海王星", "冥王星"};

} // namespace

class TestInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        m_touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    }

    void wheelZoomsOneStepPerNotch_data()
    {
        QTest::addColumn<double>("startZoom");
        QTest::addColumn<QList<QPoint>>("deltas");
        QTest::addColumn<int>("steps");
        QTest::addRow("one notch away") << 0.5 << turns({120}) << 1;
        QTest::addRow("one notch toward") << 0.5 << turns({-120}) << -1;
        QTest::addRow("four quarter notches away") << 0.5 << turns({30, 30, 30, 30}) << 1;
        QTest::addRow("four quarter notches toward") << 0.5 << turns({-30, -30, -30, -30}) << -1;
        QTest::addRow("three quarters are no notch") << 0.5 << turns({30, 30, 30}) << 0;
        QTest::addRow("two notches at once") << 0.5 << turns({240}) << 2;
        QTest::addRow("a notch and a half, then a half") << 0.5 << turns({180, 60}) << 2;
        QTest::addRow("turning back starts afresh") << 0.5 << turns({90, -90, -30}) << -1;
        // Counting afresh in both directions: what was counted the other way
        // takes nothing from the new turn.
        QTest::addRow("a notch away after three quarters toward") << 0.5 << turns({-90, 120}) << 1;
        QTest::addRow("a notch toward after three quarters away") << 0.5 << turns({90, -120}) << -1;
        // No vertical turn (a sideways scroll, the end of a touch pad's
        // scroll) keeps the part of a notch counted so far.
        QTest::addRow("an empty turn keeps three quarters away") << 0.5 << turns({90, 0, 30}) << 1;
        QTest::addRow("an empty turn keeps three quarters toward") << 0.5 << turns({-90, 0, -30}) << -1;
        QTest::addRow("a sideways scroll keeps three quarters away")
            << 0.5 << QList<QPoint>{{0, 90}, {-120, 0}, {0, 30}} << 1;
        QTest::addRow("a sideways scroll keeps three quarters toward")
            << 0.5 << QList<QPoint>{{0, -90}, {120, 0}, {0, -30}} << -1;
        // The guards of F1 and F2: no zoom in above 3, no zoom out below 0.02.
        QTest::addRow("in refused above 3") << 3.05 << turns({120}) << 0;
        QTest::addRow("in allowed at 3") << 3.0 << turns({120, 120}) << 1;
        QTest::addRow("out refused below 0.02") << 0.019 << turns({-120}) << 0;
    }

    void wheelZoomsOneStepPerNotch()
    {
        QFETCH(double, startZoom);
        QFETCH(QList<QPoint>, deltas);
        QFETCH(int, steps);
        InputWindow w;
        QVERIFY(w.ready());
        w.orrery().view().zoom = startZoom;
        const quint64 clears = w.orrery().surface().clearCount();
        for (QPoint delta : deltas)
            turnWheel(w.area(), delta);
        QCOMPARE(w.orrery().view().zoom, zoomAfter(startZoom, steps));
        // Each step clears and redraws once; a refused one touches nothing.
        QCOMPARE(w.orrery().surface().clearCount(), clears + quint64(std::abs(steps)));
    }

    void wheelZoomsWhileThePlanetsMove()
    {
        InputWindow w;
        QVERIFY(w.ready());
        w.runtime.onEventPass = [&](int pass) {
            if (pass == 2)
                turnWheel(w.area(), 120);
            if (pass == 4)
                w.orrery().requestStop();
        };
        w.button("startButton")->click();
        QCOMPARE(w.runtime.passes, 4);
        QCOMPARE(w.orrery().view().zoom, 0.5 * 1.1);
    }

    void pinchZoomsOneStepPerTenthOfSpread_data()
    {
        QTest::addColumn<QList<double>>("spreads"); // finger distances in pixels, the first where they land
        QTest::addColumn<int>("steps");
        QTest::addRow("spread by 1.09") << QList<double>{100, 109} << 0;
        QTest::addRow("spread by 1.11") << QList<double>{100, 111} << 1;
        QTest::addRow("spread in three moves to 1.22") << QList<double>{100, 105, 111, 122} << 2;
        QTest::addRow("closed to 1/1.22") << QList<double>{200, 200 / 1.22} << -2;
        QTest::addRow("spread and closed again") << QList<double>{100, 112, 100} << 0;
        QTest::addRow("spread by 1.5") << QList<double>{100, 150} << 4;
    }

    void pinchZoomsOneStepPerTenthOfSpread()
    {
        QFETCH(QList<double>, spreads);
        QFETCH(int, steps);
        InputWindow w;
        QVERIFY(w.ready());
        // About the middle of the picture, well below the buttons, with the
        // middle of the fingers kept still.
        const QPointF middle(w.area()->width() / 2.0, w.area()->height() / 2.0);
        auto finger = [&](double spread, int sign) { return (middle + QPointF(sign * spread / 2, 0)).toPoint(); };
        QTest::touchEvent(w.area(), m_touchScreen).press(0, finger(spreads.first(), -1)).press(1, finger(spreads.first(), 1));
        for (qsizetype i = 1; i < spreads.size(); ++i)
            QTest::touchEvent(w.area(), m_touchScreen).move(0, finger(spreads[i], -1)).move(1, finger(spreads[i], 1));
        QTest::touchEvent(w.area(), m_touchScreen).release(0, finger(spreads.last(), -1)).release(1, finger(spreads.last(), 1));
        QCOMPARE(w.orrery().view().zoom, zoomAfter(0.5, steps));
        QCOMPARE(w.orrery().view().panX, 0.0f);
        QCOMPARE(w.orrery().view().panY, 0.0);
        // Two fingers are no tap: the planets still stand.
        QVERIFY(w.earthShown());
    }

    void dragPansThePictureAlong_data()
    {
        // The fingers' travel in pan steps (a sixth of the unit length: the
        // drawing area's height / 18 in pixels), and the pan steps expected
        // to the right and downward: the Sun follows the fingers, one as two.
        QTest::addColumn<int>("fingers");
        QTest::addColumn<QPointF>("travel");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("down");
        for (int fingers : {1, 2}) {
            QTest::addRow("%d: right 2.5", fingers) << fingers << QPointF(2.5, 0) << 2 << 0;
            QTest::addRow("%d: left 1.2", fingers) << fingers << QPointF(-1.2, 0) << -1 << 0;
            QTest::addRow("%d: down 3.1", fingers) << fingers << QPointF(0, 3.1) << 0 << 3;
            QTest::addRow("%d: up 0.9", fingers) << fingers << QPointF(0, -0.9) << 0 << 0;
            QTest::addRow("%d: right 1.5 and up 2.5", fingers) << fingers << QPointF(1.5, -2.5) << 1 << -2;
        }
    }

    void dragPansThePictureAlong()
    {
        QFETCH(int, fingers);
        QFETCH(QPointF, travel);
        QFETCH(int, right);
        QFETCH(int, down);
        InputWindow w;
        QVERIFY(w.ready());
        const double stepPixels = w.area()->height() / 18.0;
        const QPointF start(w.area()->width() / 2.0, w.area()->height() / 2.0);
        // Two fingers apart by a constant gap, one finger where their middle
        // is; in ten moves.
        const QPointF gap(40, 0);
        if (fingers == 1)
            QTest::touchEvent(w.area(), m_touchScreen).press(3, start.toPoint());
        else
            QTest::touchEvent(w.area(), m_touchScreen).press(3, (start - gap).toPoint()).press(4, (start + gap).toPoint());
        QPointF at = start;
        for (int i = 1; i <= 10; ++i) {
            at = start + travel * stepPixels * (i / 10.0);
            if (fingers == 1)
                QTest::touchEvent(w.area(), m_touchScreen).move(3, at.toPoint());
            else
                QTest::touchEvent(w.area(), m_touchScreen).move(3, (at - gap).toPoint()).move(4, (at + gap).toPoint());
        }
        if (fingers == 1)
            QTest::touchEvent(w.area(), m_touchScreen).release(3, at.toPoint());
        else
            QTest::touchEvent(w.area(), m_touchScreen).release(3, (at - gap).toPoint()).release(4, (at + gap).toPoint());

        reference::View expected = w.referenceView();
        expected.panHorizontally(right);
        expected.panVertically(down);
        QCOMPARE(w.orrery().view().panX, expected.panX);
        QCOMPARE(w.orrery().view().panY, expected.panY);
        QCOMPARE(w.orrery().view().zoom, 0.5);
        // A drag is no tap: the planets still stand.
        QVERIFY(w.earthShown());
    }

    void oneFingerTapIsAClick()
    {
        InputWindow w;
        QVERIFY(w.ready());
        QVERIFY(w.holdOnlyAfterAnHour());
        const QPoint free(w.area()->width() / 3, w.area()->height() - 20);
        const QImage before = w.orrery().surface().image().copy();
        QTest::touchEvent(w.area(), m_touchScreen).press(0, free);
        QTest::touchEvent(w.area(), m_touchScreen).release(0, free);
        QVERIFY(w.orrery().surface().image() != before);
        QTest::touchEvent(w.area(), m_touchScreen).press(0, free);
        QTest::touchEvent(w.area(), m_touchScreen).release(0, free);
        QCOMPARE(w.orrery().surface().image(), before);

        // A tap on a button presses the button and leaves the planets alone.
        QPushButton *zoomIn = w.button("zoomInButton");
        const QPoint onButton = zoomIn->geometry().center();
        QTest::touchEvent(w.area(), m_touchScreen).press(0, onButton);
        QTest::touchEvent(w.area(), m_touchScreen).release(0, onButton);
        QCOMPARE(w.orrery().view().zoom, 0.5 * 1.1);
        QVERIFY(w.earthShown());
    }

    void tapIsOneStillFingerLiftedOnThePicture_data()
    {
        // The finger lands three pixels above the picture's bottom edge, away
        // from the planets, moves by these pixels (from where it landed) on
        // its way, and lifts at the last of them. A tap is a click: the
        // planets go.
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<bool>("tap");
        const int drag = QGuiApplication::styleHints()->startDragDistance();
        QTest::addRow("still") << QList<QPoint>{{0, 0}} << true;
        QTest::addRow("slid less than a drag") << QList<QPoint>{{drag - 1, 0}} << true;
        QTest::addRow("slid farther than a drag") << QList<QPoint>{{drag + 1, 0}} << false;
        QTest::addRow("farther than a drag and back") << QList<QPoint>{{0, -drag - 1}, {0, 0}} << false;
        QTest::addRow("lifted on the last row") << QList<QPoint>{{0, 2}} << true;
        QTest::addRow("lifted below the picture") << QList<QPoint>{{0, 5}} << false;
    }

    void tapIsOneStillFingerLiftedOnThePicture()
    {
        QFETCH(QList<QPoint>, moves);
        QFETCH(bool, tap);
        InputWindow w;
        QVERIFY(w.ready());
        QVERIFY(w.holdOnlyAfterAnHour());
        QSignalSpy clicks(w.area(), &SurfaceView::clicked);
        const QPoint landed(w.area()->width() / 3, w.area()->height() - 3);
        QTest::touchEvent(w.area(), m_touchScreen).press(0, landed);
        for (QPoint move : moves)
            QTest::touchEvent(w.area(), m_touchScreen).move(0, landed + move);
        QTest::touchEvent(w.area(), m_touchScreen).release(0, landed + moves.last());
        // The tap is the drawing area's click, as a mouse click is.
        QCOMPARE(clicks.count(), tap ? 1 : 0);
        QCOMPARE(w.earthShown(), !tap);
    }

    void aTapAfterAPinchIsStillAClick_data()
    {
        QTest::addColumn<bool>("liftedTogether");
        QTest::addRow("pinching fingers lifted together") << true;
        QTest::addRow("pinching fingers lifted one by one") << false;
    }

    void aTapAfterAPinchIsStillAClick()
    {
        QFETCH(bool, liftedTogether);
        InputWindow w;
        QVERIFY(w.ready());
        QVERIFY(w.holdOnlyAfterAnHour());
        const QPoint middle(w.area()->width() / 2, w.area()->height() / 2);
        // Spread from 100 to 115 pixels: one step in.
        QTest::touchEvent(w.area(), m_touchScreen).press(0, middle - QPoint(50, 0)).press(1, middle + QPoint(50, 0));
        QTest::touchEvent(w.area(), m_touchScreen).move(0, middle - QPoint(58, 0)).move(1, middle + QPoint(57, 0));
        if (liftedTogether) {
            QTest::touchEvent(w.area(), m_touchScreen).release(0, middle - QPoint(58, 0)).release(1, middle + QPoint(57, 0));
        } else {
            // The finger left down stays where it is (stationary() of Qt's
            // test would tell no place).
            QTest::touchEvent(w.area(), m_touchScreen).release(0, middle - QPoint(58, 0)).move(1, middle + QPoint(57, 0));
            QTest::touchEvent(w.area(), m_touchScreen).release(1, middle + QPoint(57, 0));
        }
        QCOMPARE(w.orrery().view().zoom, 0.5 * 1.1);
        QVERIFY(w.earthShown());

        // The pinch was a touch sequence of its own: this one is one finger.
        const QPoint free(w.area()->width() / 3, w.area()->height() - 20);
        QTest::touchEvent(w.area(), m_touchScreen).press(0, free);
        QTest::touchEvent(w.area(), m_touchScreen).release(0, free);
        QVERIFY(!w.earthShown());
    }

    void liftingOneOfThePinchingPairMeasuresTheNewPairAfresh()
    {
        InputWindow w;
        QVERIFY(w.ready());
        const QPointF middle(w.area()->width() / 2.0, w.area()->height() / 2.0);
        // Fingers 0 and 1 pinch, 200 pixels apart around the middle; finger
        // 2 rests below. When finger 0 lifts, 1 and 2 pinch: 180 pixels
        // apart, their middle 50 pixels right of and 75 below the old one.
        const QPointF f0 = middle - QPointF(100, 0);
        const QPointF f1 = middle + QPointF(100, 0);
        const QPointF f2 = middle + QPointF(0, 150);
        QTest::touchEvent(w.area(), m_touchScreen).press(0, f0.toPoint()).press(1, f1.toPoint()).press(2, f2.toPoint());
        QTest::touchEvent(w.area(), m_touchScreen).release(0, f0.toPoint()).move(1, f1.toPoint()).move(2, f2.toPoint());
        QCOMPARE(w.orrery().view().zoom, 0.5);
        QCOMPARE(w.orrery().view().panX, 0.0f);
        QCOMPARE(w.orrery().view().panY, 0.0);

        // The new pair spread by 1.15 about its own middle: one step in, and
        // the picture stays.
        const QPointF newMiddle = (f1 + f2) / 2;
        const QPointF g1 = newMiddle + (f1 - newMiddle) * 1.15;
        const QPointF g2 = newMiddle + (f2 - newMiddle) * 1.15;
        QTest::touchEvent(w.area(), m_touchScreen).move(1, g1.toPoint()).move(2, g2.toPoint());
        QTest::touchEvent(w.area(), m_touchScreen).release(1, g1.toPoint()).release(2, g2.toPoint());
        QCOMPARE(w.orrery().view().zoom, 0.5 * 1.1);
        QCOMPARE(w.orrery().view().panX, 0.0f);
        QCOMPARE(w.orrery().view().panY, 0.0);
        QVERIFY(w.earthShown());
    }

    void fingersOnOnePointNeitherHangNorZoom()
    {
        InputWindow w;
        QVERIFY(w.ready());
        const QPoint middle(w.area()->width() / 2, w.area()->height() / 2);
        const QPoint apart(50, 0);
        // Landed on one point, spread to 100 pixels, closed on the point,
        // spread again and closed again: a spread of 0 is no measure.
        QTest::touchEvent(w.area(), m_touchScreen).press(0, middle).press(1, middle);
        for (int i = 0; i < 2; ++i) {
            QTest::touchEvent(w.area(), m_touchScreen).move(0, middle - apart).move(1, middle + apart);
            QTest::touchEvent(w.area(), m_touchScreen).move(0, middle).move(1, middle);
        }
        QTest::touchEvent(w.area(), m_touchScreen).release(0, middle).release(1, middle);
        QCOMPARE(w.orrery().view().zoom, 0.5);
        QCOMPARE(w.orrery().view().panX, 0.0f);
        QVERIFY(w.earthShown());
    }

    void pressAndHoldAsksForANameAndIsNoTap_data()
    {
        // Where the finger lands (on the Earth or away from every body), how
        // it moves while it rests (pixels from where it landed), and whether
        // it is held: a finger moved as far as a drag is not.
        QTest::addColumn<bool>("onEarth");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<bool>("held");
        const int drag = QGuiApplication::styleHints()->startDragDistance();
        QTest::addRow("still on the Earth") << true << QList<QPoint>{} << true;
        QTest::addRow("still away from every body") << false << QList<QPoint>{} << true;
        QTest::addRow("slid less than a drag") << false << QList<QPoint>{{0, drag - 1}} << true;
        QTest::addRow("slid farther than a drag and back") << false << QList<QPoint>{{0, drag + 1}, {0, 0}} << false;
    }

    void pressAndHoldAsksForANameAndIsNoTap()
    {
        QFETCH(bool, onEarth);
        QFETCH(QList<QPoint>, moves);
        QFETCH(bool, held);
        InputWindow w;
        QVERIFY(w.ready());
        auto *gestures = w.area()->findChild<PictureGestures *>();
        QVERIFY(gestures);
        // The real time of a hold: half a second.
        QVERIFY(w.fingerHold());
        QCOMPARE(w.fingerHold()->interval(), 500);
        QSignalSpy holds(gestures, &PictureGestures::pressedAndHeld);
        const QPoint landed = onEarth ? pixelsOf(reference::bodyAt(reference::kBodies[2], 0, w.referenceView())).toPoint()
                                      : QPoint(w.area()->width() / 3, w.area()->height() - 20);
        QTest::touchEvent(w.area(), m_touchScreen).press(0, landed);
        QPoint at = landed;
        for (QPoint move : moves) {
            at = landed + move;
            QTest::touchEvent(w.area(), m_touchScreen).move(0, at);
        }
        // Held after about half a second; a whole second is long enough.
        if (held)
            QVERIFY(holds.wait(5000));
        else
            QTest::qWait(1000);
        QCOMPARE(holds.count(), held ? 1 : 0);
        if (held)
            QCOMPARE(holds.first().first().toPoint(), at);
        QTest::touchEvent(w.area(), m_touchScreen).release(0, at);
        // Neither a held finger nor a moved one is a tap: the planets stay.
        QVERIFY(w.earthShown());
        QCOMPARE(holds.count(), held ? 1 : 0);
    }

    void doubleClickIsOneClick_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::addRow("double-click") << true;
        QTest::addRow("two clicks slower than a double-click") << false;
    }

    void doubleClickIsOneClick()
    {
        QFETCH(bool, quick);
        InputWindow w;
        QVERIFY(w.ready());
        const QPoint free(w.area()->width() / 3, w.area()->height() - 20);
        const QImage shown = w.orrery().surface().image().copy();
        w.orrery().togglePlanets();
        const QImage hidden = w.orrery().surface().image().copy();
        w.orrery().togglePlanets();
        QCOMPARE(w.orrery().surface().image(), shown);

        int doubleClicks = 0;
        EventCounter counter(QEvent::MouseButtonDblClick, doubleClicks);
        w.area()->installEventFilter(&counter);
        // Through the window system, which tells a double-click by the time
        // between the presses, as on a desktop.
        QWindow *handle = w.window.windowHandle();
        const QPoint inWindow = w.area()->mapTo(&w.window, free);
        if (quick) {
            QTest::mouseDClick(handle, Qt::LeftButton, {}, inWindow);
        } else {
            QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow);
            QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow,
                              QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        }
        // The double-click really came as one; the slow clicks did not.
        QCOMPARE(doubleClicks, quick ? 1 : 0);
        QCOMPARE(w.orrery().surface().image(), quick ? hidden : shown);
    }

    void returnAndEnterPressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("button");
        const struct { const char *name; Qt::Key key; Qt::KeyboardModifiers modifiers; } keys[] = {
            {"Return", Qt::Key_Return, Qt::NoModifier},
            {"Enter", Qt::Key_Enter, Qt::NoModifier},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        };
        for (const auto &key : keys) {
            for (const char *button : {"zoomInButton", "rightButton", "startButton", "stopButton", "resetButton"})
                QTest::addRow("%s on %s", key.name, button)
                    << int(key.key) << int(key.modifiers) << QString::fromLatin1(button);
        }
    }

    void returnAndEnterPressTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, button);
        InputWindow w;
        QVERIFY(w.ready());
        QPushButton *pressed = w.window.findChild<QPushButton *>(button);
        QPushButton *start = w.button("startButton");
        QPushButton *stop = w.button("stopButton");
        pressed->setFocus();
        QCOMPARE(QApplication::focusWidget(), pressed);
        w.orrery().view().tilt = 0.5;
        w.orrery().motion().keepRunning = true;
        // A start runs until the first event pass of its second step, where
        // the buttons are looked at and the motion is stopped.
        bool startDisabledWhileMoving = false;
        w.runtime.onEventPass = [&](int pass) {
            if (pass == 3) {
                startDisabledWhileMoving = !start->isEnabled() && stop->isEnabled();
                w.orrery().requestStop();
            }
        };
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        const ViewState &view = w.orrery().view();
        if (button == QLatin1String("zoomInButton"))
            QCOMPARE(view.zoom, 0.5 * 1.1);
        else if (button == QLatin1String("rightButton")) {
            reference::View expected = w.referenceView();
            expected.panHorizontally(1);
            QCOMPARE(view.panX, expected.panX);
        }
        else if (button == QLatin1String("startButton"))
            QVERIFY(w.runtime.passes == 4 && startDisabledWhileMoving && !w.orrery().motion().animating);
        else if (button == QLatin1String("stopButton"))
            QVERIFY(!w.orrery().motion().keepRunning && start->isEnabled() && !stop->isEnabled());
        else
            QCOMPARE(view.tilt, 1.0);
        // Pressed once, as Space would.
        if (button != QLatin1String("startButton"))
            QCOMPARE(w.runtime.passes, 0);
        // A held key does not press again.
        const double zoom = view.zoom;
        const float panX = view.panX;
        QKeyEvent repeated(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QApplication::sendEvent(pressed, &repeated);
        if (button == QLatin1String("zoomInButton") || button == QLatin1String("rightButton"))
            QVERIFY(view.zoom == zoom && view.panX == panX);
    }

    void returnAtStartUpStarts()
    {
        InputWindow w;
        QVERIFY(w.ready());
        w.runtime.onEventPass = [&](int) { w.orrery().requestStop(); };
        QCOMPARE(QApplication::focusWidget(), w.button("startButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.runtime.passes, 2);
        QVERIFY(!w.button("startButton")->isEnabled());
    }

    void returnReturnStartsAndStopsTheMotion()
    {
        // F3, then Return twice on the focused start button: the planets
        // move in the whole system's view and stop, and no view button is
        // pressed.
        InputWindow w;
        QVERIFY(w.ready());
        QTest::keyClick(&w.window, Qt::Key_F3);
        QCOMPARE(w.orrery().view().zoom, 0.04);
        QPushButton *start = w.button("startButton");
        QPushButton *stop = w.button("stopButton");
        QCOMPARE(QApplication::focusWidget(), start);
        QWidget *focusWhileMoving = nullptr;
        w.runtime.onEventPass = [&](int pass) {
            // The second Return, while the planets move (in the first event
            // pass of the second step); a stop anyway at the fifth step.
            if (pass == 3) {
                focusWhileMoving = QApplication::focusWidget();
                QTest::keyClick(focusWhileMoving, Qt::Key_Return);
            }
            if (pass == 9)
                w.orrery().requestStop();
        };
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(focusWhileMoving, stop);
        // The second Return stopped the planets at the second step's check.
        QCOMPARE(w.runtime.passes, 4);
        QVERIFY(!w.orrery().motion().animating);
        QCOMPARE(w.orrery().view().zoom, 0.04);
        QVERIFY(start->isEnabled() && !stop->isEnabled());
        // The focus is back on the start button, for the next Return.
        QCOMPARE(QApplication::focusWidget(), start);
    }

    void bodiesAreNamedWhereTheyStand_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<int>("panSteps");
        QTest::addColumn<double>("time");
        QTest::addRow("near view at time 0") << 0.5 << 1.0 << 0 << 0.0;
        QTest::addRow("whole system at time 0") << 0.04 << 1.0 << 0 << 0.0;
        QTest::addRow("whole system, tilted, panned, at time 2.35") << 0.04 << 0.46 << -2 << 2.35;
        QTest::addRow("near view, tilted, at time 1.7") << 0.5 << 0.1 << 1 << 1.7;
    }

    void bodiesAreNamedWhereTheyStand()
    {
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        QFETCH(int, panSteps);
        QFETCH(double, time);
        InputWindow w;
        QVERIFY(w.ready());
        const QString ownDescription = w.area()->accessibleDescription();
        reference::View view = w.referenceView();
        view.zoom = zoom;
        view.tilt = tilt;
        view.panHorizontally(panSteps);
        w.orrery().motion().savedTime = time;
        w.setView(view);

        const QRectF sky = QRectF(w.area()->rect()).adjusted(0, 30, 0, 0); // below the buttons
        const QPointF sun(reference::sunX(view) / kTwipsPerPixel, reference::sunY(view) / kTwipsPerPixel);
        QCOMPARE(toolTipAt(w.area(), sun), QString::fromUtf8("太阳"));
        QCOMPARE(w.area()->accessibleDescription(), QString::fromUtf8("太阳"));
        int named = 0;
        for (std::size_t i = 0; i < reference::kBodies.size(); ++i) {
            const QPointF at = pixelsOf(reference::bodyAt(reference::kBodies[i], time, view));
            if (!sky.contains(at))
                continue;
            ++named;
            QCOMPARE(toolTipAt(w.area(), at), QString::fromUtf8(kNames[i]));
            QCOMPARE(w.area()->accessibleDescription(), QString::fromUtf8(kNames[i]));
        }
        QVERIFY(named >= 4);

        // Away from every body: no name, and the drawing area's own description.
        const QPointF away(sun.x(), w.area()->height() - 3);
        QCOMPARE(toolTipAt(w.area(), away), QString());
        QCOMPARE(w.area()->accessibleDescription(), ownDescription);

        // Hidden by a click, the planets have no names; the Sun keeps its own.
        QTest::mouseClick(w.area(), Qt::LeftButton, {}, away.toPoint());
        for (std::size_t i = 0; i < reference::kBodies.size(); ++i) {
            const QPointF at = pixelsOf(reference::bodyAt(reference::kBodies[i], time, view));
            const double fromSun = std::hypot(at.x() - sun.x(), at.y() - sun.y());
            if (sky.contains(at) && fromSun > 20)
                QCOMPARE(toolTipAt(w.area(), at), QString());
        }
        QCOMPARE(toolTipAt(w.area(), sun), QString::fromUtf8("太阳"));
    }

    void movingPlanetsAreNamedWhereTheStepDrewThem()
    {
        InputWindow w;
        QVERIFY(w.ready());
        // The near view, where Mercury moves by some 7 pixels from one step
        // to the next, more than it reaches.
        const reference::View view = w.referenceView();
        const QRectF sky = QRectF(w.area()->rect()).adjusted(0, 30, 0, 0);
        // Step 1 stands at time 0.1 and step 2 at 0.1 + 0.05; between the
        // steps (the first event pass of a step) the last step's places hold.
        const double step1 = 0.1;
        const double step2 = 0.1 + 0.05;
        QStringList wrong;
        int checked = 0;
        w.runtime.onEventPass = [&](int pass) {
            const double t = pass == 2 || pass == 3 ? step1 : step2;
            if (pass == 1) {
                // Before the first step: only the Sun.
                const QPointF earth = pixelsOf(reference::bodyAt(reference::kBodies[2], step1, view));
                if (!toolTipAt(w.area(), earth).isEmpty())
                    wrong << QStringLiteral("a name before the first step");
                return;
            }
            for (std::size_t i = 0; i < reference::kBodies.size(); ++i) {
                const QPointF at = pixelsOf(reference::bodyAt(reference::kBodies[i], t, view));
                if (!sky.contains(at))
                    continue;
                ++checked;
                const QString shown = toolTipAt(w.area(), at);
                if (shown != QString::fromUtf8(kNames[i]))
                    wrong << QStringLiteral("pass %1: %2 where %3 stands").arg(pass).arg(shown, QString::fromUtf8(kNames[i]));
            }
            if (pass == 4) {
                // A pan clears the picture and takes the step's planets with
                // it: Mars, far from the Sun, is no longer where it was.
                w.orrery().panRight();
                const QPointF mars = pixelsOf(reference::bodyAt(reference::kBodies[3], step2, view));
                if (!toolTipAt(w.area(), mars).isEmpty())
                    wrong << QStringLiteral("Mars named where a pan took it away");
                w.orrery().requestStop();
            }
        };
        w.button("startButton")->click();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY(checked >= 3 * 4);
    }

private:
    // Counts the events of one type that reach the watched object.
    struct EventCounter : QObject
    {
        EventCounter(QEvent::Type type, int &count) : m_type(type), m_count(count) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == m_type)
                ++m_count;
            return false;
        }
        QEvent::Type m_type;
        int &m_count;
    };

    QPointingDevice *m_touchScreen = nullptr;
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"
