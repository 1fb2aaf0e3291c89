// Where the bodies stand, and what the static scene and the snapshot draw.

#include "animation/AnimationState.h"
#include "app/ViewState.h"
#include "scene/Bodies.h"
#include "scene/Placement.h"
#include "scene/Scene.h"
#include "surface/RandomSource.h"
#include "surface/XorSurface.h"

#include <QTest>

#include <cmath>

namespace {

// A drawing area of 800 x 600 pixels with the view as the window sets it up at load.
struct SceneFixture
{
    XorSurface surface;
    RandomSource random;
    ViewState view;
    AnimationState animation;
    Scene scene{surface, view, animation, random};

    SceneFixture()
    {
        surface.resize(QSize(800, 600));
        surface.DrawMode(XorSurface::XorPen);
        surface.DrawWidth(3);
        view = ViewState::atLoad(surface.ScaleWidth(), surface.ScaleHeight());
        view.PlutoPhase = view.Tilt * view.Pi / 2;
    }

    QImage redraw()
    {
        surface.Cls();
        scene.DrawScene();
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
        QCOMPARE(f.view.Pi, 3.1415926536);
        QVERIFY(f.view.Pi != M_PI);
        // Pluto at t = 0 feels the difference: cos(Pi * 2 + PlutoPhase) is
        // within 3e-11 of 0 with this Pi.
        QVERIFY(std::fabs(std::cos(f.view.Pi * 2 + f.view.PlutoPhase)) < 3e-11);
    }

    void planetsStandInARowAtTimeZero()
    {
        SceneFixture f;
        const auto &planets = planetTable();
        const double scale = f.view.ViewZoom * double(f.view.UnitLen);
        for (int i = Mercury; i <= Neptune; ++i) {
            const FigurePoint p = planetPosition(planets[i].R, planets[i].angle(0, f.view.Pi), f.view);
            QCOMPARE(p.x, float(planets[i].R * scale + double(f.view.CenterX)));
            QCOMPARE(p.y, f.view.CenterY);
        }
        const FigurePoint pluto = plutoPosition(planets[Pluto].angle(0, f.view.Pi), f.view);
        QCOMPARE(pluto.x, float(33 * scale + 1.05 * double(f.view.CenterX)));
        QVERIFY(std::fabs(pluto.y - f.view.CenterY) < 1e-3f);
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
        f.view.Tilt = tilt;
        f.view.PanX = panX;
        f.view.PanY = panY;
        const auto &planets = planetTable();
        for (double t = 0; t < 200; t += 0.37) {
            for (int i = Mercury; i <= Neptune; ++i) {
                const OrbitEllipse orbit = orbitEllipse(planets[i].R, f.view);
                const FigurePoint p = planetPosition(planets[i].R, planets[i].angle(t, f.view.Pi), f.view);
                const double u = (double(p.x) - orbit.x) / orbit.radius;
                const double v = (double(p.y) - orbit.y) / (double(orbit.radius) * orbit.aspect);
                // Single precision positions: a twip or so off on a far pan.
                const double slack = 2.0 / (double(orbit.radius) * orbit.aspect) + 1e-5;
                QVERIFY2(std::fabs(std::sqrt(u * u + v * v) - 1) < slack,
                         qPrintable(QStringLiteral("%1 at t=%2").arg(planets[i].name).arg(t)));

                // The animation's own evaluation lands on the same place.
                const FigurePoint step = planetPositionInStep(
                    planets[i].R, planets[i].angle(t, f.view.Pi), f.view.ViewZoom * double(f.view.UnitLen),
                    f.view.CenterX + f.view.PanX, double(f.view.CenterY) + f.view.PanY, f.view.Tilt);
                QVERIFY(std::fabs(step.x - p.x) <= 1.0f && std::fabs(step.y - p.y) <= 1.0f);
            }
        }
    }

    void plutoOrbitIsInclinedAndOffCentre()
    {
        SceneFixture f;
        f.view.PanX = -300;
        const double scale = f.view.ViewZoom * double(f.view.UnitLen);
        const double sunX = double(f.view.CenterX) + double(f.view.PanX);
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
        f.view.Tilt = 0.00999999999999969;
        f.view.PlutoPhase = f.view.Tilt * f.view.Pi / 2;
        const FigurePoint right = plutoPosition(0, f.view);
        const FigurePoint left = plutoPosition(f.view.Pi, f.view);
        QVERIFY(right.y > f.view.CenterY && left.y < f.view.CenterY);
        QVERIFY(std::fabs((double(right.y) - f.view.CenterY) / scale - 6.24) < 0.05);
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
            reference.Rnd();
        QCOMPARE(f.random.Rnd(), reference.Rnd());
    }

    void sceneLeavesThePenAsTheSnapshotExpects_data()
    {
        QTest::addColumn<int>("animating");
        QTest::addRow("idle") << kFalse;
        QTest::addRow("animating") << kTrue;
    }

    void sceneLeavesThePenAsTheSnapshotExpects()
    {
        QFETCH(int, animating);
        SceneFixture f;
        f.animation.Animating = animating;
        f.surface.DrawWidth(7);
        f.redraw();
        QCOMPARE(f.surface.DrawWidth(), 3);
        QCOMPARE(f.surface.FillStyle(), int(XorSurface::Transparent));
        QCOMPARE(f.surface.FillColor(), kSunColour);
        QCOMPARE(f.view.PlutoPhase, f.view.Tilt * f.view.Pi / 2);
    }

    void snapshotShowsOnlyWhenIdle()
    {
        SceneFixture f;
        // Earth at t = 0: a hollow ring of radius 50 twips around its place.
        const double earthX = (1.02 * f.view.ViewZoom * double(f.view.UnitLen) + double(f.view.CenterX)) / 15;
        const QPoint ringPixel(int(earthX + 50.0 / 15), int(double(f.view.CenterY) / 15));
        const QRgb earth = qRgb(40, 100, 160);

        f.animation.Animating = kTrue;
        QImage image = f.redraw();
        QVERIFY(image.pixel(ringPixel) != earth);

        f.animation.Animating = kFalse;
        f.animation.SavedTime = 0;
        f.animation.SimTime = 12.5;
        image = f.redraw();
        QCOMPARE(image.pixel(ringPixel), earth);
        QCOMPARE(f.animation.SimTime, 0.0);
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
        f.view.ViewZoom = zoom;
        f.animation.SavedTime = savedTime;
        const QImage withSnapshot = f.redraw();
        f.scene.DrawPlanets();
        QVERIFY(f.surface.image() != withSnapshot);
        QCOMPARE(f.surface.DrawWidth(), 3);
        f.scene.DrawPlanets();
        QCOMPARE(f.surface.image(), withSnapshot);
        QCOMPARE(f.animation.SimTime, savedTime);
    }
};

QTEST_GUILESS_MAIN(TestScene)
#include "tst_scene.moc"
