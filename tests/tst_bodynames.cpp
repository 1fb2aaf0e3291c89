// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bodies' names under the pointer: how far each body reaches, which one
// is named where their reaches overlap, and the name as the pointer rests,
// moves and leaves, and as the planets pass under a resting pointer.

#include "ReferenceBodies.h"
#include "ReferenceViewOf.h"
#include "ShownWindow.h"
#include "app/Application.h"
#include "app/BodyNames.h"
#include "app/MainWindow.h"
#include "app/PictureGestures.h"
#include "engine/Orrery.h"
#include "scene/BodyAtPoint.h"
#include "surface/SurfaceView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <cmath>
#include <optional>

namespace {


// 15 twips to the pixel on the offscreen screen (96 DPI).
constexpr double kTwipsPerPixel = 15;

// Qt's own tooltip time never comes in these tests: every name they see
// comes from the pointer's rest, an animation step or a call.
class NoToolTipWakeUp : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 3600 * 1000;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const char *const kSun = "太阳";
// In the order of reference::kBodies.
const char *const kPlanetNames[] = {"水星", "金星", "地球", "火星", "木星", "土星", "天王星", "海王星", "冥王星"};
// The bodies by their place in reference::kBodies; the Sun has none there.
namespace bodies {
enum Index : int { Sun = -1, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto };
}

QString nameOf(int body)
{
    return QString::fromUtf8(body == bodies::Sun ? kSun : kPlanetNames[body]);
}

QPointF pixelsOf(reference::Point p)
{
    return QPointF(double(p.x) / kTwipsPerPixel, double(p.y) / kTwipsPerPixel);
}

// The name on the screen now; empty if none.
QString shownName()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The visible tooltip window, if there is one.
QLabel *shownTip()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *label = qobject_cast<QLabel *>(top);
        if (label && label->windowType() == Qt::ToolTip && label->isVisible())
            return label;
    }
    return nullptr;
}

// How many rows of `image` hold dark ink (text) inside `area`.
int inkRows(const QImage &image, const QRect &area)
{
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 90) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The window with the names under its pointer.
struct NamedWindow : ShownWindow
{
    BodyNames *names() { return area()->findChild<BodyNames *>(); }
    QTimer *rest() { return names()->findChild<QTimer *>(QStringLiteral("pointerRest")); }

    QPointF place(int body, double t, const reference::View &v)
    {
        if (body == bodies::Sun)
            return QPointF(reference::sunX(v) / kTwipsPerPixel, reference::sunY(v) / kTwipsPerPixel);
        return pixelsOf(reference::bodyAt(reference::kBodies[std::size_t(body)], t, v));
    }
    // Moves the pointer to `at` and lets it rest there until a name may show.
    bool restAt(QPointF at)
    {
        QTest::mouseMove(area(), at.toPoint());
        return QTest::qWaitFor([this] { return !rest()->isActive(); });
    }
};

// The scene's rule on its own: a drawing area of 750 x 539 pixels at 15
// twips to the pixel, in twips.
ViewState sceneView(double zoom, double tilt)
{
    ViewState v;
    v.pi = 3.1415926536;
    v.zoom = zoom;
    v.tilt = tilt;
    v.centerX = 5625;
    v.centerY = 4042.5f;
    v.unitLength = 2695;
    v.plutoPhase = tilt * v.pi / 2;
    return v;
}

} // namespace

class TestBodyNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        QApplication::setStyle(new NoToolTipWakeUp);
    }

    void init()
    {
        // No tooltip of an earlier test lingers into this one.
        while (QLabel *tip = shownTip())
            delete tip;
    }

    void aBodyReachesItsDrawnFigureOrAFingertip_data()
    {
        // Standing at time 0, seen from the direction given (where no other
        // body is near). Each reach is written out: the drawn circle's radius
        // in pixels and half the body's own pen, or 16 pixels where that is
        // more; the Sun's ellipse with half the scene's pen of 3, which the
        // tilt does not flatten.
        QTest::addColumn<int>("body");
        QTest::addColumn<double>("twipsPerPixel");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<QPointF>("direction");
        QTest::addColumn<double>("reachPixels");
        // Fine pixels (2 twips each), where the drawn figures are larger than a fingertip.
        QTest::addRow("Mercury, fine pixels: 30 twips and half a pen of 5")
            << int(bodies::Mercury) << 2.0 << 0.5 << 1.0 << QPointF(0, -1) << 30 / 2.0 + 5 / 2.0;
        QTest::addRow("Jupiter, fine pixels: 90 twips and half a pen of 10")
            << int(bodies::Jupiter) << 2.0 << 0.5 << 1.0 << QPointF(0, -1) << 90 / 2.0 + 10 / 2.0;
        QTest::addRow("Pluto, fine pixels: 60 twips and half a pen of 10")
            << int(bodies::Pluto) << 2.0 << 0.5 << 1.0 << QPointF(0, 1) << 60 / 2.0 + 10 / 2.0;
        QTest::addRow("Sun, fine pixels, tilted to 0.3, upward: its flattened half-height and half a pen of 3")
            << int(bodies::Sun) << 2.0 << 0.5 << 0.3 << QPointF(0, -1) << 0.11 * 0.5 * 2695 * 0.3 / 2.0 + 3 / 2.0;
        // Screen pixels (15 twips): the fingertip is the larger.
        QTest::addRow("Mercury, screen pixels: a fingertip, not its 4.5 pixels")
            << int(bodies::Mercury) << 15.0 << 0.5 << 1.0 << QPointF(0, -1) << 16.0;
        QTest::addRow("Jupiter, screen pixels: a fingertip, not its 11 pixels")
            << int(bodies::Jupiter) << 15.0 << 0.5 << 1.0 << QPointF(0, 1) << 16.0;
        QTest::addRow("Pluto, screen pixels: a fingertip, not its 9 pixels")
            << int(bodies::Pluto) << 15.0 << 0.5 << 1.0 << QPointF(0, -1) << 16.0;
        QTest::addRow("Sun, near view: a fingertip, not its 11.4 pixels")
            << int(bodies::Sun) << 15.0 << 0.5 << 1.0 << QPointF(-1, 0) << 16.0;
        // The Sun enlarged (zoom 2) and tilted to 0.5: 592.9 twips wide on
        // each side, half as high; the pen's margin stays 1.5 pixels.
        QTest::addRow("Sun, enlarged and tilted, to the left: its half-width and half a pen of 3")
            << int(bodies::Sun) << 15.0 << 2.0 << 0.5 << QPointF(-1, 0) << 592.9 / 15 + 3 / 2.0;
        QTest::addRow("Sun, enlarged and tilted, upward: its half-height and half a pen of 3")
            << int(bodies::Sun) << 15.0 << 2.0 << 0.5 << QPointF(0, -1) << 592.9 * 0.5 / 15 + 3 / 2.0;
        QTest::addRow("Sun, enlarged and tilted to 0.2, upward: a fingertip, not 9.4 pixels")
            << int(bodies::Sun) << 15.0 << 2.0 << 0.2 << QPointF(0, -1) << 16.0;
    }

    void aBodyReachesItsDrawnFigureOrAFingertip()
    {
        QFETCH(int, body);
        QFETCH(double, twipsPerPixel);
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        QFETCH(QPointF, direction);
        QFETCH(double, reachPixels);
        const ViewState view = sceneView(zoom, tilt);
        const reference::View reference = reference::viewOf(view);
        QPointF centre(reference::sunX(reference), reference::sunY(reference));
        if (body != bodies::Sun) {
            const reference::Point p = reference::bodyAt(reference::kBodies[std::size_t(body)], 0, reference);
            centre = QPointF(double(p.x), double(p.y));
        }
        const ShownPlanets standing{0, std::nullopt};
        auto at = [&](double pixels) {
            const QPointF p = centre + direction * pixels * twipsPerPixel;
            return bodyAtPoint(FigurePoint{float(p.x()), float(p.y())}, twipsPerPixel, view, standing);
        };
        // A fiftieth of a pixel inside and outside the edge.
        const std::optional<BodyHit> inside = at(reachPixels - 0.02);
        QVERIFY2(inside && inside->body == Body(body + 1), "not named just inside its edge");
        QVERIFY2(!at(reachPixels + 0.02), "named just outside its edge");
    }

    void theNearestCentreWinsWhereReachesOverlap_data()
    {
        // The whole system (zoom 0.04) at time 0: the inner planets stand
        // in a row right of the Sun, 2.23 (Mercury), 5.17 (Venus), 7.33
        // (Earth), 11.71 (Mars) and 40.32 (Jupiter) pixels from its centre,
        // each reaching a fingertip (16 pixels) around it.
        QTest::addColumn<double>("rightOfTheSun"); // pixels
        QTest::addColumn<int>("named");
        QTest::addRow("on the Sun") << 0.0 << int(bodies::Sun);
        QTest::addRow("nearer Mercury than the Sun") << 1.5 << int(bodies::Mercury);
        QTest::addRow("nearer Venus than Mercury") << 4.0 << int(bodies::Venus);
        QTest::addRow("on Earth") << 7.33 << int(bodies::Earth);
        QTest::addRow("nearer Mars than Earth") << 10.0 << int(bodies::Mars);
        QTest::addRow("beyond Mars, within Venus's reach too") << 20.0 << int(bodies::Mars);
        QTest::addRow("nearer Jupiter than Mars, within both") << 27.0 << int(bodies::Jupiter);
    }

    void theNearestCentreWinsWhereReachesOverlap()
    {
        QFETCH(double, rightOfTheSun);
        QFETCH(int, named);
        const ViewState view = sceneView(0.04, 1);
        const FigurePoint point{float(5625 + rightOfTheSun * kTwipsPerPixel), 4042.5f};
        const std::optional<BodyHit> hit = bodyAtPoint(point, kTwipsPerPixel, view, ShownPlanets{0, std::nullopt});
        QVERIFY(hit);
        QCOMPARE(hit->body, Body(named + 1));
    }

    void theRestingPointerNamesSoonerThanATooltip()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        // About 0.2 s of rest, against the 0.7 s of an ordinary tooltip; in
        // these tests Qt's own tooltip time never comes at all.
        QCOMPARE(w.rest()->interval(), 200);
        QVERIFY(w.rest()->isSingleShot());
        const QPointF earth = w.place(bodies::Earth, 0, w.referenceView());
        QTest::mouseMove(w.area(), earth.toPoint());
        QTRY_COMPARE(shownName(), QStringLiteral("地球"));
        QCOMPARE(w.area()->accessibleDescription(), QStringLiteral("地球"));
    }

    void aBodyIsNamedAFingertipAroundIt_data()
    {
        // The real window at 96 DPI, the pointer on whole pixels: 1.1 pixels
        // inside and outside each reach. A reach of 0 stands for the Sun's
        // drawn ellipse and half the scene's pen, worked out below.
        QTest::addColumn<int>("body");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<QPointF>("direction");
        QTest::addColumn<double>("reachPixels");
        QTest::addRow("Mercury upward") << int(bodies::Mercury) << 0.5 << 1.0 << QPointF(0, -1) << 16.0;
        QTest::addRow("Earth to the right") << int(bodies::Earth) << 0.5 << 1.0 << QPointF(1, 0) << 16.0;
        QTest::addRow("Earth upward, tilted") << int(bodies::Earth) << 0.5 << 0.3 << QPointF(0, -1) << 16.0;
        QTest::addRow("Jupiter downward, whole system") << int(bodies::Jupiter) << 0.04 << 1.0 << QPointF(0, 1) << 16.0;
        QTest::addRow("Sun to the left, near view") << int(bodies::Sun) << 0.5 << 1.0 << QPointF(-1, 0) << 16.0;
        QTest::addRow("Sun to the left, enlarged and tilted") << int(bodies::Sun) << 2.0 << 0.5 << QPointF(-1, 0) << 0.0;
        QTest::addRow("Sun upward, enlarged and tilted") << int(bodies::Sun) << 2.0 << 0.5 << QPointF(0, -1) << 0.0;
    }

    void aBodyIsNamedAFingertipAroundIt()
    {
        QFETCH(int, body);
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        QFETCH(QPointF, direction);
        QFETCH(double, reachPixels);
        NamedWindow w;
        QVERIFY(w.ready());
        reference::View view = w.referenceView();
        view.zoom = zoom;
        view.tilt = tilt;
        w.setView(view);
        if (reachPixels == 0) {
            const double halfAxis = 0.11 * zoom * (w.area()->height() / 3.0);
            reachPixels = (direction.y() != 0 ? halfAxis * tilt : halfAxis) + 3 / 2.0;
            QVERIFY(reachPixels > 16);
        }
        const QPointF centre = w.place(body, 0, view);
        QVERIFY(w.restAt(centre + direction * (reachPixels - 1.1)));
        QCOMPARE(shownName(), nameOf(body));
        QVERIFY(w.restAt(centre + direction * (reachPixels + 1.1)));
        QCOMPARE(shownName(), QString());
    }

    void theNameFollowsAPlanetPassingUnderTheRestingPointer()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        const QString ownDescription = w.area()->accessibleDescription();
        w.orrery().showWholeSystem();
        reference::View view = w.referenceView();
        view.zoom = 0.04;
        // The pointer rests where Jupiter will stand at time 2.1, some 30
        // pixels ahead of it; it moves by less than a pixel a step.
        const QPoint pointer = w.place(bodies::Jupiter, 2.1, view).toPoint();
        QVERIFY(w.restAt(pointer));
        QCOMPARE(shownName(), QString());

        // Step n stands at time 0.1 + 0.05 (n - 1); it is in the picture from
        // its own second event pass (2n) to the next step's first (2n + 1).
        constexpr int kSteps = 80;
        QStringList wrong;
        int namedPasses = 0;
        int lastNamed = 0;
        w.runtime.onEventPass = [&](int pass) {
            if (pass == 2 * kSteps)
                w.orrery().requestStop();
            const int step = pass / 2;
            QString expected;
            if (step >= 1) {
                const QPointF jupiter = w.place(bodies::Jupiter, 0.1 + 0.05 * (step - 1), view);
                const double distance = std::hypot(jupiter.x() - pointer.x(), jupiter.y() - pointer.y());
                if (std::abs(distance - 16) < 0.01)
                    return; // too near the edge to tell
                if (distance < 16)
                    expected = QStringLiteral("木星");
            }
            const QString shown = shownName();
            if (shown != expected)
                wrong << QStringLiteral("pass %1: '%2' where '%3' was due").arg(pass).arg(shown, expected);
            const QString description = expected.isEmpty() ? ownDescription : expected;
            if (w.area()->accessibleDescription() != description)
                wrong << QStringLiteral("pass %1: description '%2'").arg(pass).arg(w.area()->accessibleDescription());
            if (!shown.isEmpty()) {
                ++namedPasses;
                lastNamed = pass;
            }
        };
        w.orrery().start();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // Named for a good part of the run, then no more for many steps.
        QVERIFY2(namedPasses >= 40, qPrintable(QString::number(namedPasses)));
        QVERIFY2(lastNamed < 2 * kSteps - 20, qPrintable(QString::number(lastNamed)));
        // Standing again after the stop, Jupiter is far from the pointer.
        QCOMPARE(shownName(), QString());
    }

    void movingOffEveryBodyHidesTheNameAtOnce()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        const QString ownDescription = w.area()->accessibleDescription();
        const reference::View view = w.referenceView();
        const QPointF earth = w.place(bodies::Earth, 0, view);
        const QPointF mars = w.place(bodies::Mars, 0, view);
        QVERIFY(w.restAt(earth));
        QCOMPARE(shownName(), QStringLiteral("地球"));
        // Once a name shows, it follows the pointer without another rest.
        QTest::mouseMove(w.area(), mars.toPoint());
        QCOMPARE(shownName(), QStringLiteral("火星"));
        QCOMPARE(w.area()->accessibleDescription(), QStringLiteral("火星"));
        // Below Mars, away from every body: gone at once, not a moment later.
        QTest::mouseMove(w.area(), (mars + QPointF(0, 40)).toPoint());
        QVERIFY2(!shownTip(), qPrintable(shownTip() ? shownTip()->text() : QString()));
        QCOMPARE(w.area()->accessibleDescription(), ownDescription);
    }

    void leavingThePictureTakesTheNameAway_data()
    {
        QTest::addColumn<QString>("onto");
        QTest::addRow("onto the menu bar") << QStringLiteral("menu bar");
        QTest::addRow("onto a button on the picture") << QStringLiteral("button");
    }

    void leavingThePictureTakesTheNameAway()
    {
        QFETCH(QString, onto);
        NamedWindow w;
        QVERIFY(w.ready());
        const QString ownDescription = w.area()->accessibleDescription();
        QVERIFY(w.restAt(w.place(bodies::Sun, 0, w.referenceView())));
        QCOMPARE(shownName(), QStringLiteral("太阳"));
        QCOMPARE(w.area()->accessibleDescription(), QStringLiteral("太阳"));
        if (onto == QStringLiteral("button")) {
            QTest::mouseMove(w.area(), w.button("resetButton")->geometry().center());
        } else {
            const QPoint inWindow = w.area()->mapTo(&w.window, QPoint(w.area()->width() - 10, 0)) - QPoint(0, 5);
            QVERIFY(w.window.childAt(inWindow) != w.area());
            QTest::mouseMove(&w.window, inWindow);
        }
        QVERIFY(!shownTip());
        QCOMPARE(w.area()->accessibleDescription(), ownDescription);
        // Nor does a redraw bring it back while the pointer is away.
        w.orrery().refresh();
        QVERIFY(!shownTip());
        QCOMPARE(w.area()->accessibleDescription(), ownDescription);
    }

    void theNameAppearsAtThePointerOnTheScreen()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        // A window away from the screen's top-left corner.
        w.window.setWindowState(Qt::WindowNoState);
        w.window.setGeometry(QRect(170, 90, 600, 480));
        QTRY_COMPARE(w.window.geometry().topLeft(), QPoint(170, 90));
        QTRY_COMPARE(w.orrery().surface().widthTwips(), float(w.area()->width() * 15));
        const QPoint earth = w.place(bodies::Earth, 0, w.referenceView()).toPoint();
        QVERIFY(w.restAt(earth));
        QLabel *tip = shownTip();
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("地球"));
        // Just right of and below the pointer, clear of its arrow.
        const QPoint offset = tip->geometry().topLeft() - w.area()->mapToGlobal(earth);
        QVERIFY2(offset.x() >= 0 && offset.x() <= 8 && offset.y() >= 0 && offset.y() <= 24,
                 qPrintable(QStringLiteral("the name %1, %2 pixels from the pointer").arg(offset.x()).arg(offset.y())));
    }

    void theNameKnowsItsBodysRectangle()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        const QPointF earth = w.place(bodies::Earth, 0, w.referenceView());
        QVERIFY(w.restAt(earth));
        QCOMPARE(shownName(), QStringLiteral("地球"));
        // Without the names' own watch on the pointer, Qt alone keeps the
        // name while the pointer is on the body, and hides it once the
        // pointer has left the body's rectangle.
        delete w.names();
        QTest::mouseMove(w.area(), (earth + QPointF(3, 3)).toPoint());
        QCOMPARE(shownName(), QStringLiteral("地球"));
        QTest::mouseMove(w.area(), (earth + QPointF(0, 40)).toPoint());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void theNameIsTwiceAsHighAsTheCaptions()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        QVERIFY(w.restAt(w.place(bodies::Earth, 0, w.referenceView())));
        QLabel *tip = shownTip();
        QVERIFY(tip);
        const QImage name = tip->grab().toImage();
        QPushButton *button = w.button("zoomInButton");
        const QImage caption = button->grab().toImage();
        // Inside the frames: the rows that hold the characters' ink.
        const int nameRows = inkRows(name, name.rect().adjusted(3, 3, -3, -3));
        const int captionRows = inkRows(caption, caption.rect().adjusted(4, 4, -4, -4));
        qInfo("name 地球 %d rows of ink high, caption 放大 %d", nameRows, captionRows);
        QVERIFY(captionRows > 4);
        QVERIFY2(nameRows >= 2 * captionRows, qPrintable(QStringLiteral("%1 against %2").arg(nameRows).arg(captionRows)));
    }

    void theNamesStyleLeavesTheButtonsAsTheyWere()
    {
        // The large names are styled for the drawing area's own tooltips:
        // the buttons on it keep their look and their own tooltips' font.
        NamedWindow w;
        QVERIFY(w.ready());
        QPushButton *button = w.button("startButton");
        const QImage styled = button->grab().toImage();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &help);
        QCOMPARE(shownName(), QStringLiteral("开始运动 (F7)"));
        QCOMPARE(QFontInfo(shownTip()->font()).pixelSize(), QFontInfo(button->font()).pixelSize());
        QVERIFY(!w.area()->styleSheet().isEmpty());
        w.area()->setStyleSheet(QString());
        QCOMPARE(button->grab().toImage(), styled);
    }

    void showNameAtNamesWhatIsThere()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        const QString ownDescription = w.area()->accessibleDescription();
        const reference::View view = w.referenceView();
        const QPoint venus = w.place(bodies::Venus, 0, view).toPoint();
        QVERIFY(w.names()->showNameAt(venus));
        QCOMPARE(shownName(), QStringLiteral("金星"));
        QCOMPARE(w.area()->accessibleDescription(), QStringLiteral("金星"));
        QVERIFY(!w.names()->showNameAt(venus + QPoint(0, 40)));
        QVERIFY(!shownTip());
        QCOMPARE(w.area()->accessibleDescription(), ownDescription);

        QVERIFY(w.names()->showNameAt(venus));
        w.names()->hideName();
        QVERIFY(!shownTip());
        QCOMPARE(w.area()->accessibleDescription(), ownDescription);
        // Hidden, the name stays away when the picture is drawn again.
        w.orrery().refresh();
        QVERIFY(!shownTip());
    }

    // A pupil at a touch board holds a finger on a planet: its name shows
    // while the finger rests, goes when it lifts, and the planets stay.
    void aHeldFingerIsNamedUntilItLifts_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<QString>("name");
        QTest::addRow("the Earth") << int(bodies::Earth) << QStringLiteral("地球");
        QTest::addRow("Mars") << int(bodies::Mars) << QStringLiteral("火星");
    }

    void aHeldFingerIsNamedUntilItLifts()
    {
        QFETCH(int, body);
        QFETCH(QString, name);
        NamedWindow w;
        QVERIFY(w.ready());
        QPointingDevice *touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        // Whether the planets are hidden or shown is the drawing area's click.
        QSignalSpy clicks(w.area(), &SurfaceView::clicked);
        const QPoint at = w.place(body, 0, w.referenceView()).toPoint();
        // The mouse rests away from every body, so that only the finger names.
        QTest::mouseMove(w.area(), QPoint(w.area()->width() / 3, w.area()->height() - 20));
        auto *gestures = w.area()->findChild<PictureGestures *>();
        QVERIFY(gestures);
        QSignalSpy holds(gestures, &PictureGestures::pressedAndHeld);
        QVERIFY(w.fingerHold());
        QCOMPARE(w.fingerHold()->interval(), 500);
        QTest::touchEvent(w.area(), touchScreen).press(0, at);
        // No name at the touch itself: a tap would hide the planets.
        QVERIFY(!shownTip());
        // Held after about half a second.
        QVERIFY(holds.wait(5000));
        QCOMPARE(shownName(), name);
        QCOMPARE(w.area()->accessibleDescription(), name);
        QTest::touchEvent(w.area(), touchScreen).release(0, at);
        QVERIFY(!shownTip());
        QCOMPARE(clicks.count(), 0);
        // The next tap is a click again. A busy machine could stall between
        // its two events for as long as a hold: here one takes an hour.
        QVERIFY(w.holdOnlyAfterAnHour());
        QTest::touchEvent(w.area(), touchScreen).press(0, at);
        QTest::touchEvent(w.area(), touchScreen).release(0, at);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!shownTip());
    }

    // A finger held on the Earth that then drags or pinches moves the picture
    // under it: the name goes, and stays away when the picture brings the
    // Earth back under the place where the finger landed.
    void aHeldFingerThatMovesThePictureIsNamedNoLonger_data()
    {
        QTest::addColumn<bool>("pinch");
        QTest::addRow("dragged three pan steps away and back") << false;
        QTest::addRow("joined by a second finger, spread and closed") << true;
    }

    void aHeldFingerThatMovesThePictureIsNamedNoLonger()
    {
        QFETCH(bool, pinch);
        NamedWindow w;
        QVERIFY(w.ready());
        QPointingDevice *touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        const QString ownDescription = w.area()->accessibleDescription();
        QSignalSpy clicks(w.area(), &SurfaceView::clicked);
        const QPoint at = w.place(bodies::Earth, 0, w.referenceView()).toPoint();
        // The mouse rests away from every body, so that only the finger names.
        QTest::mouseMove(w.area(), QPoint(w.area()->width() / 3, w.area()->height() - 20));
        auto *gestures = w.area()->findChild<PictureGestures *>();
        QVERIFY(gestures);
        QSignalSpy holds(gestures, &PictureGestures::pressedAndHeld);
        QTest::touchEvent(w.area(), touchScreen).press(0, at);
        QVERIFY(holds.wait(5000));
        QCOMPARE(shownName(), QStringLiteral("地球"));

        QPoint last[2] = {at, at};
        if (!pinch) {
            // A pan step is a sixth of the unit length: the drawing area's
            // height / 18 in pixels. Out by 3.5 steps in ten moves, three
            // steps right; back to half a step left of the landing place,
            // three steps left.
            const double step = w.area()->height() / 18.0;
            for (int i = 1; i <= 10; ++i) {
                last[0] = at + QPointF(3.5 * step * i / 10.0, 0).toPoint();
                QTest::touchEvent(w.area(), touchScreen).move(0, last[0]);
            }
            reference::View panned = w.referenceView();
            panned.panHorizontally(3);
            QCOMPARE(w.orrery().view().panX, panned.panX);
            QVERIFY2(!shownTip(), qPrintable(shownTip() ? shownTip()->text() : QString()));
            for (int i = 9; i >= -1; --i) {
                last[0] = at + QPointF(0.5 * step * i, 0).toPoint();
                QTest::touchEvent(w.area(), touchScreen).move(0, last[0]);
            }
            QVERIFY2(std::abs(w.orrery().view().panX) < 1, qPrintable(QString::number(w.orrery().view().panX)));
        } else {
            // The second finger lands 100 pixels right, spreads to 115
            // (one step in) and closes to 95 (one step out); their middle
            // moves by less than a pan step.
            last[1] = at + QPoint(100, 0);
            QTest::touchEvent(w.area(), touchScreen).move(0, at).press(1, last[1]);
            last[1] = at + QPoint(115, 0);
            QTest::touchEvent(w.area(), touchScreen).move(0, at).move(1, last[1]);
            QCOMPARE(w.orrery().view().zoom, 0.5 * 1.1);
            QVERIFY2(!shownTip(), qPrintable(shownTip() ? shownTip()->text() : QString()));
            last[1] = at + QPoint(95, 0);
            QTest::touchEvent(w.area(), touchScreen).move(0, at).move(1, last[1]);
            QCOMPARE(w.orrery().view().zoom, 0.5 * 1.1 / 1.1);
        }
        // The Earth stands under the landing place again, unnamed; drawn
        // once more, the picture names nothing either.
        const std::optional<Orrery::BodyUnderPoint> underLanding = w.orrery().bodyAt(at);
        QVERIFY(underLanding && underLanding->body == Body::Earth);
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(!shownTip(), qPrintable(shownTip() ? shownTip()->text() : QString()));
            QCOMPARE(w.area()->accessibleDescription(), ownDescription);
            w.orrery().refresh();
        }

        if (pinch)
            QTest::touchEvent(w.area(), touchScreen).release(0, last[0]).release(1, last[1]);
        else
            QTest::touchEvent(w.area(), touchScreen).release(0, last[0]);
        QVERIFY(!shownTip());
        QCOMPARE(clicks.count(), 0);
    }

    // The name stays up while it is wanted: Qt's own tooltip time (ten
    // seconds for a short text) does not take it away.
    void theNameHasNoTimeOfItsOwn()
    {
        NamedWindow w;
        QVERIFY(w.ready());
        QVERIFY(w.restAt(w.place(bodies::Earth, 0, w.referenceView())));
        QLabel *tip = shownTip();
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("地球"));
        // The tooltip window's own timers: the one that would hide it runs
        // for a day at least.
        const QList<QAbstractEventDispatcher::TimerInfo> timers =
            QAbstractEventDispatcher::instance()->registeredTimers(tip);
        QVERIFY(!timers.isEmpty());
        for (const QAbstractEventDispatcher::TimerInfo &timer : timers)
            QVERIFY2(timer.interval >= 24 * 3600 * 1000, qPrintable(QStringLiteral("a timer of %1 ms").arg(timer.interval)));
    }
};

QTEST_MAIN(TestBodyNames)
#include "tst_bodynames.moc"
