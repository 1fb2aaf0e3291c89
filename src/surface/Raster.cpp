// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Raster.h"

namespace raster {

Pen::Pen(int width)
    : m_width(std::max(width, 1))
{
    // Pixel (i, j) of a width x width box belongs to the pen when its centre
    // lies within the inscribed circle: a 3 pen is a 3x3 square, a 5 pen a
    // rounded 5x5, a 10 pen a disc ten pixels across.
    const double r = m_width / 2.0;
    const int anchor = m_width / 2;
    for (int j = 0; j < m_width; ++j) {
        const double dy = j + 0.5 - r;
        int from = m_width, to = -1;
        for (int i = 0; i < m_width; ++i) {
            const double dx = i + 0.5 - r;
            if (dx * dx + dy * dy <= r * r) {
                from = std::min(from, i);
                to = std::max(to, i);
            }
        }
        m_rows.push_back({from - anchor, to - anchor});
    }
}

EllipseRaster::EllipseRaster(double cx, double cy, double rx, double ry, const Pen &pen)
    : m_cx(cx)
    , m_cy(cy)
    , m_rx(std::fabs(rx))
    , m_ry(std::fabs(ry))
    , m_curveX(cx + (pen.width() % 2 == 0 ? 0.5 : 0.0))
    , m_curveY(cy + (pen.width() % 2 == 0 ? 0.5 : 0.0))
    , m_pen(pen)
{
}

double EllipseRaster::halfWidthAt(double absY)
{
    // Rows are computed top to bottom, and each shares an edge with the one
    // before: the last two values serve both.
    for (const HalfWidth &known : m_halfWidths) {
        if (known.absY == absY)
            return known.halfWidth;
    }
    const double halfWidth = m_rx * std::sqrt(std::max(0.0, 1.0 - (absY / m_ry) * (absY / m_ry)));
    m_halfWidths[m_nextHalfWidth] = {absY, halfWidth};
    m_nextHalfWidth ^= 1;
    return halfWidth;
}

int EllipseRaster::thinRow(int row, Interval out[2])
{
    // Columns are clamped with room to spare; the caller clips to the surface.
    static constexpr double kFar = double(1 << 29);
    auto column = [](double x) { return int(std::floor(std::clamp(x, -kFar, kFar))); };
    // The cells that the stretch [from, to] of the curve passes through; a
    // stretch that ends exactly on a cell's edge does not enter that cell.
    auto columns = [&](double from, double to) {
        const Interval cells{column(from), int(std::ceil(std::clamp(to, -kFar, kFar))) - 1};
        return Interval{cells.from, std::max(cells.from, cells.to)};
    };

    const double y0 = row - m_curveY;
    const double y1 = row + 1 - m_curveY;
    if (!(m_ry > 1e-9)) {
        // A flat ellipse: a horizontal segment in the row that holds the centre.
        if (!(y0 <= 0 && 0 < y1))
            return 0;
        out[0] = columns(m_curveX - m_rx, m_curveX + m_rx);
        return 1;
    }
    const double lo = std::max(y0, -m_ry);
    const double hi = std::min(y1, m_ry);
    // Rows are half open: a curve that only touches a row's lower edge is not in it.
    if (!(lo < hi))
        return 0;
    // Within one row the curve's x is monotone in |y| on each side.
    const double nearY = (lo <= 0 && hi >= 0) ? 0.0 : std::min(std::fabs(lo), std::fabs(hi));
    const double farY = std::max(std::fabs(lo), std::fabs(hi));
    const double outer = halfWidthAt(nearY);
    const double inner = halfWidthAt(farY);

    const Interval left = columns(m_curveX - outer, m_curveX - inner);
    const Interval right = columns(m_curveX + inner, m_curveX + outer);
    if (left.to + 1 >= right.from) {
        out[0] = {left.from, right.to};
        return 1;
    }
    out[0] = left;
    out[1] = right;
    return 2;
}

int EllipseRaster::outlineSpans(int row, int width, Interval out[2])
{
    // Pen row k widens the thin curve of the row -(top + k) rows away. On each
    // side of the ellipse the thin curve of one row ends in the column where
    // that of the next row begins, or next to it, and every pen row covers
    // its own anchor column, so the widened pieces of a side always join into
    // one run: its first and last columns are all there is to know. A row
    // that the curve crosses whole belongs to both sides.
    Interval left{INT_MAX, INT_MIN};
    Interval right{INT_MAX, INT_MIN};
    for (int k = 0; k < int(m_pen.rows().size()); ++k) {
        const ThinRow &thin = cachedThinRow(row - (m_pen.top() + k));
        if (thin.count == 0)
            continue;
        const Interval &penRow = m_pen.rows()[k];
        const Interval &leftPiece = thin.spans[0];
        const Interval &rightPiece = thin.spans[thin.count - 1];
        left.from = std::min(left.from, leftPiece.from + penRow.from);
        left.to = std::max(left.to, leftPiece.to + penRow.to);
        right.from = std::min(right.from, rightPiece.from + penRow.from);
        right.to = std::max(right.to, rightPiece.to + penRow.to);
    }
    if (left.from > left.to)
        return 0;
    if (right.from < left.from)
        std::swap(left, right);
    Interval runs[2] = {left, right};
    int count = 2;
    if (left.to + 1 >= right.from) {
        runs[0] = {left.from, std::max(left.to, right.to)};
        count = 1;
    }
    int clipped = 0;
    for (int i = 0; i < count; ++i) {
        const Interval run{std::max(runs[i].from, 0), std::min(runs[i].to, width - 1)};
        if (run.from <= run.to)
            out[clipped++] = run;
    }
    return clipped;
}

const EllipseRaster::ThinRow &EllipseRaster::cachedThinRow(int row)
{
    // The slots are a power of two: the mask finds a row's slot, negative rows included.
    ThinRow &slot = m_thinRows[unsigned(row) & unsigned(m_thinRows.size() - 1)];
    if (slot.row != row) {
        slot.row = row;
        slot.count = thinRow(row, slot.spans);
    }
    return slot;
}

int EllipseRaster::outlineRows(int width, int firstRow, int lastRow, Interval out[4]) const
{
    if (!(m_ry > 1e-9) || !(m_rx > 1e-9)) {
        out[0] = {firstRow, lastRow};
        return 1;
    }
    // The curve's half-width at height v from the centre is h(v) = rx sqrt(1 - (v/ry)^2),
    // falling as v grows; v(h) is its inverse.
    auto heightAt = [this](double h) {
        const double u = h / m_rx;
        return m_ry * std::sqrt(std::max(0.0, 1.0 - u * u));
    };
    // Rows far outside the surface are clamped with room to spare.
    static constexpr double kFar = double(1 << 29);
    auto rowOf = [](double y) { return int(std::floor(std::clamp(y, -kFar, kFar))); };
    // A thin column feeds visible pixels only within a pen width of the
    // surface; the margin also covers the rounding of curve to columns.
    const double margin = m_pen.width() + 4.0;
    const double left = -margin;
    const double right = width + margin;
    // The half-widths at which the left arc (cx - h) or the right arc (cx + h)
    // lies between left and right.
    const double halfWidths[2][2] = {{m_curveX - right, m_curveX - left}, {left - m_curveX, right - m_curveX}};

    Interval rows[4];
    int n = 0;
    for (const auto &hRange : halfWidths) {
        const double hLow = std::max(hRange[0], 0.0);
        const double hHigh = std::min(hRange[1], m_rx);
        if (!(hLow <= hHigh))
            continue;
        const double vNear = heightAt(hHigh);
        const double vFar = heightAt(hLow);
        // Thin rows that meet the curve there, below and above the centre, one
        // row to spare each way; then the rows the pen spreads them to.
        const int spread = int(m_pen.rows().size()) - 1;
        const int below[2] = {rowOf(m_curveY + vNear) - 1, rowOf(m_curveY + vFar) + 1};
        const int above[2] = {rowOf(m_curveY - vFar) - 1, rowOf(m_curveY - vNear) + 1};
        for (const auto &thin : {below, above}) {
            const Interval range{std::max(thin[0] + m_pen.top(), firstRow),
                                 std::min(thin[1] + m_pen.top() + spread, lastRow)};
            if (range.from <= range.to)
                rows[n++] = range;
        }
    }
    // Four ranges at most: sorted by hand, since std::sort on so short an
    // array trips GCC's array-bounds warning.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0 && rows[j].from < rows[j - 1].from; --j)
            std::swap(rows[j], rows[j - 1]);
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (count > 0 && rows[i].from <= out[count - 1].to + 1)
            out[count - 1].to = std::max(out[count - 1].to, rows[i].to);
        else
            out[count++] = rows[i];
    }
    return count;
}

bool EllipseRaster::interiorRow(int row, Interval &out) const
{
    const double y = row + 0.5 - m_cy;
    if (!(m_ry > 0) || !(std::fabs(y) < m_ry))
        return false;
    const double half = m_rx * std::sqrt(std::max(0.0, 1.0 - (y / m_ry) * (y / m_ry)));
    const double from = std::ceil(m_cx - half - 0.5);
    const double to = std::floor(m_cx + half - 0.5);
    if (from > to)
        return false;
    constexpr double kFar = double(1 << 29);
    out.from = int(std::clamp(from, -kFar, kFar));
    out.to = int(std::clamp(to, -kFar, kFar));
    return true;
}

} // namespace raster
