// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The retained XOR surface: exact XOR for every figure, twips, colours and
// the random source.

#include "scene/RandomSource.h"
#include "surface/DeferredPicture.h"
#include "surface/DrawingSurface.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {

// The surface's drawing calls, in one place.
namespace canvas {

void setup(DrawingSurface &surface, QSize logicalSize, qreal scale, bool xorPen)
{
    surface.resize(logicalSize, scale);
    surface.setPenMode(xorPen ? DrawingSurface::PenMode::Xor : DrawingSurface::PenMode::Copy);
}

void setPen(DrawingSurface &surface, int pixels) { surface.setPenWidth(pixels); }

void ring(DrawingSurface &surface, float x, float y, float radius, Colour colour, float aspect = 1.0f)
{
    surface.drawEllipse(x, y, radius, colour, aspect);
}

void filledEllipse(DrawingSurface &surface, float x, float y, float radius, Colour colour, float aspect = 1.0f)
{
    surface.setFillColour(colour);
    surface.setFillStyle(DrawingSurface::FillStyle::Solid);
    surface.drawEllipse(x, y, radius, colour, aspect);
    surface.setFillStyle(DrawingSurface::FillStyle::Transparent);
}

void dot(DrawingSurface &surface, float x, float y, Colour colour) { surface.drawDot(x, y, colour); }

} // namespace canvas

// A figure of the tests below; lengths in twips.
struct Figure
{
    enum Kind { Dot, Ring, Filled } kind;
    float x, y, radius;
    int pen; // logical pixels
};

void draw(DrawingSurface &surface, const Figure &figure, Colour colour)
{
    canvas::setPen(surface, figure.pen);
    switch (figure.kind) {
    case Figure::Dot: canvas::dot(surface, figure.x, figure.y, colour); break;
    case Figure::Ring: canvas::ring(surface, figure.x, figure.y, figure.radius, colour); break;
    case Figure::Filled: canvas::filledEllipse(surface, figure.x, figure.y, figure.radius, colour); break;
    }
}

QString describe(const QImage &image, QPoint at)
{
    return QStringLiteral("pixel (%1, %2) is %3").arg(at.x()).arg(at.y()).arg(image.pixel(at) & 0xffffffu, 6, 16,
                                                                               QLatin1Char('0'));
}

// The first pixel at which two images differ, described; empty if none.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if ((actual.pixel(x, y) & 0xffffffu) != (expected.pixel(x, y) & 0xffffffu))
                return describe(actual, QPoint(x, y))
                       + QStringLiteral(", expected %1").arg(expected.pixel(x, y) & 0xffffffu, 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// The small figures of the scene, each alone on a band's edge (see
// smallFiguresOnBandEdgesAreWhole), and the rows each reaches around its
// centre row c. A dot of a pen 3 across covers c-1 to c+1; four of Pluto's
// trace points, a pixel apart down and across, c-1 to c+4. Earth, a ring
// of 50 twips (3 1/3 pixels) around the centre of row c with a pen 5
// across: its thin curve crosses rows c-3 to c+3, widened by two each way,
// c-5 to c+5. Pluto, a ring of 60 twips (4 pixels) with a pen 10 across,
// is centred on the top edge of row c (an even pen is centred on a pixel's
// corner); its curve, half a pixel lower on the pen's grid, crosses rows
// c-4 to c+4, widened by five up and four down: c-9 to c+8.
struct SmallFigure
{
    const char *name;
    int pen;
    float radius; // twips; 0 for dots
    int dots;
    Colour colour;
    int above, below; // rows reached above and below the centre row
};
constexpr SmallFigure kSmallFigures[] = {
    {"belt dot", 3, 0, 1, rgb(100, 100, 100), 1, 1},
    {"Pluto's trace", 3, 0, 4, rgb(0, 255, 0), 1, 4},
    {"Earth", 5, 50, 0, rgb(40, 100, 160), 5, 5},
    {"Pluto", 10, 60, 0, rgb(241, 53, 0), 9, 8},
};

} // namespace

class TestSurface : public QObject
{
    Q_OBJECT

private:
    // A surface full of varied pixels, so that a wrong XOR cannot hide behind black.
    static void fillWithNoise(DrawingSurface &surface)
    {
        QImage &image = const_cast<QImage &>(surface.image());
        std::mt19937 noise(7);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = 0xff000000u | (noise() & 0xffffffu);
        }
    }

private slots:
    void drawingTwiceRestoresEveryPixel_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("radius");
        QTest::addColumn<float>("aspect");

        // 200 x 150 pixels: 3000 x 2250 twips.
        const struct { const char *where; float x, y, r; } places[] = {
            {"inside", 1500, 1100, 600},
            {"across the left edge", 40, 1100, 700},
            {"across a corner", 2990, 10, 900},
            {"wholly outside", -5000, -5000, 300},
            {"larger than the surface", 1500, 1100, 40000},
            {"huge, edge through the surface", 1500 + 1.5e6f, 1100, 1.5e6f},
            {"far away", 1e9f, -1e9f, 1e8f},
            {"tiny", 1500, 1100, 3},
        };
        for (int width : {1, 3, 5, 10}) {
            for (const auto &place : places) {
                for (const char *figure : {"hollow", "filled"}) {
                    for (float aspect : {1.0f, 0.5f, 0.0099f}) {
                        QTest::addRow("%s %s w%d aspect %g", figure, place.where, width, double(aspect))
                            << QString::fromLatin1(figure) << width << place.x << place.y << place.r << aspect;
                    }
                }
                QTest::addRow("dot %s w%d", place.where, width)
                    << QStringLiteral("dot") << width << place.x << place.y << 0.0f << 1.0f;
            }
        }
    }

    void drawingTwiceRestoresEveryPixel()
    {
        QFETCH(QString, figure);
        QFETCH(int, width);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(float, radius);
        QFETCH(float, aspect);

        DrawingSurface surface;
        surface.resize(QSize(200, 150));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(width);
        surface.setFillColour(rgb(255, 0, 0));
        surface.setFillStyle(figure == QLatin1String("filled") ? DrawingSurface::FillStyle::Solid : DrawingSurface::FillStyle::Transparent);
        fillWithNoise(surface);
        const QImage before = surface.image().copy();

        auto draw = [&] {
            if (figure == QLatin1String("dot"))
                surface.drawDot(x, y, rgb(100, 100, 100));
            else
                surface.drawEllipse(x, y, radius, rgb(0, 255, 0), aspect);
        };
        draw();
        const bool changedSomething = surface.image() != before;
        draw();
        QCOMPARE(surface.image(), before);
        // Figures that reach the surface must show once drawn.
        if (QByteArray(QTest::currentDataTag()).contains("inside"))
            QVERIFY(changedSomething);
    }

    void filledEllipseIsOneFigureWithoutDarkRing()
    {
        // Outline and fill of the same colour XORed separately would cancel
        // where they overlap and leave a black ring inside the Sun.
        DrawingSurface surface;
        surface.resize(QSize(100, 100));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setFillColour(rgb(255, 0, 0));
        surface.setFillStyle(DrawingSurface::FillStyle::Solid);
        for (int width : {3, 5, 10}) {
            surface.clear();
            surface.setPenWidth(width);
            surface.drawEllipse(750, 750, 450, rgb(255, 0, 0), 0.7f);
            const QImage &image = surface.image();
            const QRgb red = qRgb(255, 0, 0);
            QCOMPARE(image.pixel(50, 50), red);
            // Along each axis from the centre: red without a gap, then background.
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                QPoint p(50, 50);
                while (image.pixel(p) == red)
                    p += step;
                for (; image.rect().contains(p); p += step)
                    QCOMPARE(image.pixel(p), qRgb(0, 0, 0));
            }
        }
    }

    void outlineHasThePenWidth_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {1, 3, 5, 10})
            QTest::addRow("w%d", width) << width;
    }

    void outlineHasThePenWidth()
    {
        QFETCH(int, width);
        DrawingSurface surface;
        surface.resize(QSize(200, 200));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(width);
        surface.drawCircle(1500, 1500, 1200, rgb(0, 255, 0)); // radius 80 px
        // Count the green pixels on the rows and columns through the centre.
        const QImage &image = surface.image();
        auto run = [&](QPoint from, QPoint step) {
            int count = 0;
            for (QPoint p = from; image.rect().contains(p); p += step)
                count += image.pixel(p) == qRgb(0, 255, 0);
            return count;
        };
        QCOMPARE(run(QPoint(100, 100), QPoint(1, 0)), width);
        QCOMPARE(run(QPoint(100, 100), QPoint(-1, 0)), width);
        QCOMPARE(run(QPoint(100, 100), QPoint(0, 1)), width);
        QCOMPARE(run(QPoint(100, 100), QPoint(0, -1)), width);
    }

    void flatOutlineHasNoGaps()
    {
        // The flattest tilt squeezes an orbit to almost a line; it must still
        // be drawn from end to end without holes.
        DrawingSurface surface;
        surface.resize(QSize(400, 100));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(3);
        surface.drawEllipse(3000, 750, 2700, rgb(0, 255, 0), 0.0099f); // 180 px across each way
        const QImage &image = surface.image();
        for (int x = 200 - 180 + 1; x <= 200 + 180 - 1; ++x) {
            bool green = false;
            for (int y = 0; y < image.height(); ++y)
                green = green || image.pixel(x, y) == qRgb(0, 255, 0);
            QVERIFY2(green, qPrintable(QStringLiteral("column %1 has no outline").arg(x)));
        }
    }

    void dotIsCentredAndPenSized()
    {
        DrawingSurface surface;
        surface.resize(QSize(20, 20));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(3);
        surface.drawDot(10 * 15 + 7.5f, 10 * 15 + 7.5f, rgb(100, 100, 100)); // centre of pixel (10, 10)
        const QImage &image = surface.image();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inside = qAbs(x - 10) <= 1 && qAbs(y - 10) <= 1;
                QCOMPARE(image.pixel(x, y), inside ? qRgb(100, 100, 100) : qRgb(0, 0, 0));
            }
        }
    }

    void colourHasRedInTheLowestByte()
    {
        QCOMPARE(rgb(1, 2, 3), Colour(0x030201));
        DrawingSurface surface;
        surface.resize(QSize(10, 10));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.drawDot(75, 75, rgb(240, 170, 100));
        QCOMPARE(surface.image().pixel(5, 5), qRgb(240, 170, 100));
    }

    void scaleIsInTwips()
    {
        DrawingSurface surface;
        surface.resize(QSize(750, 539));
        QCOMPARE(surface.widthTwips(), 11250.0f);
        QCOMPARE(surface.heightTwips(), 8085.0f);
        surface.resize(QSize(100, 50), 1.0, 120.0);
        QCOMPARE(surface.widthTwips(), 1200.0f);
        surface.resize(QSize(100, 50), 2.0, 96.0);
        QCOMPARE(surface.image().size(), QSize(200, 100));
        QCOMPARE(surface.widthTwips(), 1500.0f);
    }

    // The picture is shown at the ratio its image carries, and the window
    // asks it whether a screen change brought another scale: the ratio
    // follows every resize, also one that keeps the number of device pixels.
    void ratioFollowsEveryResize_data()
    {
        QTest::addColumn<QSize>("fromSize");
        QTest::addColumn<qreal>("fromRatio");
        QTest::addColumn<QSize>("toSize");
        QTest::addColumn<qreal>("toRatio");
        QTest::addColumn<QSize>("devicePixels");
        QTest::addColumn<bool>("sameDevicePixels");
        QTest::addColumn<double>("twipsPerDevicePixel");
        QTest::newRow("laptop at 1.5 to a window as large on a projector at 1")
            << QSize(1000, 600) << 1.5 << QSize(1500, 900) << 1.0 << QSize(1500, 900) << true << 15.0;
        QTest::newRow("scale 1 to 2, half the window units")
            << QSize(400, 300) << 1.0 << QSize(200, 150) << 2.0 << QSize(400, 300) << true << 7.5;
        QTest::newRow("scale 2 to 1.25") << QSize(250, 100) << 2.0 << QSize(400, 160) << 1.25 << QSize(500, 200)
                                         << true << 12.0;
        QTest::newRow("size and scale kept") << QSize(300, 200) << 1.5 << QSize(300, 200) << 1.5 << QSize(450, 300)
                                             << true << 10.0;
        QTest::newRow("other device pixels") << QSize(100, 50) << 1.0 << QSize(100, 50) << 2.0 << QSize(200, 100)
                                             << false << 7.5;
    }

    void ratioFollowsEveryResize()
    {
        QFETCH(QSize, fromSize);
        QFETCH(qreal, fromRatio);
        QFETCH(QSize, toSize);
        QFETCH(qreal, toRatio);
        QFETCH(QSize, devicePixels);
        QFETCH(bool, sameDevicePixels);
        QFETCH(double, twipsPerDevicePixel);

        DrawingSurface surface;
        surface.resize(fromSize, fromRatio);
        QCOMPARE(surface.devicePixelRatio(), fromRatio);
        const uchar *pixelsBefore = surface.image().constBits();
        surface.takeChangedRegion();
        const quint64 clearsBefore = surface.clearCount();

        surface.resize(toSize, toRatio);
        QCOMPARE(surface.devicePixelRatio(), toRatio);
        QCOMPARE(surface.image().devicePixelRatio(), toRatio);
        QCOMPARE(surface.image().size(), devicePixels);
        // Shown at the window's size: no larger or smaller by the old ratio.
        QCOMPARE(surface.image().deviceIndependentSize(), QSizeF(toSize));
        QCOMPARE(surface.twipsPerDevicePixel(), twipsPerDevicePixel);
        QCOMPARE(surface.twipsPerLogicalPixel(), 15.0);
        // Cleared once, as every resize, and the whole area to be shown again.
        QCOMPARE(surface.clearCount(), clearsBefore + 1);
        QCOMPARE(surface.takeChangedRegion(), QRegion(QRect(QPoint(0, 0), toSize)));
        // As many device pixels: the same pixels, neither a new image nor a copy.
        QCOMPARE(surface.image().constBits() == pixelsBefore, sameDevicePixels);

        // A picture handed out before keeps its own ratio and pixels.
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.drawDot(75, 75, rgb(100, 100, 100));
        const QImage handedOut = surface.image();
        const QImage asHandedOut = handedOut.copy();
        surface.resize(fromSize, fromRatio);
        QCOMPARE(surface.image().devicePixelRatio(), fromRatio);
        QCOMPARE(handedOut.devicePixelRatio(), toRatio);
        QCOMPARE(handedOut, asHandedOut);
    }

    void clearTakesTheBackgroundColour()
    {
        DrawingSurface surface;
        surface.resize(QSize(8, 8));
        surface.setBackgroundColour(rgb(10, 20, 30));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.drawDot(60, 60, rgb(255, 255, 255));
        surface.clear();
        QCOMPARE(surface.image().pixel(4, 4), qRgb(10, 20, 30));
        QCOMPARE(surface.image().pixel(0, 7), qRgb(10, 20, 30));
    }

    void emptySurfaceDrawsNothing()
    {
        DrawingSurface surface;
        surface.resize(QSize(300, 0));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(10);
        surface.drawCircle(100, 0, 1e6f, rgb(0, 255, 0));
        surface.drawDot(0, 0, rgb(0, 255, 0));
        surface.clear();
        QVERIFY(surface.image().isNull());
        QCOMPARE(surface.heightTwips(), 0.0f);
    }

    void reportsOnlyWhatChanged()
    {
        DrawingSurface surface;
        surface.resize(QSize(400, 300));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        int notices = 0;
        surface.setChangeListener([&] { ++notices; });
        QCOMPARE(surface.takeChangedRegion(), QRegion(0, 0, 400, 300)); // the resize cleared it

        surface.setPenWidth(10);
        surface.drawCircle(3000, 2250, 60, rgb(0, 118, 250)); // a planet at (200, 150)
        surface.drawCircle(600, 600, 60, rgb(0, 118, 250));
        QCOMPARE(notices, 1);
        const QRegion changed = surface.takeChangedRegion();
        QVERIFY(changed.contains(QPoint(200, 150 - 8)));
        QVERIFY(changed.contains(QPoint(40, 40)));
        QVERIFY(!changed.contains(QPoint(120, 100)));
        QVERIFY(changed.boundingRect().width() < 200);
        QVERIFY(surface.takeChangedRegion().isEmpty());
    }

    // A planet-sized ring drawn once by XOR on an empty picture covers
    // exactly the pixels of the same ring drawn in copy mode: a pixel that
    // the figure touched twice would show as a hole in the XOR picture.
    void smallRingsHaveNoHoles_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("pen");
        QTest::addColumn<float>("radius");
        for (qreal scale : {1.0, 2.0}) {
            for (int pen : {3, 5, 10}) {
                for (float radius : {3.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 150.0f}) {
                    QTest::addRow("scale %g pen %d radius %g", scale, pen, double(radius))
                        << scale << pen << radius;
                }
            }
        }
    }

    void smallRingsHaveNoHoles()
    {
        QFETCH(qreal, scale);
        QFETCH(int, pen);
        QFETCH(float, radius);
        const QSize area(30, 30); // 450 x 450 twips
        DrawingSurface xorSurface, copySurface;
        canvas::setup(xorSurface, area, scale, true);
        canvas::setup(copySurface, area, scale, false);
        const Colour colour = rgb(254, 198, 75);
        // Centres at many sub-pixel places: 9 x 9 steps across one device pixel.
        const float devicePixel = float(15.0 / scale);
        for (int i = 0; i < 9; ++i) {
            for (int j = 0; j < 9; ++j) {
                const Figure ring{Figure::Ring, 225 + devicePixel * float(i) / 9, 225 + devicePixel * float(j) / 8.5f,
                                  radius, pen};
                xorSurface.clear();
                copySurface.clear();
                draw(xorSurface, ring, colour);
                draw(copySurface, ring, colour);
                const QString difference = firstDifference(xorSurface.image(), copySurface.image());
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("centre (%1, %2) twips: %3")
                                                              .arg(double(ring.x), 0, 'g', 9)
                                                              .arg(double(ring.y), 0, 'g', 9)
                                                              .arg(difference)));
            }
        }
    }

    // A figure is centred on its place: drawn with a pen an even number of
    // device pixels across at a centre on a pixel boundary, or with an odd
    // one at the centre of a pixel, it covers as many columns and rows on
    // each side of the centre. The picture is its own mirror image.
    void pensAreCentred_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("radius");
        QTest::addColumn<int>("pen");
        for (qreal scale : {1.0, 2.0}) {
            for (int pen : {1, 2, 3, 5, 10})
                QTest::addRow("dot, pen %d, scale %g", pen, scale) << scale << int(Figure::Dot) << 0.0f << pen;
            for (float radius : {30.0f, 60.0f, 90.0f, 1200.0f}) {
                for (int pen : {1, 2, 3, 5, 10}) {
                    QTest::addRow("ring %g, pen %d, scale %g", double(radius), pen, scale)
                        << scale << int(Figure::Ring) << radius << pen;
                }
            }
            // The Sun of the near view on a small drawing area, and a large one.
            for (float radius : {165.0f, 1210.0f}) {
                QTest::addRow("Sun %g, scale %g", double(radius), scale)
                    << scale << int(Figure::Filled) << radius << 3;
            }
        }
    }

    void pensAreCentred()
    {
        QFETCH(qreal, scale);
        QFETCH(int, kind);
        QFETCH(float, radius);
        QFETCH(int, pen);
        // 200 x 200 logical pixels. 1500 twips lie on a pixel boundary at both
        // scales; half a device pixel further on lies a pixel's centre.
        const int devicePen = qRound(pen * scale);
        const bool onBoundary = devicePen % 2 == 0;
        const double devicePixel = 15.0 / scale;
        const double centre = 1500 + (onBoundary ? 0.0 : devicePixel / 2);
        DrawingSurface surface;
        canvas::setup(surface, QSize(200, 200), scale, true);
        draw(surface, Figure{Figure::Kind(kind), float(centre), float(centre), radius, pen}, rgb(255, 0, 0));
        const QImage &image = surface.image();
        // Pixel i mirrors to pixel m - i about the centre.
        const int m = int(2 * centre / devicePixel) - 1;
        auto at = [&](int x, int y) {
            return image.rect().contains(x, y) ? reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]
                                               : qRgb(0, 0, 0);
        };
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = at(x, y);
                covered += pixel != qRgb(0, 0, 0);
                if (pixel != at(m - x, y))
                    QFAIL(qPrintable(describe(image, QPoint(x, y)) + QStringLiteral(", its mirror across is not")));
                if (pixel != at(x, m - y))
                    QFAIL(qPrintable(describe(image, QPoint(x, y)) + QStringLiteral(", its mirror below is not")));
            }
        }
        QVERIFY(covered > 0);
    }

    // A figure crossing an edge of the picture changes no pixel outside its
    // own neighbourhood: its spans end at the row's end, never in the next row.
    void figureAtAnEdgeTouchesOnlyItsNeighbourhood_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("radius");
        QTest::addColumn<int>("pen");
        for (qreal scale : {1.0, 2.0}) {
            for (int pen : {1, 3, 5, 10})
                QTest::addRow("dot, pen %d, scale %g", pen, scale) << scale << int(Figure::Dot) << 0.0f << pen;
            for (float radius : {30.0f, 90.0f, 150.0f}) {
                for (int pen : {3, 5, 10}) {
                    QTest::addRow("ring %g, pen %d, scale %g", double(radius), pen, scale)
                        << scale << int(Figure::Ring) << radius << pen;
                }
                QTest::addRow("filled %g, scale %g", double(radius), scale) << scale << int(Figure::Filled) << radius << 3;
            }
        }
    }

    void figureAtAnEdgeTouchesOnlyItsNeighbourhood()
    {
        QFETCH(qreal, scale);
        QFETCH(int, kind);
        QFETCH(float, radius);
        QFETCH(int, pen);
        const QSize area(61, 43); // 915 x 645 twips; odd sizes, so rows do not line up with anything
        DrawingSurface surface;
        canvas::setup(surface, area, scale, true);
        const double twipsPerPixel = 15.0 / scale;
        const float right = float(area.width() * 15), bottom = float(area.height() * 15);
        // Centres just inside, on and just outside each edge and corner.
        for (float dx : {-20.0f, -4.0f, 0.0f, 3.0f, 11.0f, 40.0f}) {
            for (float dy : {-20.0f, 0.0f, 7.0f, 40.0f}) {
                const QPointF centres[] = {{dx, 300 + dy},          {right + dx, 300 + dy}, {450 + dx, dy},
                                           {450 + dx, bottom + dy}, {dx, dy},               {right + dx, bottom + dy},
                                           {dx, bottom + dy},       {right + dx, dy}};
                for (const QPointF &centre : centres) {
                    surface.clear();
                    const Figure figure{Figure::Kind(kind), float(centre.x()), float(centre.y()), radius, pen};
                    draw(surface, figure, rgb(0, 255, 0));
                    // The figure's reach in device pixels: radius, half the pen and a pixel to spare.
                    const double reach = radius / twipsPerPixel + pen * scale / 2 + 1;
                    const double cx = centre.x() / twipsPerPixel, cy = centre.y() / twipsPerPixel;
                    const QImage &image = surface.image();
                    for (int y = 0; y < image.height(); ++y) {
                        for (int x = 0; x < image.width(); ++x) {
                            if (image.pixel(x, y) == qRgb(0, 0, 0))
                                continue;
                            const bool near = std::fabs(x + 0.5 - cx) <= reach && std::fabs(y + 0.5 - cy) <= reach;
                            if (!near)
                                QFAIL(qPrintable(QStringLiteral("centre (%1, %2) twips: %3, outside the figure")
                                                     .arg(centre.x())
                                                     .arg(centre.y())
                                                     .arg(describe(image, QPoint(x, y)))));
                        }
                    }
                }
            }
        }
    }

    // After a clear the picture is drawn band by band when it is looked at.
    // Every way of looking at it must give the pixels that drawing each
    // figure at once gives (the figures' own pixels are checked above), with
    // figures that cross the bands' edges, overlap by XOR and change pen.
    // The band tests below put figures on the edges of bands of these
    // heights; were the bands to change, they would test nothing in particular.
    void bandHeightsTheBandTestsAssume()
    {
        QCOMPARE(DeferredPicture::bandRows(2048 * 4), 32);
        QCOMPARE(DeferredPicture::bandRows(2000 * 4), 32);
        QCOMPARE(DeferredPicture::bandRows(1000 * 4), 65);
        QCOMPARE(DeferredPicture::bandRows(37 * 4), 256);
    }

    void bandsGiveThePictureOfFiguresDrawnAtOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("top");    // rows shown through showRows, -1: none
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("drawAfterShowing");

        // 2000 pixels wide: 32-row bands; 37 wide: 256-row bands, the last short.
        QTest::newRow("wide, looked at whole") << QSize(2000, 600) << -1 << -1 << false;
        QTest::newRow("wide, shown whole") << QSize(2000, 600) << 0 << 599 << false;
        QTest::newRow("wide, middle rows shown") << QSize(2000, 600) << 45 << 250 << false;
        QTest::newRow("wide, top shown, then drawn on") << QSize(2000, 600) << 0 << 100 << true;
        QTest::newRow("wide, middle shown, then drawn on") << QSize(2000, 600) << 70 << 71 << true;
        QTest::newRow("narrow, shown whole") << QSize(37, 600) << 0 << 599 << false;
        QTest::newRow("narrow, bottom shown, then drawn on") << QSize(37, 600) << 300 << 599 << true;
        QTest::newRow("beyond the rows") << QSize(2000, 600) << -50 << 5000 << false;
    }

    void bandsGiveThePictureOfFiguresDrawnAtOnce()
    {
        QFETCH(QSize, size);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(bool, drawAfterShowing);

        DrawingSurface atOnce, banded;
        std::mt19937 random(11);
        const float w = float(size.width()) * 15, h = float(size.height()) * 15;
        auto drawFigures = [&](int count) {
            std::mt19937 figures = random;
            auto uniform = [&](float from, float to) {
                return std::uniform_real_distribution<float>(from, to)(figures);
            };
            for (DrawingSurface *surface : {&atOnce, &banded}) {
                figures = random;
                for (int i = 0; i < count; ++i) {
                    const int kind = int(figures() % 4);
                    surface->setPenWidth(int(1 + figures() % 10));
                    surface->setPenMode(figures() % 3 ? DrawingSurface::PenMode::Xor : DrawingSurface::PenMode::Copy);
                    surface->setFillStyle(kind == 2 ? DrawingSurface::FillStyle::Solid
                                                    : DrawingSurface::FillStyle::Transparent);
                    surface->setFillColour(Colour(figures() & 0xffffff));
                    const Colour colour = Colour(figures() & 0xffffff);
                    const float x = uniform(-0.2f * w, 1.2f * w), y = uniform(-0.2f * h, 1.2f * h);
                    if (kind == 3)
                        surface->drawDot(x, y, colour);
                    else
                        surface->drawEllipse(x, y, uniform(0, 1.5f * w), colour, uniform(0, 1.5f));
                }
            }
            random = figures;
        };
        for (DrawingSurface *surface : {&atOnce, &banded}) {
            surface->resize(size);
            surface->setBackgroundColour(rgb(60, 70, 80));
            surface->clear();
        }
        (void)atOnce.image(); // from here on every figure is drawn at once
        drawFigures(300);

        if (top >= 0) {
            QImage shown(size, QImage::Format_RGB32);
            shown.fill(Qt::magenta);
            int nextRow = std::max(top, 0);
            banded.showRows(top, bottom, [&](const QImage &band, int firstRow) {
                QCOMPARE(firstRow, nextRow); // top down, each row once
                QCOMPARE(band.width(), size.width());
                for (int row = 0; row < band.height(); ++row)
                    std::memcpy(shown.scanLine(firstRow + row), band.constScanLine(row), std::size_t(size.width()) * 4);
                nextRow = firstRow + band.height();
            });
            QCOMPARE(nextRow, std::min(bottom, size.height() - 1) + 1);
            const int from = std::max(top, 0), rows = nextRow - from;
            QCOMPARE(shown.copy(0, from, size.width(), rows), atOnce.image().copy(0, from, size.width(), rows));
        }
        if (drawAfterShowing)
            drawFigures(50);
        QCOMPARE(banded.image(), atOnce.image());
    }

    // A small figure alone after a clear, whose first or last row is the
    // first or last row of a band, is whole however the picture is looked
    // at: its pixels are those of the same figure drawn at once on a picture
    // already drawn, and a dot's are its pen's square, written out here. The
    // large figures above paint over such rows; a belt dot, a few of Pluto's
    // trace points or a planet alone do not.
    void smallFiguresOnBandEdgesAreWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("figure"); // in kSmallFigures
        QTest::addColumn<int>("centreRow");
        QTest::addColumn<int>("firstRow"); // the rows the figure reaches
        QTest::addColumn<int>("lastRow");

        // 2048 pixels wide a row takes 8 KiB, and a band 32 rows; 1000 wide,
        // 65 rows. The last band of each picture is short.
        const struct
        {
            QSize size;
            std::vector<int> bandTops, bandBottoms;
        } pictures[] = {
            {QSize(2048, 100), {0, 32, 64, 96}, {31, 63, 95, 99}},
            {QSize(1000, 150), {0, 65, 130}, {64, 129, 149}},
        };
        for (const auto &picture : pictures) {
            for (int figure = 0; figure < int(std::size(kSmallFigures)); ++figure) {
                const SmallFigure &small = kSmallFigures[figure];
                auto add = [&](const char *end, int edge, const char *edgeName, int centre) {
                    const int first = centre - small.above, last = centre + small.below;
                    if (first < 0 || last >= picture.size.height())
                        return;
                    QTest::addRow("%d wide, %s, %s row on %s row %d", picture.size.width(), small.name, end,
                                  edgeName, edge)
                        << picture.size << figure << centre << first << last;
                };
                for (int top : picture.bandTops) {
                    add("first", top, "band's first", top + small.above);
                    add("last", top, "band's first", top - small.below);
                }
                for (int bottom : picture.bandBottoms) {
                    add("first", bottom, "band's last", bottom + small.above);
                    add("last", bottom, "band's last", bottom - small.below);
                }
            }
        }
    }

    void smallFiguresOnBandEdgesAreWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, figure);
        QFETCH(int, centreRow);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        const SmallFigure &small = kSmallFigures[figure];
        const Colour background = rgb(60, 70, 80);
        constexpr int centreColumn = 500;

        auto startPicture = [&](DrawingSurface &surface) {
            surface.resize(size);
            surface.setBackgroundColour(background);
            surface.setPenMode(DrawingSurface::PenMode::Xor);
            surface.clear();
        };
        auto drawSmall = [&](DrawingSurface &surface) {
            surface.setPenWidth(small.pen);
            // An odd pen is centred on a pixel's centre, an even one on its top-left corner.
            const float half = small.pen % 2 ? 7.5f : 0.0f;
            if (small.radius > 0) {
                surface.drawCircle(float(centreColumn * 15) + half, float(centreRow * 15) + half, small.radius,
                                   small.colour);
                return;
            }
            for (int k = 0; k < small.dots; ++k)
                surface.drawDot(float((centreColumn + k) * 15) + half, float((centreRow + k) * 15) + half,
                                small.colour);
        };

        // The same figure drawn at once, on a picture already drawn.
        DrawingSurface atOnce;
        startPicture(atOnce);
        (void)atOnce.image();
        drawSmall(atOnce);
        const QImage expected = atOnce.image().copy();
        const QRgb backgroundPixel = 0xff000000u | toPixel(background);
        auto rowHasFigure = [&](int row) {
            for (int x = 0; x < size.width(); ++x) {
                if (expected.pixel(x, row) != backgroundPixel)
                    return true;
            }
            return false;
        };
        for (int row = 0; row < size.height(); ++row) {
            QVERIFY2(rowHasFigure(row) == (row >= firstRow && row <= lastRow),
                     qPrintable(QStringLiteral("row %1 of the figure drawn at once").arg(row)));
        }
        if (small.radius == 0 && small.dots == 1) {
            QImage square(size, QImage::Format_RGB32);
            square.fill(backgroundPixel);
            for (int y = centreRow - 1; y <= centreRow + 1; ++y) {
                for (int x = centreColumn - 1; x <= centreColumn + 1; ++x)
                    square.setPixel(x, y, 0xff000000u | (toPixel(background) ^ toPixel(small.colour)));
            }
            QCOMPARE(firstDifference(expected, square), QString());
        }

        // Drawn band by band: looked at whole, or some rows shown first and
        // then the whole picture looked at.
        const int bottomRow = size.height() - 1;
        const std::pair<int, int> shownFirst[] = {{-1, -1},
                                                  {0, bottomRow},
                                                  {firstRow, lastRow},
                                                  {firstRow, firstRow},
                                                  {lastRow, lastRow},
                                                  {0, firstRow},
                                                  {lastRow, bottomRow}};
        for (const auto &[top, bottom] : shownFirst) {
            const QString rows = top < 0 ? QStringLiteral("looked at whole: ")
                                         : QStringLiteral("rows %1 to %2 shown first: ").arg(top).arg(bottom);
            DrawingSurface banded;
            startPicture(banded);
            drawSmall(banded);
            if (top >= 0) {
                QImage shown(size, QImage::Format_RGB32);
                shown.fill(Qt::magenta);
                banded.showRows(top, bottom, [&](const QImage &band, int first) {
                    for (int row = 0; row < band.height(); ++row)
                        std::memcpy(shown.scanLine(first + row), band.constScanLine(row), std::size_t(size.width()) * 4);
                });
                const QRect shownRect(0, top, size.width(), bottom - top + 1);
                const QString difference = firstDifference(shown.copy(shownRect), expected.copy(shownRect));
                QVERIFY2(difference.isEmpty(), qPrintable(rows + QStringLiteral("shown ") + difference));
            }
            const QString difference = firstDifference(banded.image(), expected);
            QVERIFY2(difference.isEmpty(), qPrintable(rows + difference));
        }
    }

    // Whoever is handed the picture may keep it (the window's copy to the
    // clipboard, a test's picture of one moment): what the surface draws
    // afterwards, at once or band by band after a clear, must not reach
    // that image, and must reach the surface's own.
    void aPictureHandedOutKeepsItsPixels_data()
    {
        QTest::addColumn<bool>("clearAfter");
        QTest::addRow("figures drawn at once") << false;
        QTest::addRow("figures drawn band by band after a clear") << true;
    }

    void aPictureHandedOutKeepsItsPixels()
    {
        QFETCH(bool, clearAfter);
        DrawingSurface surface;
        canvas::setup(surface, QSize(40, 30), 1.0, true);
        canvas::setPen(surface, 3);
        const QRgb grey = qRgb(100, 100, 100);
        const QRgb black = qRgb(0, 0, 0);
        for (int round = 0; round < 3; ++round) {
            // A dot centred on pixel (first, 10) before the picture is
            // handed out, one on (second, 10) after; no two dots overlap.
            const int first = 10 + 4 * round, second = 25 + 4 * round;
            canvas::dot(surface, float(first) * 15 + 7.5f, 157.5f, rgb(100, 100, 100));
            const QImage handedOut = surface.image(); // shares the pixels, as QImage does
            const QImage asHandedOut = handedOut.copy();
            if (clearAfter)
                surface.clear();
            canvas::dot(surface, float(second) * 15 + 7.5f, 157.5f, rgb(100, 100, 100));
            QCOMPARE(surface.image().pixel(second, 10), grey);
            QCOMPARE(surface.image().pixel(first, 10), clearAfter ? black : grey);
            QCOMPARE(handedOut, asHandedOut);
            QCOMPARE(handedOut.pixel(first, 10), grey);
            QCOMPARE(handedOut.pixel(second, 10), black);
        }
    }

    void randomSourceRepeatsAtEveryRun()
    {
        RandomSource first, second;
        bool varies = false;
        float previous = -1;
        for (int i = 0; i < 10000; ++i) {
            const float r = first.next();
            QCOMPARE(second.next(), r);
            QVERIFY(r >= 0.0f && r < 1.0f);
            varies = varies || (previous >= 0 && r != previous);
            previous = r;
        }
        QVERIFY(varies);
    }
};

QTEST_GUILESS_MAIN(TestSurface)
#include "tst_surface.moc"
