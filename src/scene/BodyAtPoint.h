// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Placement.h"
#include "ViewState.h"

#include <optional>

// The Sun and the nine planets, in the order of the planet table after the Sun.
enum class Body { Sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto };

// Where the planets stand in the picture: at `time`, placed as the still
// picture places them, or with `step` as the animation step of that time does.
struct ShownPlanets
{
    double time = 0;
    std::optional<StepFrame> step;
};

// The body the picture shows at `point` (twips), if any: the Sun, drawn with
// the view as it is, and the planets where `planets` puts them (none when
// they are hidden). A body covers its drawn figure and half the pen's width
// around it, `twipsPerPixel` being the size of a pen pixel in twips. Where
// figures overlap, the body whose centre is nearest is the one named.
std::optional<Body> bodyAtPoint(FigurePoint point, double twipsPerPixel, const ViewState &view,
                                const std::optional<ShownPlanets> &planets);
