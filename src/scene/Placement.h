#pragma once

#include "app/ViewState.h"

// Where the bodies stand on the surface. Every formula is evaluated in double
// precision, left to right as written; the results are handed to the surface
// in single precision.

struct FigurePoint
{
    float x;
    float y;
};

struct OrbitEllipse
{
    float x;
    float y;
    float radius; // horizontal half-axis
    float aspect; // vertical half-axis / horizontal
};

// The orbit of a circular planet with factor R (also the Sun's shape).
OrbitEllipse orbitEllipse(double R, const ViewState &view);

// A circular planet with factor R at angle a.
FigurePoint planetPosition(double R, double a, const ViewState &view);

// Pluto at angle theta: an inclined orbit whose centre lies 5 % of the Sun's
// x to the right of the Sun.
FigurePoint plutoPosition(double theta, const ViewState &view);

// The same rules as an animation step evaluates them, with the scale and the
// centre frozen for the step (see AnimationState).
FigurePoint planetPositionInStep(double R, double a, double stepRadius, float stepCenterX,
                                 double stepCenterY, double tilt);
FigurePoint plutoPositionInStep(double theta, float stepCenterX, double stepCenterY, const ViewState &view);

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
