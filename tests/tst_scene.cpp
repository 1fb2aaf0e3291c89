// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the bodies stand, and what the static scene and the snapshot draw.

#include "scene/MotionState.h"
#include "scene/ViewState.h"
#include "scene/Bodies.h"
#include "scene/Placement.h"
#include "scene/Scene.h"
#include "scene/RandomSource.h"
#include "surface/DrawingSurface.h"

#include "ReferencePicture.h"

#include <QTest>

#include <cmath>

namespace {

// A drawing area of 800 x 600 pixels with the view as the window sets it up at load.
struct SceneFixture
{
    DrawingSurface surface;
    Scene scene{surface};
    ViewState &view = scene.view();
    MotionState &motion = scene.motion();
    RandomSource &random = scene.randomSource();

    explicit SceneFixture(QSize area = QSize(800, 600))
    {
        surface.resize(area);
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(3);
        scene.setLoadView();
        view.plutoPhase = view.tilt * view.pi / 2;
    }

    QImage redraw()
    {
        surface.clear();
        scene.drawScene();
        return surface.image().copy();
    }
};

bool isBeltColour(QRgb pixel)
{
    // Grey, or grey XORed with another figure's colour of the scene.
    const QRgb grey = qRgb(100, 100, 100) & 0xffffff;
    for (Colour c : {kOrbitColour, kSunColour, Colour(0)}) {
        if ((pixel & 0xffffff) == (grey ^ toPixel(c)))
            return true;
    }
    for (const PlanetRow &planet : planetTable()) {
        if ((pixel & 0xffffff) == (grey ^ toPixel(planet.colour)))
            return true;
    }
    return false;
}

// --- the still picture judged by the rules written out independently ------

// The drawing areas of the tests below, in pixels at 15 twips to the pixel:
// the fixture's, and the window's as designed, whose centre, unit and pan
// step are no round numbers of twips.
constexpr QSize kArea(800, 600);
constexpr QSize kDesignArea(750, 539);

// The load view of the test area, zoomed, tilted and panned.
reference::View pannedView(double zoom, double tilt, int panSteps, double panY)
{
    reference::View view = reference::View::atLoad(kArea.width(), kArea.height());
    view.zoom = zoom;
    view.tilt = tilt;
    view.panHorizontally(panSteps);
    view.panY = panY;
    return view;
}

// Sets the view values a test chooses on the program's view.
void applyView(SceneFixture &f, const reference::View &view)
{
    f.view.zoom = view.zoom;
    f.view.tilt = view.tilt;
    f.view.panX = view.panX;
    f.view.panY = view.panY;
}

void setSavedTime(SceneFixture &f, double t) { f.motion.savedTime = t; }

// The nine planets of the still picture alone: the full redraw with them,
// XORed with the same redraw (the same belt) without them.
QImage snapshotLayer(SceneFixture &f)
{
    const RandomSource beltSource = f.random;
    f.motion.animating = false;
    const QImage with = f.redraw();
    f.random = beltSource;
    f.motion.animating = true;
    const QImage without = f.redraw();
    f.motion.animating = false;
    return reference::xorOf(with, without);
}

// Only the planets of the still picture, drawn on a cleared surface.
QImage snapshotAlone(SceneFixture &f)
{
    f.surface.clear();
    f.scene.drawSnapshot();
    return f.surface.image();
}

using reference::compareLayers;
using reference::neighbourhood;
using reference::pixelAt;
using ReferencePlanets = reference::Planets;

// How many pixels of a body's own ring show on the surface.
int visiblePixels(const reference::Body &body, double t, const reference::View &view, QSize area)
{
    ReferencePlanets alone(area);
    const QImage &image = alone.drawOne(body, view, t);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += pixelAt(image, x, y) != 0;
    }
    return count;
}

} // namespace

class TestScene : public QObject
{
    Q_OBJECT

private slots:
    void piIsTheTenDecimalValue()
    {
        SceneFixture f;
        QCOMPARE(f.view.pi, 3.1415926536);
        QVERIFY(f.view.pi != M_PI);
        // Pluto at t = 0 feels the difference: cos(Pi * 2 + plutoPhase) is
        // within 3e-11 of 0 with this Pi.
        QVERIFY(std::fabs(std::cos(f.view.pi * 2 + f.view.plutoPhase)) < 3e-11);
    }

    void planetsStandInARowAtTimeZero()
    {
        SceneFixture f;
        const auto &planets = planetTable();
        const double scale = f.view.zoom * double(f.view.unitLength);
        for (int i = Mercury; i <= Neptune; ++i) {
            const FigurePoint p = planetPosition(planets[i].R, planets[i].angle(0, f.view.pi), f.view);
            QCOMPARE(p.x, float(planets[i].R * scale + double(f.view.centerX)));
            QCOMPARE(p.y, f.view.centerY);
        }
        const FigurePoint pluto = plutoPosition(planets[Pluto].angle(0, f.view.pi), f.view);
        QCOMPARE(pluto.x, float(33 * scale + 1.05 * double(f.view.centerX)));
        QVERIFY(std::fabs(pluto.y - f.view.centerY) < 1e-3f);
    }

    void planetsLieOnTheirOrbits_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<float>("panX");
        QTest::addColumn<double>("panY");
        QTest::addRow("top view") << 1.0 << 0.0f << 0.0;
        QTest::addRow("tilted and panned") << 0.595 << -1500.0f << 2500.0;
        QTest::addRow("flattest") << 0.00999999999999969 << 1e6f << -1e6;
    }

    void planetsLieOnTheirOrbits()
    {
        QFETCH(double, tilt);
        QFETCH(float, panX);
        QFETCH(double, panY);
        SceneFixture f;
        f.view.tilt = tilt;
        f.view.panX = panX;
        f.view.panY = panY;
        const auto &planets = planetTable();
        for (double t = 0; t < 200; t += 0.37) {
            for (int i = Mercury; i <= Neptune; ++i) {
                const OrbitEllipse orbit = orbitEllipse(planets[i].R, f.view);
                const FigurePoint p = planetPosition(planets[i].R, planets[i].angle(t, f.view.pi), f.view);
                const double u = (double(p.x) - orbit.x) / orbit.radius;
                const double v = (double(p.y) - orbit.y) / (double(orbit.radius) * orbit.aspect);
                // Single precision positions: a twip or so off on a far pan.
                const double slack = 2.0 / (double(orbit.radius) * orbit.aspect) + 1e-5;
                QVERIFY2(std::fabs(std::sqrt(u * u + v * v) - 1) < slack,
                         qPrintable(QStringLiteral("%1 at t=%2").arg(planets[i].name).arg(t)));

                // The animation's own evaluation lands on the same place.
                const FigurePoint step = planetPositionInStep(
                    planets[i].R, planets[i].angle(t, f.view.pi),
                    StepFrame{f.view.zoom * double(f.view.unitLength), f.view.centerX + f.view.panX,
                              double(f.view.centerY) + f.view.panY},
                    f.view.tilt);
                QVERIFY(std::fabs(step.x - p.x) <= 1.0f && std::fabs(step.y - p.y) <= 1.0f);
            }
        }
    }

    void plutoOrbitIsInclinedAndOffCentre()
    {
        SceneFixture f;
        f.view.panX = -300;
        const double scale = f.view.zoom * double(f.view.unitLength);
        const double sunX = double(f.view.centerX) + double(f.view.panX);
        // Top view: an upright ellipse with half-axes 33 and 30, centred 5 % of
        // the Sun's x to its right.
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        forEachTraceAngle([&](double theta) {
            const FigurePoint p = plutoPosition(theta, f.view);
            minX = std::min(minX, double(p.x));
            maxX = std::max(maxX, double(p.x));
            minY = std::min(minY, double(p.y));
            maxY = std::max(maxY, double(p.y));
        });
        QVERIFY(std::fabs((maxX - minX) / 2 - 33 * scale) < 1);
        QVERIFY(std::fabs((maxY - minY) / 2 - 30 * scale) < 1);
        QVERIFY(std::fabs((maxX + minX) / 2 - 1.05 * sunX) < 1);

        // Seen nearly edge on, the right-hand end lies lower on the screen.
        f.view.tilt = 0.00999999999999969;
        f.view.plutoPhase = f.view.tilt * f.view.pi / 2;
        const FigurePoint right = plutoPosition(0, f.view);
        const FigurePoint left = plutoPosition(f.view.pi, f.view);
        QVERIFY(right.y > f.view.centerY && left.y < f.view.centerY);
        QVERIFY(std::fabs((double(right.y) - f.view.centerY) / scale - 6.24) < 0.05);
    }

    void plutoTraceHas3142Points()
    {
        int count = 0;
        double last = -1;
        const double end = forEachTraceAngle([&](double theta) {
            ++count;
            last = theta;
        });
        QCOMPARE(count, 3142);
        QVERIFY(std::fabs(last - 6.282) < 1e-9);
        QVERIFY(end > 6.2831854);
    }

    void redrawsDifferOnlyInTheBelt()
    {
        SceneFixture f;
        const QImage first = f.redraw();
        const QImage second = f.redraw();
        int differing = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                if (first.pixel(x, y) == second.pixel(x, y))
                    continue;
                ++differing;
                QVERIFY2(isBeltColour(first.pixel(x, y)) || isBeltColour(second.pixel(x, y)),
                         qPrintable(QStringLiteral("pixel (%1, %2) differs outside the belt").arg(x).arg(y)));
            }
        }
        QVERIFY(differing > 100);
    }

    void beltTakesSixValuesPerPoint()
    {
        SceneFixture f;
        f.redraw();
        RandomSource reference;
        for (int i = 0; i < 606; ++i)
            reference.next();
        QCOMPARE(f.random.next(), reference.next());
    }

    void sceneLeavesThePenAsTheSnapshotExpects_data()
    {
        QTest::addColumn<bool>("animating");
        QTest::addRow("idle") << false;
        QTest::addRow("animating") << true;
    }

    void sceneLeavesThePenAsTheSnapshotExpects()
    {
        QFETCH(bool, animating);
        SceneFixture f;
        f.motion.animating = animating;
        f.surface.setPenWidth(7);
        f.redraw();
        QCOMPARE(f.surface.penWidth(), 3);
        // The Sun's fill ends with the Sun: a ring drawn next is hollow.
        f.surface.clear();
        f.surface.drawCircle(1500, 1500, 600, rgb(0, 255, 0)); // 40 pixels around (100, 100)
        QCOMPARE(f.surface.image().pixel(100 + 40, 100), qRgb(0, 255, 0));
        QCOMPARE(f.surface.image().pixel(100, 100), qRgb(0, 0, 0));
        QCOMPARE(f.view.plutoPhase, f.view.tilt * f.view.pi / 2);
    }

    void snapshotShowsOnlyWhenIdle()
    {
        SceneFixture f;
        // Earth at t = 0: a hollow ring of radius 50 twips around its place.
        const double earthX = (1.02 * f.view.zoom * double(f.view.unitLength) + double(f.view.centerX)) / 15;
        const QPoint ringPixel(int(earthX + 50.0 / 15), int(double(f.view.centerY) / 15));
        const QRgb earth = qRgb(40, 100, 160);

        f.motion.animating = true;
        QImage image = f.redraw();
        QVERIFY(image.pixel(ringPixel) != earth);

        f.motion.animating = false;
        f.motion.savedTime = 0;
        f.motion.simTime = 12.5;
        image = f.redraw();
        QCOMPARE(image.pixel(ringPixel), earth);
        QCOMPARE(f.motion.simTime, 0.0);
    }

    void snapshotTwiceLeavesTheSurfaceAsItWas_data()
    {
        QTest::addColumn<double>("savedTime");
        QTest::addColumn<double>("zoom");
        QTest::addRow("start") << 0.0 << 0.5;
        QTest::addRow("overlapping at a small zoom") << 17.35 << 0.04;
        QTest::addRow("later, enlarged") << 123.45 << 3.3;
    }

    void snapshotTwiceLeavesTheSurfaceAsItWas()
    {
        QFETCH(double, savedTime);
        QFETCH(double, zoom);
        SceneFixture f;
        f.view.zoom = zoom;
        f.motion.savedTime = savedTime;
        const QImage withSnapshot = f.redraw();
        f.scene.drawSnapshot();
        QVERIFY(f.surface.image() != withSnapshot);
        QCOMPARE(f.surface.penWidth(), 3);
        f.scene.drawSnapshot();
        QCOMPARE(f.surface.image(), withSnapshot);
        QCOMPARE(f.motion.simTime, savedTime);
    }

    // At a time where all angles differ, the still picture shows every body,
    // the outer planets and Pluto included, exactly where its rule puts it,
    // with its own colour, circle radius and pen width.
    void everyBodyStandsWhereItsRulePutsIt_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<int>("panSteps"); // right, negative left, by a sixth of the unit
        QTest::addColumn<double>("panY");
        QTest::addColumn<int>("firstVisible"); // bodies that must show, by index
        QTest::addColumn<int>("lastVisible");
        QTest::addRow("17.35, near view") << 17.35 << 0.5 << 1.0 << 0 << 0.0 << 0 << 3;
        QTest::addRow("17.35, whole system") << 17.35 << 0.04 << 1.0 << 0 << 0.0 << 0 << 8;
        QTest::addRow("17.35, whole system tilted") << 17.35 << 0.04 << 0.595 << 0 << 0.0 << 0 << 8;
        QTest::addRow("17.35, whole system flattest") << 17.35 << 0.04 << 0.00999999999999969 << 0 << 0.0 << 0 << 8;
        QTest::addRow("17.35, whole system panned") << 17.35 << 0.04 << 0.73 << -3 << 1000.0 << 0 << 8;
        QTest::addRow("123.45, shrunk three times") << 123.45 << 0.04 / 1.1 / 1.1 / 1.1 << 0.865 << 2 << -500.0 << 0 << 8;
        QTest::addRow("4000.15, enlarged") << 4000.15 << 0.5 * 1.1 * 1.1 << 0.46 << -1 << 0.0 << 0 << 2;
    }

    void everyBodyStandsWhereItsRulePutsIt()
    {
        QFETCH(double, t);
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        QFETCH(int, panSteps);
        QFETCH(double, panY);
        QFETCH(int, firstVisible);
        QFETCH(int, lastVisible);
        SceneFixture f;
        const reference::View view = pannedView(zoom, tilt, panSteps, panY);
        applyView(f, view);
        setSavedTime(f, t);
        for (int i = firstVisible; i <= lastVisible; ++i)
            QVERIFY2(visiblePixels(reference::kBodies[std::size_t(i)], t, view, kArea) > 20, reference::kBodies[std::size_t(i)].name);

        ReferencePlanets expected(kArea);
        const QString difference = compareLayers(snapshotLayer(f), expected.draw(view, t), view, t);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each body's ring shows in the colour the program's description gives
    // it, and in no other.
    void eachBodyShowsItsOwnColour_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addRow("inner planets, near view") << 0.5 << 0 << 3;
        QTest::addRow("outer planets and Pluto, whole system") << 0.04 << 4 << 8;
    }

    void eachBodyShowsItsOwnColour()
    {
        QFETCH(double, zoom);
        QFETCH(int, first);
        QFETCH(int, last);
        SceneFixture f;
        reference::View view = reference::View::atLoad(kArea.width(), kArea.height());
        view.zoom = zoom;
        applyView(f, view);
        const QImage layer = snapshotLayer(f);
        for (int i = first; i <= last; ++i) {
            const reference::Body &body = reference::kBodies[std::size_t(i)];
            const QRect area = neighbourhood(body, 0, view, kArea);
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb pixel = pixelAt(layer, x, y);
                    if (pixel == 0)
                        continue;
                    ++count;
                    if (pixel != (body.colour & 0xffffffu))
                        QFAIL(qPrintable(QStringLiteral("%1: pixel (%2, %3) is %4, expected %5")
                                             .arg(QLatin1String(body.name))
                                             .arg(x)
                                             .arg(y)
                                             .arg(pixel, 6, 16, QLatin1Char('0'))
                                             .arg(body.colour & 0xffffffu, 6, 16, QLatin1Char('0'))));
                }
            }
            QVERIFY2(count > 20, body.name);
        }
    }

    // After pans to the left and right, the still picture places the planets
    // exactly as the rules give them: in double precision, with the centre
    // and the pan added one after the other, converted to single precision
    // once. Over many times some ring always lies so close to a pixel's edge
    // that any other rounding of its place shows.
    void snapshotPlacementIsExactAfterHorizontalPans_data()
    {
        QTest::addColumn<int>("panSteps");
        for (int steps : {-1, 1, -2, 3, -5, 7})
            QTest::addRow("%d", steps) << steps;
    }

    void snapshotPlacementIsExactAfterHorizontalPans()
    {
        QFETCH(int, panSteps);
        SceneFixture f(kDesignArea);
        reference::View view = reference::View::atLoad(kDesignArea.width(), kDesignArea.height());
        view.zoom = 0.04 * 1.1 * 1.1;
        view.tilt = 0.82;
        view.panHorizontally(panSteps);
        applyView(f, view);
        f.redraw(); // stores Pluto's phase for this view
        ReferencePlanets expected(kDesignArea);
        double t = 0;
        for (int sample = 0; sample < 2000; ++sample, t = t + 0.05) {
            setSavedTime(f, t);
            const QString difference =
                compareLayers(snapshotAlone(f), expected.draw(view, t), view, t, sample % 100 == 0);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // Every grey pixel of the belt lies between 3 and 4 orbit units from the
    // Sun, scaled by the zoom and squeezed by the tilt, give or take the
    // reach of a dot of pen 3.
    void beltLiesInItsBand_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<int>("panSteps");
        QTest::addColumn<double>("panY");
        QTest::addRow("near view, from above") << 0.5 << 1.0 << 0 << 0.0;
        QTest::addRow("shrunk, tilted") << 0.5 / 1.1 / 1.1 / 1.1 / 1.1 / 1.1 / 1.1 / 1.1 << 0.595 << 0 << 0.0;
        QTest::addRow("shrunk, flattest, panned") << 0.5 / 1.1 / 1.1 / 1.1 / 1.1 / 1.1 / 1.1 / 1.1 << 0.00999999999999969 << -4 << 700.0;
        QTest::addRow("whole system") << 0.04 << 1.0 << 0 << 0.0;
        QTest::addRow("whole system, tilted, panned") << 0.04 << 0.415 << 5 << -1500.0;
        QTest::addRow("enlarged, tilted") << 0.5 * 1.1 * 1.1 << 0.28 << 0 << 0.0;
    }

    void beltLiesInItsBand()
    {
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        QFETCH(int, panSteps);
        QFETCH(double, panY);
        SceneFixture f;
        const reference::View view = pannedView(zoom, tilt, panSteps, panY);
        applyView(f, view);
        f.motion.animating = true; // no planets: two redraws differ in their belts alone

        const double unit = zoom * double(view.unitLen) / 15; // pixels per orbit unit
        const double sunX = reference::sunX(view) / 15, sunY = reference::sunY(view) / 15;
        const double dotReach = reference::kStaticPen / 2.0 + 0.5;
        const bool wholeBandShows = sunX - 4 * unit > 0 && sunX + 4 * unit < kArea.width() && sunY - 4 * unit * tilt > 0
                                    && sunY + 4 * unit * tilt < kArea.height();
        double nearest = 1e300, farthest = 0;
        int beltPixels = 0;
        QImage previous = f.redraw();
        for (int redraw = 0; redraw < 12; ++redraw) {
            const QImage next = f.redraw();
            for (int y = 0; y < kArea.height(); ++y) {
                for (int x = 0; x < kArea.width(); ++x) {
                    if (pixelAt(previous, x, y) == pixelAt(next, x, y))
                        continue;
                    ++beltPixels;
                    // The dot that drew this pixel has its centre within a
                    // dot's reach of the pixel's centre: somewhere in this
                    // rectangle, in orbit units with the tilt undone.
                    const double u0 = (x + 0.5 - dotReach - sunX) / unit, u1 = (x + 0.5 + dotReach - sunX) / unit;
                    const double v0 = (y + 0.5 - dotReach - sunY) / (unit * tilt);
                    const double v1 = (y + 0.5 + dotReach - sunY) / (unit * tilt);
                    const double nu = u0 > 0 ? u0 : u1 < 0 ? -u1 : 0, nv = v0 > 0 ? v0 : v1 < 0 ? -v1 : 0;
                    const double fu = std::max(std::fabs(u0), std::fabs(u1)), fv = std::max(std::fabs(v0), std::fabs(v1));
                    const double minDistance = std::hypot(nu, nv), maxDistance = std::hypot(fu, fv);
                    if (minDistance > reference::kBeltOuter || maxDistance < reference::kBeltInner)
                        QFAIL(qPrintable(QStringLiteral("belt pixel (%1, %2) lies %3 to %4 orbit units from the Sun")
                                             .arg(x)
                                             .arg(y)
                                             .arg(minDistance)
                                             .arg(maxDistance)));
                    const double u = (x + 0.5 - sunX) / unit, v = (y + 0.5 - sunY) / (unit * tilt);
                    nearest = std::min(nearest, std::hypot(u, v));
                    farthest = std::max(farthest, std::hypot(u, v));
                }
            }
            previous = next;
        }
        QVERIFY(beltPixels > 100);
        // Where the whole band is on the picture, the belt fills it from edge to edge.
        if (wholeBandShows && tilt == 1.0) {
            QVERIFY2(nearest < 3.2 && farthest > 3.8, qPrintable(QStringLiteral("%1 to %2").arg(nearest).arg(farthest)));
        }
    }
};

QTEST_GUILESS_MAIN(TestScene)
#include "tst_scene.moc"
