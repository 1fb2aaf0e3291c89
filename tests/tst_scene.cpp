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

    SceneFixture()
    {
        surface.resize(QSize(800, 600));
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
        QVERIFY(f.surface.fillStyle() == DrawingSurface::FillStyle::Transparent);
        QCOMPARE(f.surface.fillColour(), kSunColour);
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
};

QTEST_GUILESS_MAIN(TestScene)
#include "tst_scene.moc"
