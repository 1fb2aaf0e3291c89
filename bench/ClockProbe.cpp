// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the simulated time back from a screenshot of the program taken while
// the planets stand still: Mars stands at angle t and Jupiter at t / 2.5 from
// the Sun, measured with y growing downward. Mars gives t up to whole turns,
// Jupiter tells the turns apart; together they repeat only every 10 pi.
//
// Usage: kestravo_clock_probe SCREENSHOT.png WALL_SECONDS
// The simulated time runs at most one unit per second, so of the times that
// fit both planets the largest one not above WALL_SECONDS (plus two steps) is
// printed, as "t <value>", followed by the details. That is unambiguous as
// long as the time ran at more than half its full rate and WALL_SECONDS is
// below 60.

#include "scene/Bodies.h"
#include "surface/Colour.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Centroid
{
    double x = 0;
    double y = 0;
    long pixels = 0;
};

QRgb opaque(Colour colour)
{
    return 0xff000000u | toPixel(colour);
}

// The centre of the pixels that show one of the colours. A figure drawn by
// XOR over an orbit shows the mix of both colours where they overlap, so
// callers pass that mix too.
std::optional<Centroid> centroidOf(const QImage &image, std::initializer_list<Colour> colours)
{
    Centroid c;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (Colour colour : colours) {
                if (line[x] == opaque(colour)) {
                    c.x += x + 0.5;
                    c.y += y + 0.5;
                    ++c.pixels;
                    break;
                }
            }
        }
    }
    if (c.pixels == 0)
        return std::nullopt;
    c.x /= double(c.pixels);
    c.y /= double(c.pixels);
    return c;
}

double angleAround(const Centroid &sun, const Centroid &body)
{
    const double a = std::atan2(body.y - sun.y, body.x - sun.x);
    return a < 0 ? a + kTwoPi : a;
}

// Distance between two angles on the circle.
double turnDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), kTwoPi);
    return std::min(d, kTwoPi - d);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png WALL_SECONDS\n", argv[0]);
        return 2;
    }
    const double wallSeconds = std::atof(argv[2]);
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }

    const auto &planets = planetTable();
    const auto sun = centroidOf(image, {kSunColour});
    const auto mars = centroidOf(image, {planets[Mars].colour, planets[Mars].colour ^ kOrbitColour});
    const auto jupiter = centroidOf(image, {planets[Jupiter].colour, planets[Jupiter].colour ^ kOrbitColour});
    if (!sun || !mars || !jupiter) {
        std::fprintf(stderr, "the Sun, Mars or Jupiter is not in the picture\n");
        return 1;
    }

    const double marsAngle = angleAround(*sun, *mars);       // t, whole turns unknown
    const double jupiterAngle = angleAround(*sun, *jupiter); // t / 2.5, whole turns unknown

    // Every t that fits Mars, up to the most the wall time allows; the
    // largest that Jupiter agrees with. Jupiter's place is known to a few
    // pixels, so it agrees within a small fraction of a radian.
    constexpr double kAgree = 0.05;
    constexpr double kTwoSteps = 0.1;
    std::optional<double> found;
    for (double t = marsAngle; t <= wallSeconds + kTwoSteps; t += kTwoPi) {
        if (turnDistance(t / 2.5, jupiterAngle) < kAgree)
            found = t;
    }
    if (!found) {
        std::fprintf(stderr, "Mars at %.5f and Jupiter at %.5f fit no time up to %.3f\n", marsAngle, jupiterAngle,
                     wallSeconds);
        return 1;
    }
    const double best = *found;
    const double jupiterMiss = turnDistance(best / 2.5, jupiterAngle);

    std::printf("t %.4f\n", best);
    std::printf("sun %.2f %.2f (%ld px)\n", sun->x, sun->y, sun->pixels);
    std::printf("mars %.2f %.2f (%ld px) angle %.5f\n", mars->x, mars->y, mars->pixels, marsAngle);
    std::printf("jupiter %.2f %.2f (%ld px) angle %.5f, off by %.5f rad at t\n", jupiter->x, jupiter->y,
                jupiter->pixels, jupiterAngle, jupiterMiss);
    return 0;
}
