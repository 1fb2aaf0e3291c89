// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BodyAtPoint.h"

#include "Bodies.h"

#include <cmath>

std::optional<Body> bodyAtPoint(FigurePoint point, double twipsPerPixel, const ViewState &view,
                                const std::optional<ShownPlanets> &planets)
{
    const double px = double(point.x);
    const double py = double(point.y);
    std::optional<Body> nearest;
    double nearestDistance = 0;
    auto consider = [&](Body body, double centreX, double centreY) {
        const double distance = std::hypot(px - centreX, py - centreY);
        if (!nearest || distance < nearestDistance) {
            nearest = body;
            nearestDistance = distance;
        }
    };

    // The Sun is a filled ellipse, flattened by the tilt, with the scene's pen
    // around it.
    const OrbitEllipse sun = orbitEllipse(kSunFactor, view);
    const double margin = kScenePenWidth * twipsPerPixel / 2;
    const double halfWidth = double(sun.radius) + margin;
    const double halfHeight = double(sun.radius) * double(sun.aspect) + margin;
    const double dx = (px - double(sun.x)) / halfWidth;
    const double dy = (py - double(sun.y)) / halfHeight;
    if (dx * dx + dy * dy <= 1)
        consider(Body::Sun, double(sun.x), double(sun.y));

    if (!planets)
        return nearest;
    for (int i = Mercury; i < PlanetCount; ++i) {
        const PlanetRow &row = planetTable()[std::size_t(i)];
        const FigurePoint centre = planets->step ? planetPlaceInStep(Planet(i), planets->time, *planets->step, view)
                                                 : planetPlace(Planet(i), planets->time, view);
        const double reach = double(row.radius) + row.penWidth * twipsPerPixel / 2;
        if (std::hypot(px - double(centre.x), py - double(centre.y)) <= reach)
            consider(Body(i + 1), double(centre.x), double(centre.y));
    }
    return nearest;
}
