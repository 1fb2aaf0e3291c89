// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Bodies.h"
#include "ViewState.h"

// Where the bodies stand on the surface. Every formula is evaluated in double
// precision, left to right as written; the results are handed to the surface
// in single precision.

struct FigurePoint
{
    float x;
    float y;
};

// A placement before the hand-over: the double-precision values the rules give.
struct PlacementPoint
{
    double x;
    double y;

    FigurePoint toFigure() const { return {float(x), float(y)}; }
};

struct OrbitEllipse
{
    float x;
    float y;
    float radius; // horizontal half-axis
    float aspect; // vertical half-axis / horizontal
};

// The scale and the centre of the picture as an animation step freezes them
// after its first event pass, so that its erase pass lands on its draw pass.
struct StepFrame
{
    double radius = 0;  // zoom * unitLength
    float centerX = 0;  // centerX + panX, summed in single precision
    double centerY = 0; // centerY + panY, summed in double precision

    static StepFrame of(const ViewState &view)
    {
        return {view.zoom * double(view.unitLength), view.centerX + view.panX, double(view.centerY) + view.panY};
    }
};

// The orbit of a circular planet with factor R (also the Sun's shape).
OrbitEllipse orbitEllipse(double R, const ViewState &view);

// A circular planet with factor R at angle a, as the still picture places it:
// multiplied by the zoom and then by the unit length, the centre and the pan
// added one after the other.
FigurePoint planetPosition(double R, double a, const ViewState &view);
PlacementPoint planetPositionInDouble(double R, double a, const ViewState &view);
// The same rule as an animation step evaluates it, with the frozen scale and
// centre of the step. The two roundings differ in the last bits, which is why
// both are kept.
FigurePoint planetPositionInStep(double R, double a, const StepFrame &step, double tilt);
PlacementPoint planetPositionInStepInDouble(double R, double a, const StepFrame &step, double tilt);

// Pluto at angle theta: an inclined orbit whose centre lies 5 % of the Sun's
// x to the right of the Sun.
FigurePoint plutoPosition(double theta, const ViewState &view);
PlacementPoint plutoPositionInDouble(double theta, const ViewState &view);
// The same in an animation step: the centre from the step, the size from the view.
FigurePoint plutoPositionInStep(double theta, const StepFrame &step, const ViewState &view);
PlacementPoint plutoPositionInStepInDouble(double theta, const StepFrame &step, const ViewState &view);

// Where a planet of the table stands at time t in the still picture: Pluto
// by its own rule, the others on their orbits.
FigurePoint planetPlace(Planet planet, double t, const ViewState &view);
// The same as an animation step with the frame `step` places it.
FigurePoint planetPlaceInStep(Planet planet, double t, const StepFrame &step, const ViewState &view);

// A point of the belt: `horizontal` and `vertical` orbit factors (each
// between 3 and 4, drawn independently) at angle a, flattened by the tilt.
FigurePoint beltPoint(float horizontal, float vertical, double a, const ViewState &view);
PlacementPoint beltPointInDouble(float horizontal, float vertical, double a, const ViewState &view);

// The angles of Pluto's traced orbit: from 0 by repeated addition of 0.002
// while not above 6.2831854.
template<typename Visit>
double forEachTraceAngle(Visit &&visit)
{
    double angle = 0;
    for (; angle <= 6.2831854; angle = angle + 0.002)
        visit(angle);
    return angle;
}
