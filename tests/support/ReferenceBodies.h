// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bodies of the picture and the rules that place them, written out here
// once more, independently of the program's own tables, so that a test can
// tell a wrong number in the program from a right one.
//
// Lengths are twips (1440 to the logical inch) unless a name says pixels.
// Every position is worked out in double precision, left to right as
// written, and handed over in single precision, as the program must do it.

#include <QRgb>

#include <array>
#include <cmath>
#include <cstdlib>

namespace reference {

constexpr double kPi = 3.1415926536; // the program's Pi, not the full constant

constexpr QRgb kSunColour = qRgb(255, 0, 0);
constexpr QRgb kOrbitColour = qRgb(0, 255, 0);
constexpr QRgb kBeltColour = qRgb(100, 100, 100);
constexpr double kSunFactor = 0.11;
constexpr int kStaticPen = 3; // orbits, Sun, belt and Pluto's orbit

// The belt lies between these orbit factors.
constexpr double kBeltInner = 3;
constexpr double kBeltOuter = 4;

enum class Motion { Times, Divided, Pluto };

struct Body
{
    const char *name;
    double R;         // orbit factor; unused for Pluto
    Motion motion;
    double rate;      // a = rate * t, or t / rate
    QRgb colour;
    float radius;     // drawn circle, twips
    int pen;          // pixels
};

// The nine planets in drawing order.
inline constexpr std::array<Body, 9> kBodies{{
    {"Mercury", 0.31, Motion::Times, 4.3, qRgb(180, 137, 51), 30, 5},
    {"Venus", 0.72, Motion::Times, 3.1, qRgb(240, 170, 100), 50, 5},
    {"Earth", 1.02, Motion::Times, 2.4, qRgb(40, 100, 160), 50, 5},
    {"Mars", 1.63, Motion::Times, 1, qRgb(200, 160, 90), 40, 5},
    {"Jupiter", 5.61, Motion::Divided, 2.5, qRgb(236, 135, 24), 90, 10},
    {"Saturn", 9.14, Motion::Divided, 4.5, qRgb(254, 198, 75), 80, 10},
    {"Uranus", 19.95, Motion::Divided, 5.3, qRgb(135, 213, 233), 70, 10},
    {"Neptune", 29.95, Motion::Divided, 6.7, qRgb(0, 118, 250), 70, 10},
    {"Pluto", 0, Motion::Pluto, 7.2, qRgb(241, 53, 0), 60, 10},
}};

// A body's angle at simulated time t: the first three multiply, Mars takes t
// itself, the next four divide, and Pluto's angle runs backwards from Pi * 2.
inline double angleAt(const Body &body, double t)
{
    switch (body.motion) {
    case Motion::Times: return body.rate * t; // Mars: 1 * t is t
    case Motion::Divided: return t / body.rate;
    case Motion::Pluto: return kPi * 2 - t / body.rate;
    }
    return 0;
}

// The view values the rules read, in the precision the program keeps them.
struct View
{
    double zoom = 0.5;
    double tilt = 1;
    float centerX = 0;
    float centerY = 0;
    float unitLen = 0;
    float panX = 0;
    double panY = 0;

    // The view at load for a drawing area of the given size in pixels, at
    // 15 twips to the pixel: near view from above, centred, one orbit unit a
    // third of the height at zoom 1.
    static View atLoad(int widthPixels, int heightPixels)
    {
        View v;
        v.centerX = float(widthPixels * 15) / 2;
        v.centerY = float(heightPixels * 15) / 2;
        v.unitLen = float(heightPixels * 15) / 3;
        return v;
    }

    double plutoPhase() const { return tilt * kPi / 2; }

    // Pans by `steps` to the right (to the left if negative), one pan at a
    // time: each moves the picture by a sixth of the unit, in single precision.
    void panHorizontally(int steps)
    {
        for (int i = 0; i < std::abs(steps); ++i)
            panX = steps > 0 ? panX + unitLen / 6.0f : panX - unitLen / 6.0f;
    }
    // Down for steps > 0: each step added in double precision.
    void panVertically(int steps)
    {
        for (int i = 0; i < std::abs(steps); ++i)
            panY = steps > 0 ? panY + double(unitLen / 6.0f) : panY - double(unitLen / 6.0f);
    }
};

struct Point
{
    float x;
    float y;
};

// A circular planet with factor R at angle a, as the still picture places it.
inline Point planetAt(double R, double a, const View &v)
{
    const double x = R * v.zoom * double(v.unitLen) * std::cos(a) + double(v.centerX) + double(v.panX);
    const double y = v.tilt * R * v.zoom * double(v.unitLen) * std::sin(a) + double(v.centerY) + v.panY;
    return {float(x), float(y)};
}

// Pluto at angle theta: the Sun's x, pan included, stretched by 1.05; the
// vertical term a cosine shifted by the phase.
inline Point plutoAt(double theta, const View &v)
{
    const double x = 30 * double(v.unitLen) * v.zoom * 1.1 * std::cos(theta) + (double(v.centerX) + double(v.panX)) * 1.05;
    const double y = (v.tilt * 0.8 + 0.2) * 30 * double(v.unitLen) * v.zoom * std::cos(theta + v.plutoPhase())
                     + (double(v.centerY) + v.panY);
    return {float(x), float(y)};
}

// Where the still picture puts a body at time t.
inline Point bodyAt(const Body &body, double t, const View &v)
{
    const double a = angleAt(body, t);
    return body.motion == Motion::Pluto ? plutoAt(a, v) : planetAt(body.R, a, v);
}

// The Sun's centre in twips, in double precision.
inline double sunX(const View &v) { return double(v.centerX) + double(v.panX); }
inline double sunY(const View &v) { return double(v.centerY) + v.panY; }

} // namespace reference
