// Reads the simulated time back from a screenshot of the program taken while
// the planets stand still: Mars stands at angle t and Jupiter at t / 2.5 from
// the Sun, measured with y growing downward. Mars gives t up to whole turns,
// Jupiter picks the turn; the two together tell t apart within 10 pi.
//
// Usage: kestravo_clock_probe SCREENSHOT.png [EXPECTED_TIME]
// Of the times that fit both planets, the one nearest EXPECTED_TIME (default
// 0) is printed, as "t <value>", followed by the details.

#include "scene/Bodies.h"
#include "surface/Rgb.h"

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
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png [EXPECTED_TIME]\n", argv[0]);
        return 2;
    }
    const double expected = argc > 2 ? std::atof(argv[2]) : 0.0;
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

    // Every t that fits Mars, within five turns of Mars (10 pi, where the two
    // planets' angles repeat together) either side of the expected time.
    double best = marsAngle;
    double bestScore = 1e300;
    const int firstTurn = std::max(0, int(std::floor((expected - 5 * kTwoPi) / kTwoPi)));
    for (int turn = firstTurn; turn <= firstTurn + 10; ++turn) {
        const double t = marsAngle + kTwoPi * turn;
        const double miss = turnDistance(t / 2.5, jupiterAngle);
        // Jupiter decides; the expected time only parts fits equal within its precision.
        const double score = miss + 1e-4 * std::fabs(t - expected);
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    }
    const double jupiterMiss = turnDistance(best / 2.5, jupiterAngle);

    std::printf("t %.4f\n", best);
    std::printf("sun %.2f %.2f (%ld px)\n", sun->x, sun->y, sun->pixels);
    std::printf("mars %.2f %.2f (%ld px) angle %.5f\n", mars->x, mars->y, mars->pixels, marsAngle);
    std::printf("jupiter %.2f %.2f (%ld px) angle %.5f, off by %.5f rad at t\n", jupiter->x, jupiter->y,
                jupiter->pixels, jupiterAngle, jupiterMiss);
    // Jupiter's place is known to a few pixels; a larger miss means a wrong figure was found.
    return jupiterMiss < 0.05 ? 0 : 1;
}
