// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Placement.h"

#include <cmath>

OrbitEllipse orbitEllipse(double R, const ViewState &view)
{
    // Both centre sums are carried out in double before the narrowing. For R 1.02, zoom 0.5 and
    // unitLength 3000, the radius is 1530.
    return {float(double(view.centerX) + double(view.panX)), float(double(view.centerY) + view.panY),
            float(R * view.zoom * double(view.unitLength)), float(view.tilt)};
}

PlacementPoint planetPositionInDouble(double R, double a, const ViewState &view)
{
    // At a = 0 the planet lies 1530 twips right of the panned centre for the numbers above, and y
    // is the centre itself.
    const double x = R * view.zoom * double(view.unitLength) * std::cos(a) + double(view.centerX) + double(view.panX);
    const double y = view.tilt * R * view.zoom * double(view.unitLength) * std::sin(a) + double(view.centerY) + view.panY;
    return {x, y};
}

PlacementPoint planetPositionInStepInDouble(double R, double a, const StepFrame &step, double tilt)
{
    // The step's radius already holds zoom * unitLength, so R multiplies that product. This rounds
    // differently from R * zoom * unitLength in the still picture.
    const double x = (R * step.radius) * std::cos(a) + double(step.centerX);
    const double y = ((tilt * R) * step.radius) * std::sin(a) + step.centerY;
    return {x, y};
}

PlacementPoint plutoPositionInDouble(double theta, const ViewState &view)
{
    // The horizontal half-axis is 33 units, 30 times 1.1, at the current zoom. The centre is the
    // panned centre times 1.05.
    const double x = 30 * double(view.unitLength) * view.zoom * 1.1 * std::cos(theta)
                     + (double(view.centerX) + double(view.panX)) * 1.05;
    // The vertical size is tilt * 0.8 + 0.2 of 30 units, so at tilt 0 it keeps a fifth of its
    // height. The phase comes from plutoPhase as the last scene redraw stored it. At tilt 1 the
    // phase is pi/2 and the term is -sin(theta), which gives a plain ellipse.
    const double y = (view.tilt * 0.8 + 0.2) * 30 * double(view.unitLength) * view.zoom
                         * std::cos(theta + view.plutoPhase)
                     + (double(view.centerY) + view.panY);
    return {x, y};
}

PlacementPoint plutoPositionInStepInDouble(double theta, const StepFrame &step, const ViewState &view)
{
    // The centre comes from the step's frozen single-precision sum, while tilt, zoom and unit
    // length are read from the current view.
    const double x = 30 * double(view.unitLength) * view.zoom * 1.1 * std::cos(theta) + 1.05 * double(step.centerX);
    const double y = (view.tilt * 0.8 + 0.2) * 30 * double(view.unitLength) * view.zoom
                         * std::cos(theta + view.plutoPhase)
                     + step.centerY;
    return {x, y};
}

PlacementPoint beltPointInDouble(float horizontal, float vertical, double a, const ViewState &view)
{
    // The separate horizontal and vertical factors scatter the points across a ring instead of
    // placing them on one ellipse.
    const double x = double(horizontal) * view.zoom * double(view.unitLength) * std::cos(a) + double(view.centerX)
                     + double(view.panX);
    const double y = double(vertical) * view.zoom * double(view.unitLength) * view.tilt * std::sin(a)
                     + double(view.centerY) + view.panY;
    return {x, y};
}

FigurePoint planetPosition(double R, double a, const ViewState &view)
{
    return planetPositionInDouble(R, a, view).toFigure();
}

FigurePoint planetPositionInStep(double R, double a, const StepFrame &step, double tilt)
{
    return planetPositionInStepInDouble(R, a, step, tilt).toFigure();
}

FigurePoint plutoPosition(double theta, const ViewState &view)
{
    return plutoPositionInDouble(theta, view).toFigure();
}

FigurePoint plutoPositionInStep(double theta, const StepFrame &step, const ViewState &view)
{
    return plutoPositionInStepInDouble(theta, step, view).toFigure();
}

FigurePoint beltPoint(float horizontal, float vertical, double a, const ViewState &view)
{
    return beltPointInDouble(horizontal, vertical, a, view).toFigure();
}

FigurePoint planetPlace(Planet planet, double t, const ViewState &view)
{
    const PlanetRow &row = planetTable()[std::size_t(planet)];
    const double angle = row.angle(t, view.pi);
    // Pluto's row has no usable R. Its angle, counting down from view.pi * 2, becomes theta.
    return planet == Pluto ? plutoPosition(angle, view) : planetPosition(row.R, angle, view);
}

FigurePoint planetPlaceInStep(Planet planet, double t, const StepFrame &step, const ViewState &view)
{
    const PlanetRow &row = planetTable()[std::size_t(planet)];
    const double angle = row.angle(t, view.pi);
    // Tilt is taken from the view and is not frozen in the step.
    return planet == Pluto ? plutoPositionInStep(angle, step, view)
                           : planetPositionInStep(row.R, angle, step, view.tilt);
}
