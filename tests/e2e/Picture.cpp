// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"

#include <cmath>

namespace picture {

namespace {

// Only the low 24 bits, red, green and blue, are compared, so pixels that differ in alpha alone
// count as the same colour.
bool sameColour(QRgb a, QRgb b)
{
    return (a & 0xffffffu) == (b & 0xffffffu);
}

template<typename Inside>
Blob collect(const QImage &image, QRgb colour, QRect box, Inside &&inside)
{
    Blob blob;
    // Clipping keeps the scan-line reads below inside the image; a box wholly outside leaves an
    // empty rect and the loops do not run.
    box &= image.rect();
    double sumX = 0, sumY = 0;
    QRect hit;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // Reading the line as QRgb assumes a 32-bit-per-pixel image, as the screenshots are.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!sameColour(line[x], colour) || !inside(x + 0.5, y + 0.5))
                continue;
            ++blob.pixels;
            sumX += x + 0.5;
            sumY += y + 0.5;
            // Uniting 1 x 1 rects grows the pixel-edge bounds; the first union with the empty
            // `hit` gives just that pixel.
            hit |= QRect(x, y, 1, 1);
        }
    }
    // With no pixel found, centre and bounds keep their defaults and no division by zero happens.
    if (blob.pixels > 0) {
        blob.centre = QPointF(sumX / blob.pixels, sumY / blob.pixels);
        blob.bounds = QRectF(hit);
    }
    return blob;
}

} // namespace

Blob findColour(const QImage &image, QRgb colour, const QRectF &area)
{
    // toAlignedRect rounds outward to whole pixels and the lambda keeps those whose centre lies in
    // the area: for x from 10.6 to 12.4, pixels 10 to 12 are scanned but only x = 11 (centre 11.5)
    // counts.
    return collect(image, colour, area.toAlignedRect(),
                   [&area](double x, double y) { return area.contains(x, y); });
}

Blob findColour(const QImage &image, QRgb colour, const Disc &disc)
{
    const QRectF box(disc.centre.x() - disc.radius, disc.centre.y() - disc.radius, 2 * disc.radius,
                     2 * disc.radius);
    return collect(image, colour, box.toAlignedRect(), [&disc](double x, double y) {
        // A pixel counts when its centre is within the radius: radius 2 around a pixel corner
        // keeps the 4 pixels at 0.71 and the 8 at 1.58, 12 in all, but not the corners at 2.12.
        return std::hypot(x - disc.centre.x(), y - disc.centre.y()) <= disc.radius;
    });
}

std::optional<QPoint> firstDifference(const QImage &a, const QImage &b, const QList<Disc> &except,
                                      const QRect &within)
{
    // Differently sized pictures are reported as differing at (0, 0) at once.
    if (a.size() != b.size())
        return QPoint(0, 0);
    // A null `within` stands for the whole picture; otherwise it is clipped to it.
    const QRect box = within.isNull() ? a.rect() : within & a.rect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            if (sameColour(lineA[x], lineB[x]))
                continue;
            const QPointF centre(x + 0.5, y + 0.5);
            bool excepted = false;
            // A difference is excused if its pixel centre lies in any of the discs.
            for (const Disc &disc : except)
                excepted = excepted
                           || std::hypot(centre.x() - disc.centre.x(), centre.y() - disc.centre.y()) <= disc.radius;
            if (!excepted)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

std::optional<QRect> findDrawingArea(const QImage &screenshot, const QRect &client, QRgb background)
{
    const QRect area = client & screenshot.rect();
    // Too small a client area gives no answer rather than a guess.
    if (area.width() < 100 || area.height() < 100)
        return std::nullopt;
    // The buttons cover the left half of the drawing area's first rows; the
    // menu bar spans the whole width in its own colour.
    const int from = area.left() + area.width() * 6 / 10;
    // Samples a band toward the right: for a client 1000 pixels wide from x 0, columns 600 to 949.
    const int to = area.left() + area.width() * 95 / 100;
    // Only the top quarter is searched; the first row that is more than half background (176 of
    // those 350 columns) is the drawing area's top, which then reaches to the client's bottom
    // right.
    for (int y = area.top(); y < area.top() + area.height() / 4; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screenshot.constScanLine(y));
        int backgroundPixels = 0;
        for (int x = from; x < to; ++x)
            backgroundPixels += sameColour(line[x], background) ? 1 : 0;
        if (2 * backgroundPixels > to - from)
            return QRect(QPoint(area.left(), y), area.bottomRight());
    }
    return std::nullopt;
}

} // namespace picture
