// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BodyAtPoint.h"

#include "Bodies.h"

#include <algorithm>
#include <cmath>

// The reach given by kFingerReachPixels is converted to twips here: 16 pixels at 15 twips per
// pixel is 240 twips.
std::optional<BodyHit> bodyAtPoint(FigurePoint point, double twipsPerPixel, const ViewState &view,
                                   const std::optional<ShownPlanets> &planets)
{
    const double px = double(point.x);
    const double py = double(point.y);
    const double fingerReach = kFingerReachPixels * twipsPerPixel;
    std::optional<BodyHit> nearest;
    double nearestDistance = 0;
    // The hit whose centre is closest to the point is kept. The first hit is always taken. On
    // equal distances the earlier one stays, so the Sun wins over a planet and a lower planet over
    // a higher one.
    auto consider = [&](const BodyHit &hit, double distance) {
        if (!nearest || distance < nearestDistance) {
            nearest = hit;
            nearestDistance = distance;
        }
    };

    // The Sun is a filled ellipse, flattened by the tilt, with the scene's pen
    // around it: the pen's margin is as wide in every direction.
    const OrbitEllipse sun = orbitEllipse(kSunFactor, view);
    const double margin = kScenePenWidth * twipsPerPixel / 2;
    const double halfWidth = double(sun.radius) + margin;
    const double halfHeight = double(sun.radius) * double(sun.aspect) + margin;
    // The point is scaled into the padded ellipse's unit circle. For example, a radius of 100,
    // aspect 0.5 and margin 22.5 give half-axes of 122.5 and 72.5.
    const double dx = (px - double(sun.x)) / halfWidth;
    const double dy = (py - double(sun.y)) / halfHeight;
    const double fromSun = std::hypot(px - double(sun.x), py - double(sun.y));
    if (dx * dx + dy * dy <= 1 || fromSun <= fingerReach) {
        // The Sun's box is at least the finger reach in each direction, even when the Sun is drawn
        // smaller.
        consider({Body::Sun, {sun.x, sun.y}, std::max(halfWidth, fingerReach), std::max(halfHeight, fingerReach)},
                 fromSun);
    }

    if (!planets)
        return nearest;
    for (int i = Mercury; i < PlanetCount; ++i) {
        const PlanetRow &row = planetTable()[std::size_t(i)];
        // The same placement rule as the picture that is shown is used, so a body in the middle of
        // an animation step is found where it was drawn.
        const FigurePoint centre = planets->step ? planetPlaceInStep(Planet(i), planets->time, *planets->step, view)
                                                 : planetPlace(Planet(i), planets->time, view);
        // Mercury, with radius 30 and pen 5 at 15 twips per pixel, reaches 30 + 37.5 = 67.5, so
        // the finger reach of 240 applies instead.
        const double reach = std::max(double(row.radius) + row.penWidth * twipsPerPixel / 2, fingerReach);
        const double distance = std::hypot(px - double(centre.x), py - double(centre.y));
        if (distance <= reach)
            consider({Body(i + 1), centre, reach, reach}, distance);
    }
    return nearest;
}
