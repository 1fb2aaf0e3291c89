#include "Placement.h"

#include <cmath>

OrbitEllipse orbitEllipse(double R, const ViewState &view)
{
    return {float(double(view.CenterX) + double(view.PanX)), float(double(view.CenterY) + view.PanY),
            float(R * view.ViewZoom * double(view.UnitLen)), float(view.Tilt)};
}

FigurePoint planetPosition(double R, double a, const ViewState &view)
{
    const double x = R * view.ViewZoom * double(view.UnitLen) * std::cos(a) + double(view.CenterX) + double(view.PanX);
    const double y = view.Tilt * R * view.ViewZoom * double(view.UnitLen) * std::sin(a) + double(view.CenterY) + view.PanY;
    return {float(x), float(y)};
}

FigurePoint plutoPosition(double theta, const ViewState &view)
{
    const double x = 30 * double(view.UnitLen) * view.ViewZoom * 1.1 * std::cos(theta)
                     + (double(view.CenterX) + double(view.PanX)) * 1.05;
    const double y = (view.Tilt * 0.8 + 0.2) * 30 * double(view.UnitLen) * view.ViewZoom
                         * std::cos(theta + view.PlutoPhase)
                     + (double(view.CenterY) + view.PanY);
    return {float(x), float(y)};
}

FigurePoint planetPositionInStep(double R, double a, double stepRadius, float stepCenterX, double stepCenterY,
                                 double tilt)
{
    const double x = (R * stepRadius) * std::cos(a) + double(stepCenterX);
    const double y = ((tilt * R) * stepRadius) * std::sin(a) + stepCenterY;
    return {float(x), float(y)};
}

FigurePoint plutoPositionInStep(double theta, float stepCenterX, double stepCenterY, const ViewState &view)
{
    const double x = 30 * double(view.UnitLen) * view.ViewZoom * 1.1 * std::cos(theta) + 1.05 * double(stepCenterX);
    const double y = (view.Tilt * 0.8 + 0.2) * 30 * double(view.UnitLen) * view.ViewZoom
                         * std::cos(theta + view.PlutoPhase)
                     + stepCenterY;
    return {float(x), float(y)};
}
