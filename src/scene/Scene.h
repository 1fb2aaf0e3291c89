// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Bodies.h"
#include "MotionState.h"
#include "Placement.h"
#include "RandomSource.h"
#include "ViewState.h"
#include "surface/DrawingSurface.h"

// What is drawn: the static picture (orbits, Sun, belt, Pluto's orbit) and
// the nine planets, on the drawing surface, with the view and motion state
// they are drawn from. All figures go to the surface by XOR, so drawing the
// planets twice at the same places removes them again.
class Scene
{
public:
    explicit Scene(DrawingSurface &surface);

    ViewState &view() { return m_view; }
    const ViewState &view() const { return m_view; }
    MotionState &motion() { return m_motion; }
    const MotionState &motion() const { return m_motion; }
    DrawingSurface &surface() { return m_surface; }
    // The source of the belt's points: never seeded, so the series of belts
    // is the same at every run.
    RandomSource &randomSource() { return m_random; }

    // The view the picture loads with, for the surface's current size.
    void setLoadView();
    // The centre and the unit length for the surface's current size; zoom,
    // tilt and pan stay.
    void fitViewToSurface();

    // The one full redraw of the static picture; ends with the standing
    // planets when no animation runs. Callers clear the surface first.
    void drawScene();
    // How many times drawScene() has run: the costly part of every redraw.
    quint64 sceneDrawCount() const { return m_sceneDrawCount; }
    // The nine planets standing at savedTime; also sets simTime to it.
    // Drawn twice, they are gone.
    void drawSnapshot();
    // Whether the standing planets are in the picture: drawn an odd number
    // of times since the last full redraw.
    bool snapshotShown() const { return m_snapshotShown; }

    // The nine planets in drawing order, each with the pen width of its row,
    // at the place that place(planet) gives.
    template<typename Place>
    void drawPlanets(Place &&place)
    {
        for (int i = Mercury; i < PlanetCount; ++i) {
            const PlanetRow &row = planetTable()[std::size_t(i)];
            m_surface.setPenWidth(row.penWidth);
            const FigurePoint p = place(Planet(i));
            m_surface.drawCircle(p.x, p.y, row.radius, row.colour);
        }
    }

    // 101 times two grey points between the fourth and the fifth orbit, at
    // random places: a different belt at every call.
    void drawBelt();

private:

    DrawingSurface &m_surface;
    RandomSource m_random;
    ViewState m_view;
    MotionState m_motion;
    double m_traceAngle = 0;
    bool m_snapshotShown = false;
    quint64 m_sceneDrawCount = 0;
};
