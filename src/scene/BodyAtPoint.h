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

// However small a body is drawn, it is named within this many pixels of its
// centre: a fingertip on a classroom board, or an unsteady hand on a mouse,
// still hits Mercury.
constexpr double kFingerReachPixels = 16;

// A body under a point, with its centre and how far it reaches from there
// horizontally and vertically (twips): the box around everything that names it.
struct BodyHit
{
    Body body;
    FigurePoint centre;
    double halfWidth;
    double halfHeight;
};

// The body the picture shows at `point` (twips), if any: the Sun, drawn with
// the view as it is, and the planets where `planets` puts them (none when
// they are hidden). A body covers its drawn figure and half the pen's width
// around it, `twipsPerPixel` being the size of a pen pixel in twips, and
// everything within kFingerReachPixels of its centre. Where these reaches
// overlap, the body whose centre is nearest is the one named.
std::optional<BodyHit> bodyAtPoint(FigurePoint point, double twipsPerPixel, const ViewState &view,
                                   const std::optional<ShownPlanets> &planets);
