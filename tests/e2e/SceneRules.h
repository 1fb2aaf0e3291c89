// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <QRgb>
#include <QSizeF>

#include <array>
#include <cmath>

// Where the picture's rules put the Sun, the orbits and the planets, worked
// out independently of the program, in screen pixels.
namespace rules {

constexpr double kPi = 3.1415926536;
constexpr double kTwipsPerPixel = 15.0; // 1440 twips to the inch at 96 DPI

constexpr QRgb kBackground = 0xff000000u;
constexpr QRgb kSunColour = 0xffff0000u;   // RGB(255, 0, 0)
constexpr QRgb kOrbitColour = 0xff00ff00u; // RGB(0, 255, 0)
constexpr double kSunFactor = 0.11;
constexpr int kStaticPen = 3;

struct Planet
{
    const char *name;
    double R;                     // orbit factor
    double (*angle)(double t);    // radians at simulated time t
    QRgb colour;
    double radiusTwips;
    int pen;                      // pixels
};

// The eight planets on circular orbits; Pluto follows a rule of its own.
inline constexpr std::array<Planet, 8> kPlanets{{
    {"Mercury", 0.31, [](double t) { return 4.3 * t; }, qRgb(180, 137, 51), 30, 5},
    {"Venus", 0.72, [](double t) { return 3.1 * t; }, qRgb(240, 170, 100), 50, 5},
    {"Earth", 1.02, [](double t) { return 2.4 * t; }, qRgb(40, 100, 160), 50, 5},
    {"Mars", 1.63, [](double t) { return t; }, qRgb(200, 160, 90), 40, 5},
    {"Jupiter", 5.61, [](double t) { return t / 2.5; }, qRgb(236, 135, 24), 90, 10},
    {"Saturn", 9.14, [](double t) { return t / 4.5; }, qRgb(254, 198, 75), 80, 10},
    {"Uranus", 19.95, [](double t) { return t / 5.3; }, qRgb(135, 213, 233), 70, 10},
    {"Neptune", 29.95, [](double t) { return t / 6.7; }, qRgb(0, 118, 250), 70, 10},
}};
inline constexpr Planet kPluto{"Pluto", 0, [](double t) { return kPi * 2 - t / 7.2; }, qRgb(241, 53, 0), 60, 10};

// How far a planet's drawn circle reaches from its centre, pen included.
inline double reachPx(const Planet &planet)
{
    return planet.radiusTwips / kTwipsPerPixel + planet.pen / 2.0 + 1.0;
}

// The view state as the window sees it, with its drawing area on the screen.
struct View
{
    QPointF origin; // top-left corner of the drawing area on the screen
    QSizeF size;    // the drawing area, in pixels
    double zoom = 0.5;
    double tilt = 1.0;

    double unitLenTwips() const { return size.height() * kTwipsPerPixel / 3; }
    // Pixels that one orbit unit covers.
    double scale() const { return zoom * unitLenTwips() / kTwipsPerPixel; }
    QPointF sun() const { return origin + QPointF(size.width() / 2, size.height() / 2); }
    double sunRadius() const { return kSunFactor * scale(); }

    // A point of the orbit ellipse with factor R, and the planet on it at time t.
    QPointF orbitPoint(double R, double angle) const
    {
        return sun() + QPointF(R * scale() * std::cos(angle), tilt * R * scale() * std::sin(angle));
    }
    QPointF planet(const Planet &p, double t) const { return orbitPoint(p.R, p.angle(t)); }

    // Pluto's rule: the Sun's x from the left edge is stretched by 1.05, so its
    // orbit stands off to the right; the vertical term is a shifted cosine.
    QPointF plutoAt(double theta) const
    {
        const double phase = tilt * kPi / 2;
        const double x = 30 * scale() * 1.1 * std::cos(theta) + size.width() / 2 * 1.05;
        const double y = (tilt * 0.8 + 0.2) * 30 * scale() * std::cos(theta + phase) + size.height() / 2;
        return origin + QPointF(x, y);
    }
    QPointF pluto(double t) const { return plutoAt(kPluto.angle(t)); }
};

} // namespace rules
