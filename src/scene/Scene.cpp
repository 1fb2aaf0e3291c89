// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Scene.h"

Scene::Scene(DrawingSurface &surface)
    : m_surface(surface)
{
}

void Scene::setLoadView()
{
    // The whole view is replaced, including zoom, tilt, pan and plutoPhase.
    m_view = ViewState::atLoad(m_surface.widthTwips(), m_surface.heightTwips());
}

void Scene::fitViewToSurface()
{
    m_view.centerX = m_surface.widthTwips() / 2;
    m_view.centerY = m_surface.heightTwips() / 2;
    m_view.unitLength = m_surface.heightTwips() / 3;
}

void Scene::drawScene()
{
    // Drawn on a cleared surface: no planets stand there yet.
    m_snapshotShown = false;
    ++m_sceneDrawCount;
    m_surface.setPenWidth(kScenePenWidth);
    for (double R : kOrbitDrawOrder) {
        const OrbitEllipse orbit = orbitEllipse(R, m_view);
        m_surface.drawEllipse(orbit.x, orbit.y, orbit.radius, kOrbitColour, orbit.aspect);
    }

    // The Sun alone is filled. The fill style goes back to transparent afterwards so that later
    // ellipses stay outlines.
    m_surface.setFillColour(kSunColour);
    m_surface.setFillStyle(DrawingSurface::FillStyle::Solid);
    const OrbitEllipse sun = orbitEllipse(kSunFactor, m_view);
    m_surface.drawEllipse(sun.x, sun.y, sun.radius, kSunColour, sun.aspect);
    m_surface.setFillStyle(DrawingSurface::FillStyle::Transparent);

    // Each call draws a new belt and uses 606 values of the random source: six for each of 101
    // points.
    drawBelt();

    // This must be stored before the trace, because plutoPosition reads it. Animation steps later
    // reuse the same value.
    m_view.plutoPhase = m_view.tilt * m_view.pi / 2;
    // The first angle above 6.2831854 ends the trace and is kept.
    m_traceAngle = forEachTraceAngle([this](double theta) {
        const FigurePoint p = plutoPosition(theta, m_view);
        m_surface.drawDot(p.x, p.y, kOrbitColour);
    });

    // The snapshot flag was just reset to false, so this draw sets it to true.
    if (!m_motion.animating)
        drawSnapshot();
}

void Scene::drawBelt()
{
    for (int i = 0; i <= 100; ++i) {
        // Angles from 3.14, not pi: they cover 0 to 6.28.
        const double a = double(m_random.next()) * 3.14 * 2;
        const double b = double(m_random.next()) * 3.14 * 2;

        const float innerX = 3 + m_random.next();
        const float innerY = 3 + m_random.next();
        const FigurePoint inner = beltPoint(innerX, innerY, a, m_view);
        m_surface.drawDot(inner.x, inner.y, kBeltColour);

        const float outerX = 4 - m_random.next();
        const float outerY = 4 - m_random.next();
        const FigurePoint outer = beltPoint(outerX, outerY, b, m_view);
        m_surface.drawDot(outer.x, outer.y, kBeltColour);
    }
}

void Scene::drawSnapshot()
{
    // Drawing by XOR means a second draw at the same time erases the planets, so the flag tracks
    // odd and even draws.
    m_snapshotShown = !m_snapshotShown;
    m_motion.simTime = m_motion.savedTime;
    const double t = m_motion.simTime;
    drawPlanets([&](Planet planet) { return planetPlace(planet, t, m_view); });
    // drawPlanets leaves behind the pen of the last row, Pluto's 10, so the scene's pen is set
    // again.
    m_surface.setPenWidth(kScenePenWidth);
}
