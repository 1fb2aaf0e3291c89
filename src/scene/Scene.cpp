#include "Scene.h"

#include "Bodies.h"
#include "Placement.h"
#include "animation/AnimationState.h"
#include "app/ViewState.h"
#include "surface/RandomSource.h"
#include "surface/XorSurface.h"

#include <cmath>

Scene::Scene(XorSurface &surface, ViewState &view, AnimationState &animation, RandomSource &random)
    : m_surface(surface)
    , m_view(view)
    , m_animation(animation)
    , m_random(random)
{
}

void Scene::DrawScene()
{
    m_surface.DrawWidth(3);
    for (double R : kOrbitDrawOrder) {
        const OrbitEllipse orbit = orbitEllipse(R, m_view);
        m_surface.Circle(orbit.x, orbit.y, orbit.radius, kOrbitColour, orbit.aspect);
    }

    m_surface.FillColor(kSunColour);
    m_surface.FillStyle(XorSurface::Solid);
    const OrbitEllipse sun = orbitEllipse(kSunFactor, m_view);
    m_surface.Circle(sun.x, sun.y, sun.radius, kSunColour, sun.aspect);
    m_surface.FillStyle(XorSurface::Transparent);

    DrawBelt();

    m_view.PlutoPhase = m_view.Tilt * m_view.Pi / 2;
    m_traceAngle = forEachTraceAngle([this](double theta) {
        const FigurePoint p = plutoPosition(theta, m_view);
        m_surface.PSet(p.x, p.y, kOrbitColour);
    });

    if (m_animation.Animating == kFalse)
        DrawPlanets();
}

void Scene::DrawBelt()
{
    const ViewState &v = m_view;
    for (int i = 0; i <= 100; ++i) {
        const float r1 = m_random.Rnd();
        const double a = double(r1) * 3.14 * 2;
        const float r2 = m_random.Rnd();
        const double b = double(r2) * 3.14 * 2;

        const float r3 = m_random.Rnd();
        const float r4 = m_random.Rnd();
        const float ax = 3 + r3;
        const float ay = 3 + r4;
        m_surface.PSet(float(double(ax) * v.ViewZoom * double(v.UnitLen) * std::cos(a) + double(v.CenterX) + double(v.PanX)),
                       float(double(ay) * v.ViewZoom * double(v.UnitLen) * v.Tilt * std::sin(a) + double(v.CenterY) + v.PanY),
                       kBeltColour);

        const float r5 = m_random.Rnd();
        const float r6 = m_random.Rnd();
        const float bx = 4 - r5;
        const float by = 4 - r6;
        m_surface.PSet(float(double(bx) * v.ViewZoom * double(v.UnitLen) * std::cos(b) + double(v.CenterX) + double(v.PanX)),
                       float(double(by) * v.ViewZoom * double(v.UnitLen) * v.Tilt * std::sin(b) + double(v.CenterY) + v.PanY),
                       kBeltColour);
    }
}

void Scene::DrawPlanets()
{
    m_animation.SimTime = m_animation.SavedTime;
    const double t = m_animation.SimTime;
    const auto &planets = planetTable();

    m_surface.DrawWidth(5);
    for (int i = Mercury; i <= Mars; ++i) {
        const FigurePoint p = planetPosition(planets[i].R, planets[i].angle(t, m_view.Pi), m_view);
        m_surface.Circle(p.x, p.y, planets[i].radius, planets[i].colour);
    }
    m_surface.DrawWidth(10);
    for (int i = Jupiter; i <= Neptune; ++i) {
        const FigurePoint p = planetPosition(planets[i].R, planets[i].angle(t, m_view.Pi), m_view);
        m_surface.Circle(p.x, p.y, planets[i].radius, planets[i].colour);
    }
    const FigurePoint pluto = plutoPosition(planets[Pluto].angle(t, m_view.Pi), m_view);
    m_surface.Circle(pluto.x, pluto.y, planets[Pluto].radius, planets[Pluto].colour);
    m_surface.DrawWidth(3);
}
