// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

// Pixel coverage of the figures the surface draws, as horizontal spans.
//
// Every figure is produced row by row as sorted, non-overlapping spans that are
// already clipped to the surface, so each pixel is touched at most once per
// figure. That is what makes XOR drawing exact (drawing a figure twice restores
// every pixel) and keeps the cost of a figure proportional to the rows it
// crosses on the surface, however large or far away it is.
//
// Coordinates are device pixels as doubles; pixel (i, j) covers [i, i+1) x [j, j+1).
namespace raster {

struct Interval
{
    int from; // first column, inclusive
    int to;   // last column, inclusive
};

// A round pen `width` pixels across, as one column range per row.
class Pen
{
public:
    explicit Pen(int width);

    int width() const { return m_width; }
    // Row offset of the first pen row relative to the pen's anchor pixel.
    int top() const { return -m_width / 2; }
    const std::vector<Interval> &rows() const { return m_rows; }

private:
    int m_width;
    std::vector<Interval> m_rows; // offsets relative to the anchor pixel
};

// Clamps a coordinate into int range with a margin around the surface, so that
// huge or far-away figures never overflow when converted to columns or rows.
inline int clampToInt(double v, int limit)
{
    const double lo = -2.0 - 64.0;
    const double hi = double(limit) + 64.0;
    if (!(v > lo)) // also catches NaN
        return int(lo);
    if (v > hi)
        return int(hi);
    return int(std::floor(v));
}

// The rows a dot of the pen centred at height y covers, before clipping to
// the surface's `height` rows.
inline Interval dotRows(double y, const Pen &pen, int height)
{
    const int first = clampToInt(y - pen.width() / 2.0 + 0.5, height);
    return {first, first + int(pen.rows().size()) - 1};
}

// A dot of the pen centred on (x, y): emit(row, from, to) for each covered span.
template<typename Emit>
void dot(double x, double y, const Pen &pen, int width, int height, Emit &&emit)
{
    if (width <= 0 || height <= 0)
        return;
    const int col0 = clampToInt(x - pen.width() / 2.0 + 0.5, width);
    const int row0 = dotRows(y, pen, height).from;
    const int anchorCol = col0 - pen.top();
    for (int k = 0; k < int(pen.rows().size()); ++k) {
        const int rowIndex = row0 + k;
        if (rowIndex < 0 || rowIndex >= height)
            continue;
        const int from = std::max(anchorCol + pen.rows()[k].from, 0);
        const int to = std::min(anchorCol + pen.rows()[k].to, width - 1);
        if (from <= to)
            emit(rowIndex, from, to);
    }
}

// An axis-aligned ellipse centred on (cx, cy) with half-axes rx and ry.
// The outline is the ellipse curve widened by the pen; with `filled`, the
// pixels whose centres lie inside the ellipse and off the outline are handed
// to emitFill. emitOutline and emitFill take (row, from, to).
class EllipseRaster
{
public:
    EllipseRaster(double cx, double cy, double rx, double ry, const Pen &pen);

    // Only rows in [clipTop, clipBottom] are produced; each exactly as
    // drawing the whole figure produces it.
    template<typename EmitOutline, typename EmitFill>
    void draw(int width, int height, bool filled, EmitOutline &&emitOutline, EmitFill &&emitFill, int clipTop = 0,
              int clipBottom = INT_MAX);

    // The first and last rows of a surface `height` rows high that the
    // figure can reach; empty when from > to.
    Interval rowsReached(int height) const
    {
        const int penRows = int(m_pen.rows().size());
        return {std::max(clampToInt(m_curveY - m_ry, height) + m_pen.top(), 0),
                std::min(clampToInt(m_curveY + m_ry, height) + m_pen.top() + penRows, height - 1)};
    }

private:
    struct ThinRow
    {
        int row;
        int count;
        Interval spans[2];
    };

    struct HalfWidth
    {
        double absY;
        double halfWidth;
    };

    // The columns that the thin (one pixel) curve occupies in one row: zero,
    // one or two intervals.
    int thinRow(int row, Interval out[2]);
    // Half the width of the ellipse at |y| from its centre, |y| <= ry.
    double halfWidthAt(double absY);
    template<typename EmitOutline, typename EmitFill>
    void drawRow(int row, int width, bool filled, EmitOutline &emitOutline, EmitFill &emitFill);
    // The outline's columns in one row, clipped to the surface: the thin
    // curve of the rows around it widened by the pen, as zero, one or two
    // sorted, separate intervals.
    int outlineSpans(int row, int width, Interval out[2]);
    // The thin rows, remembered for the pen's height: every row of the outline
    // widens the thin rows around it, and the next row needs all but one again.
    const ThinRow &cachedThinRow(int row);
    // The rows in [firstRow, lastRow] whose outline can reach a column of the
    // surface, as up to four sorted, separate ranges. Far outside the surface
    // the curve of a large ellipse crosses many rows without one visible
    // pixel; this keeps the cost to the rows where it shows.
    int outlineRows(int width, int firstRow, int lastRow, Interval out[4]) const;
    // The columns whose pixel centres lie inside the ellipse in one row.
    bool interiorRow(int row, Interval &out) const;

    double m_cx, m_cy, m_rx, m_ry;
    // The centre of the thin curve on the pen's grid. A pen of odd width is
    // centred on the pixel it widens; one of even width on that pixel's
    // top-left corner, so for it the thin curve is laid out on pixels
    // shifted by half a pixel, and the widened curve stays centred on the
    // ellipse.
    double m_curveX, m_curveY;
    const Pen &m_pen;
    std::vector<ThinRow> m_thinRows;
    HalfWidth m_halfWidths[2] = {{std::nan(""), 0}, {std::nan(""), 0}};
    int m_nextHalfWidth = 0;
};

template<typename EmitOutline, typename EmitFill>
void EllipseRaster::draw(int width, int height, bool filled, EmitOutline &&emitOutline,
                         EmitFill &&emitFill, int clipTop, int clipBottom)
{
    if (width <= 0 || height <= 0)
        return;
    const Interval reached = rowsReached(height);
    const int firstRow = std::max(reached.from, clipTop);
    const int lastRow = std::min(reached.to, clipBottom);
    if (firstRow > lastRow)
        return;

    // A fill reaches every row inside; an outline only the rows where it shows.
    const int penRows = int(m_pen.rows().size());
    Interval ranges[4] = {{firstRow, lastRow}};
    const int rangeCount = filled ? 1 : outlineRows(width, firstRow, lastRow, ranges);
    m_thinRows.assign(std::bit_ceil(unsigned(penRows)), ThinRow{INT_MIN, 0, {}});
    for (int range = 0; range < rangeCount; ++range) {
        for (int row = ranges[range].from; row <= ranges[range].to; ++row)
            drawRow(row, width, filled, emitOutline, emitFill);
    }
}

template<typename EmitOutline, typename EmitFill>
void EllipseRaster::drawRow(int row, int width, bool filled, EmitOutline &emitOutline, EmitFill &emitFill)
{
    Interval outline[2];
    const int spans = outlineSpans(row, width, outline);
    for (int i = 0; i < spans; ++i)
        emitOutline(row, outline[i].from, outline[i].to);

    if (!filled)
        return;
    Interval inside;
    if (!interiorRow(row, inside))
        return;
    inside.from = std::max(inside.from, 0);
    inside.to = std::min(inside.to, width - 1);
    // The fill takes what the outline left of the interior.
    int next = inside.from;
    for (int i = 0; i < spans; ++i) {
        const Interval &span = outline[i];
        if (span.to < next)
            continue;
        if (span.from > inside.to)
            break;
        if (span.from > next)
            emitFill(row, next, std::min(span.from - 1, inside.to));
        next = span.to + 1;
    }
    if (next <= inside.to)
        emitFill(row, next, inside.to);
}

} // namespace raster
