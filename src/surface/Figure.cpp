// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Figure.h"

#include "tuning/PictureMemory.h"
#include "tuning/VectorUnit.h"

namespace raster {

namespace {
// How far below the row being drawn an outline's next rows are fetched.
constexpr int kPrefetchRows = 8;
} // namespace

void paint(const Figure &figure, const Pen &pen, const PixelRows &rows, bool prefetchRows, Bounds &bounds,
           ChangedColumns *rowSpans)
{
    const qsizetype stride = rows.stride;
    const int clipTop = rows.top;
    const int clipBottom = rows.bottom;
    uchar *const bits = rows.bits;
    auto fill = [&](int row, int from, int to, std::uint32_t pixel) {
        auto *line = reinterpret_cast<std::uint32_t *>(bits + qsizetype(row - clipTop) * stride);
        if (figure.xorPen) {
            tuning::xorSpan(line + from, to - from + 1, pixel);
        } else {
            std::fill(line + from, line + to + 1, pixel | 0xff000000u);
        }
        if (rowSpans)
            rowSpans[row - clipTop].add(from, to);
        bounds.left = std::min(bounds.left, from);
        bounds.right = std::max(bounds.right, to);
        bounds.top = std::min(bounds.top, row);
        bounds.bottom = std::max(bounds.bottom, row);
    };
    if (figure.kind == Figure::Kind::Dot) {
        dot(figure.x, figure.y, pen, rows.width, rows.height, [&](int row, int from, int to) {
            if (row >= clipTop && row <= clipBottom)
                fill(row, from, to, figure.outline);
        });
        return;
    }
    // The picture of a large window is mostly out of the processor's caches,
    // and every row an outline reaches waits for memory. Outlines run down
    // the rows, so the row a few below is fetched while this one is drawn:
    // measured at the whole-system view when the orbits were still drawn
    // straight into the picture after a clear, they took about 0.35 ms
    // instead of 0.47 ms. A band being drawn is in the cache: no fetching.
    auto prefetch = [&](int row, int column) {
        if (prefetchRows && row <= clipBottom)
            tuning::prefetchForWrite(bits + qsizetype(row - clipTop) * stride + qsizetype(column) * 4);
    };
    EllipseRaster ellipse(figure.x, figure.y, figure.rx, figure.ry, pen);
    ellipse.draw(
        rows.width, rows.height, figure.filled,
        [&](int row, int from, int to) {
            prefetch(row + kPrefetchRows, from);
            fill(row, from, to, figure.outline);
        },
        [&](int row, int from, int to) { fill(row, from, to, figure.fill); }, clipTop, clipBottom);
}

} // namespace raster
