// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "surface/Colour.h"

#include <array>

// The nine planets: orbit factor, angle at time t, colour, drawn circle radius
// (twips) and pen width (pixels). The order is the drawing order.
struct PlanetRow
{
    const char *name;
    double R;                             // orbit factor; unused for Pluto
    double (*angle)(double t, double pi); // radians at simulated time t
    Colour colour;
    float radius;
    int penWidth;
};

enum Planet { Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, PlanetCount };

inline const std::array<PlanetRow, PlanetCount> &planetTable()
{
    static const std::array<PlanetRow, PlanetCount> table{{
        {"Mercury", 0.31, [](double t, double) { return 4.3 * t; }, rgb(180, 137, 51), 30, 5},
        {"Venus", 0.72, [](double t, double) { return 3.1 * t; }, rgb(240, 170, 100), 50, 5},
        {"Earth", 1.02, [](double t, double) { return 2.4 * t; }, rgb(40, 100, 160), 50, 5},
        {"Mars", 1.63, [](double t, double) { return t; }, rgb(200, 160, 90), 40, 5},
        {"Jupiter", 5.61, [](double t, double) { return t / 2.5; }, rgb(236, 135, 24), 90, 10},
        {"Saturn", 9.14, [](double t, double) { return t / 4.5; }, rgb(254, 198, 75), 80, 10},
        {"Uranus", 19.95, [](double t, double) { return t / 5.3; }, rgb(135, 213, 233), 70, 10},
        {"Neptune", 29.95, [](double t, double) { return t / 6.7; }, rgb(0, 118, 250), 70, 10},
        {"Pluto", 0, [](double t, double pi) { return pi * 2 - t / 7.2; }, rgb(241, 53, 0), 60, 10},
    }};
    return table;
}

// The orbits in the order the scene draws them: Earth's before Venus's.
constexpr std::array<double, 8> kOrbitDrawOrder{0.31, 1.02, 0.72, 1.63, 5.61, 9.14, 19.95, 29.95};

constexpr Colour kSunColour = rgb(255, 0, 0);
constexpr Colour kOrbitColour = rgb(0, 255, 0);
constexpr Colour kBeltColour = rgb(100, 100, 100);
constexpr double kSunFactor = 0.11;
// The pen of the static scene, which every drawing leaves behind.
constexpr int kScenePenWidth = 3;
