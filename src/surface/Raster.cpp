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

void mergeAndClip(std::vector<Interval> &row, int width)
{
    std::sort(row.begin(), row.end(), [](const Interval &a, const Interval &b) { return a.from < b.from; });
    std::size_t out = 0;
    for (const Interval &span : row) {
        Interval clipped{std::max(span.from, 0), std::min(span.to, width - 1)};
        if (clipped.from > clipped.to)
            continue;
        if (out > 0 && clipped.from <= row[out - 1].to + 1)
            row[out - 1].to = std::max(row[out - 1].to, clipped.to);
        else
            row[out++] = clipped;
    }
    row.resize(out);
}

EllipseRaster::EllipseRaster(double cx, double cy, double rx, double ry, const Pen &pen)
    : m_cx(cx)
    , m_cy(cy)
    , m_rx(std::fabs(rx))
    , m_ry(std::fabs(ry))
    , m_pen(pen)
{
}

int EllipseRaster::thinRow(int row, Interval out[2]) const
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

    const double y0 = row - m_cy;
    const double y1 = row + 1 - m_cy;
    if (!(m_ry > 1e-9)) {
        // A flat ellipse: a horizontal segment in the row that holds the centre.
        if (!(y0 <= 0 && 0 < y1))
            return 0;
        out[0] = columns(m_cx - m_rx, m_cx + m_rx);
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
    const double outer = m_rx * std::sqrt(std::max(0.0, 1.0 - (nearY / m_ry) * (nearY / m_ry)));
    const double inner = m_rx * std::sqrt(std::max(0.0, 1.0 - (farY / m_ry) * (farY / m_ry)));

    const Interval left = columns(m_cx - outer, m_cx - inner);
    const Interval right = columns(m_cx + inner, m_cx + outer);
    if (left.to + 1 >= right.from) {
        out[0] = {left.from, right.to};
        return 1;
    }
    out[0] = left;
    out[1] = right;
    return 2;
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
