// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Raster.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace raster {

// A figure of the surface in device pixels, with the pen state it was drawn with.
struct Figure
{
    enum class Kind : std::uint8_t { Ellipse, Dot } kind;
    bool xorPen;
    bool filled;
    double x, y, rx, ry;
    std::uint32_t outline, fill; // 0x00RRGGBB
    int firstRow, lastRow;       // the rows it can reach
};

// Rows [top, bottom] of a picture `width` x `height` of 32-bit pixels: row
// `top` starts at `bits`, each next one `stride` bytes further.
struct PixelRows
{
    uchar *bits;
    qsizetype stride;
    int width, height;
    int top, bottom;
};

// The smallest rectangle around the pixels painted.
struct Bounds
{
    int left, right, top, bottom;
};

// The columns the figures changed in one row: an orbit crosses most rows
// twice, so two runs, each widened as needed.
struct ChangedColumns
{
    Interval runs[2] = {{INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}};
    void add(int from, int to)
    {
        Interval &first = runs[0];
        const bool joinsFirst = first.from > first.to || (from <= first.to + 1 && to + 1 >= first.from);
        Interval &into = joinsFirst ? first : runs[1];
        into.from = std::min(into.from, from);
        into.to = std::max(into.to, to);
    }
};

// Paints the figure's pixels in the rows given, with `pen`, copying or by
// XOR; widens `bounds` to them. With `rowSpans`, each row's changed columns
// are noted there too, indexed from rows.top. With `prefetchRows`, rows a
// little below the one painted are fetched meanwhile.
void paint(const Figure &figure, const Pen &pen, const PixelRows &rows, bool prefetchRows, Bounds &bounds,
           ChangedColumns *rowSpans = nullptr);

} // namespace raster
