// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DrawingSurface.h"

#include "tuning/PictureMemory.h"
#include "tuning/StreamingStore.h"
#include "tuning/VectorUnit.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {
// Beyond this many separate changed areas one bounding box is cheaper to repaint.
constexpr std::size_t kMaxChangedRects = 48;
// How far below the row being drawn an outline's next rows are fetched.
constexpr int kPrefetchRows = 8;
} // namespace

void DrawingSurface::resize(QSize logicalSize, qreal devicePixelRatio, qreal logicalDpi)
{
    m_logicalSize = logicalSize.expandedTo(QSize(0, 0));
    m_devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal dpi = logicalDpi > 0 ? logicalDpi : 96.0;
    m_twipsPerPixel = 1440.0 / (dpi * m_devicePixelRatio);

    const QSize deviceSize(qRound(m_logicalSize.width() * m_devicePixelRatio),
                           qRound(m_logicalSize.height() * m_devicePixelRatio));
    if (deviceSize != m_image.size()) {
        m_image = deviceSize.isEmpty() ? QImage() : tuning::allocatePicture(deviceSize);
        m_image.setDevicePixelRatio(m_devicePixelRatio);
    }
    m_width = m_image.width();
    m_height = m_image.height();
    m_stride = m_image.bytesPerLine();
    m_pixels = nullptr;
    m_pen = raster::Pen(qMax(1, qRound(m_penWidth * m_devicePixelRatio)));
    clear();
}

float DrawingSurface::widthTwips() const
{
    return float(m_width * m_twipsPerPixel);
}

float DrawingSurface::heightTwips() const
{
    return float(m_height * m_twipsPerPixel);
}

void DrawingSurface::setPenWidth(int pixels)
{
    m_penWidth = qMax(1, pixels);
    const int devicePixels = qMax(1, qRound(m_penWidth * m_devicePixelRatio));
    if (devicePixels != m_pen.width())
        m_pen = raster::Pen(devicePixels);
}

void DrawingSurface::clear()
{
    ++m_clearCount;
    // The background and the figures that follow are drawn together, band
    // by band, when the picture is next looked at (finishRows).
    m_pending = !m_image.isNull();
    m_readyRows = 0;
    m_figures.clear();
    m_pens.clear();
    m_pixels = nullptr;
    const bool wasClean = !m_allChanged && m_changed.empty();
    m_allChanged = true;
    m_changed.clear();
    if (wasClean && m_changeListener)
        m_changeListener();
}

void DrawingSurface::drawFigure(Figure figure)
{
    if (m_width == 0 || m_height == 0 || figure.firstRow > figure.lastRow)
        return;
    // A figure waits with the clear while the whole picture is still to be
    // drawn and repainted; otherwise it is drawn at once.
    if (m_pending && (m_readyRows > 0 || !m_allChanged))
        finishRows(0, m_height - 1, {});
    if (m_pending) {
        if (m_pens.empty() || m_pens.back().width() != m_pen.width())
            m_pens.push_back(m_pen);
        figure.pen = int(m_pens.size()) - 1;
        m_figures.push_back(figure);
        return;
    }
    tuning::settleVectorUnit();
    // bits() checks for sharing, which cost more than the pixels of a dot:
    // the address is kept until someone may have taken a copy of the image.
    if (!m_pixels)
        m_pixels = m_image.bits();
    Bounds bounds{m_width, -1, m_height, -1};
    rasterize(figure, m_pen, m_pixels, 0, m_height - 1, true, bounds);
    if (bounds.right >= bounds.left && !m_allChanged)
        noteChanged(QRect(QPoint(bounds.left, bounds.top), QPoint(bounds.right, bounds.bottom)));
}

void DrawingSurface::rasterize(const Figure &figure, const raster::Pen &pen, uchar *bits, int clipTop,
                               int clipBottom, bool prefetchRows, Bounds &bounds,
                               ChangedColumns *rowSpans) const
{
    const qsizetype stride = m_stride;
    auto paint = [&](int row, int from, int to, std::uint32_t pixel) {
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
        raster::dot(figure.x, figure.y, pen, m_width, m_height, [&](int row, int from, int to) {
            if (row >= clipTop && row <= clipBottom)
                paint(row, from, to, figure.outline);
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
    raster::EllipseRaster ellipse(figure.x, figure.y, figure.rx, figure.ry, pen);
    ellipse.draw(
        m_width, m_height, figure.filled,
        [&](int row, int from, int to) {
            prefetch(row + kPrefetchRows, from);
            paint(row, from, to, figure.outline);
        },
        [&](int row, int from, int to) { paint(row, from, to, figure.fill); }, clipTop, clipBottom);
}

void DrawingSurface::drawEllipse(float x, float y, float radius, Colour colour, float aspect)
{
    const double rx = toDevice(radius);
    Figure figure{Figure::Kind::Ellipse, m_penMode == PenMode::Xor, m_fillStyle == FillStyle::Solid, 0,
                  toDevice(x), toDevice(y), rx, rx * double(aspect), toPixel(colour), toPixel(m_fillColour), 0, -1};
    if (m_height > 0) {
        const raster::Interval rows = raster::EllipseRaster(figure.x, figure.y, rx, figure.ry, m_pen).rowsReached(m_height);
        figure.firstRow = rows.from;
        figure.lastRow = rows.to;
    }
    drawFigure(figure);
}

void DrawingSurface::drawDot(float x, float y, Colour colour)
{
    Figure figure{Figure::Kind::Dot, m_penMode == PenMode::Xor, false, 0, toDevice(x), toDevice(y), 0, 0,
                  toPixel(colour), 0, 0, -1};
    if (m_height > 0) {
        const raster::Interval rows = raster::dotRows(figure.y, m_pen, m_height);
        figure.firstRow = std::max(rows.from, 0);
        figure.lastRow = std::min(rows.to, m_height - 1);
    }
    drawFigure(figure);
}

void DrawingSurface::showRows(int top, int bottom, const ShowBand &show)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height - 1);
    if (top > bottom)
        return;
    if (m_pending && bottom >= m_readyRows) {
        finishRows(top, bottom, show);
        return;
    }
    show(QImage(m_image.constBits() + qsizetype(top) * m_stride, m_width, bottom - top + 1, m_stride,
                QImage::Format_RGB32),
         top);
}

void DrawingSurface::finishRows(int top, int bottom, const ShowBand &show)
{
    // Rows already drawn are shown as they are.
    if (show && top < m_readyRows) {
        const int end = std::min(bottom, m_readyRows - 1);
        show(QImage(m_image.constBits() + qsizetype(top) * m_stride, m_width, end - top + 1, m_stride,
                    QImage::Format_RGB32),
             top);
    }
    if (bottom < m_readyRows)
        return;

    // Band by band: the background, then every figure's rows in the band in
    // the order they were drawn, in a buffer that stays in the cache; then
    // the band goes to the picture with streaming stores (it is not read
    // again soon) and to `show` from the buffer. Measured at 3840 x 2160
    // after a view command (make latency): clearing and drawing the whole
    // picture and then copying it to the window took about 12.5 ms of
    // processor time, mostly waiting for memory; band by band, 6-8 ms. A
    // picture still in the cache (make bench, warm) redraws some 0.4 ms
    // slower this way, as the streaming stores always go to memory.
    constexpr qsizetype kBandBytes = 256 * 1024;
    const int bandRows = int(std::clamp<qsizetype>(kBandBytes / m_stride, 8, 256));
    const int firstBand = m_readyRows / bandRows;
    const int lastBand = bottom / bandRows;
    // Each band's figures in drawing order, counted first and then placed,
    // in lists kept from one picture to the next.
    const int bandCount = lastBand - firstBand + 1;
    m_bandStart.assign(std::size_t(bandCount) + 1, 0);
    auto bandsOf = [&](const Figure &figure) {
        return raster::Interval{std::max(figure.firstRow / bandRows, firstBand) - firstBand,
                                std::min(figure.lastRow / bandRows, lastBand) - firstBand};
    };
    for (const Figure &figure : m_figures) {
        const raster::Interval reached = bandsOf(figure);
        for (int band = reached.from; band <= reached.to; ++band)
            ++m_bandStart[std::size_t(band) + 1];
    }
    for (int band = 0; band < bandCount; ++band)
        m_bandStart[std::size_t(band) + 1] += m_bandStart[std::size_t(band)];
    m_bandFigures.resize(std::size_t(m_bandStart.back()));
    {
        std::vector<int> &next = m_bandFillAt;
        next.assign(m_bandStart.begin(), m_bandStart.end() - 1);
        for (int i = 0; i < int(m_figures.size()); ++i) {
            const raster::Interval reached = bandsOf(m_figures[std::size_t(i)]);
            for (int band = reached.from; band <= reached.to; ++band)
                m_bandFigures[std::size_t(next[std::size_t(band)]++)] = i;
        }
    }

    uchar *const bits = m_image.bits(); // separates the picture from any copy of it
    m_pixels = nullptr;
    // The band buffer holds the background between bands; only what the
    // figures of a band changed is set back after it. Filling the whole band
    // each time cost about 0.5 ms per 3840 x 2160 picture.
    const std::uint32_t background = 0xff000000u | toPixel(m_backgroundColour);
    // One row more than the band: the background to copy from.
    const std::size_t bandPixels = std::size_t(m_stride / 4) * std::size_t(bandRows + 1);
    if (m_band.size() != bandPixels || m_bandBackground != background) {
        m_band.assign(bandPixels, background);
        m_bandBackground = background;
    }
    m_bandSpans.assign(std::size_t(bandRows), ChangedColumns{});
    auto *const bandBits = reinterpret_cast<uchar *>(m_band.data());
    tuning::settleVectorUnit();
    for (int band = firstBand; band <= lastBand; ++band) {
        const int bandTop = band * bandRows;
        const int rows = std::min(bandRows, m_height - bandTop);
        Bounds bounds{m_width, -1, m_height, -1};
        for (int at = m_bandStart[std::size_t(band - firstBand)]; at < m_bandStart[std::size_t(band - firstBand) + 1];
             ++at) {
            const Figure &figure = m_figures[std::size_t(m_bandFigures[std::size_t(at)])];
            rasterize(figure, m_pens[std::size_t(figure.pen)], bandBits, bandTop, bandTop + rows - 1, false, bounds,
                      m_bandSpans.data());
        }
        tuning::streamCopy(bits + qsizetype(bandTop) * m_stride, bandBits, std::size_t(rows) * std::size_t(m_stride));
        m_readyRows = bandTop + rows;
        if (show && bandTop + rows > top) {
            const int skip = std::max(0, top - bandTop);
            const int last = std::min(bandTop + rows - 1, bottom);
            show(QImage(bandBits + qsizetype(skip) * m_stride, m_width, last - bandTop - skip + 1, m_stride,
                        QImage::Format_RGB32),
                 bandTop + skip);
        }
        // Copied rather than filled: at -O2 the compiler leaves std::fill
        // one pixel at a time, memcpy is vectorised.
        const uchar *const backgroundRow = bandBits + qsizetype(bandRows) * m_stride;
        for (int row = 0; row < rows; ++row) {
            ChangedColumns &changed = m_bandSpans[std::size_t(row)];
            for (const raster::Interval &run : changed.runs) {
                if (run.from <= run.to)
                    std::memcpy(bandBits + qsizetype(row) * m_stride + qsizetype(run.from) * 4,
                                backgroundRow + qsizetype(run.from) * 4, std::size_t(run.to - run.from + 1) * 4);
            }
            changed = ChangedColumns{};
        }
    }
    if (m_readyRows >= m_height) {
        m_pending = false;
        m_figures.clear();
        m_pens.clear();
    }
}

void DrawingSurface::noteChanged(const QRect &deviceRect)
{
    if (m_allChanged)
        return;
    const bool wasClean = m_changed.empty();
    if (m_changed.size() < kMaxChangedRects) {
        m_changed.push_back(deviceRect);
    } else {
        QRect bounds = deviceRect;
        for (const QRect &r : m_changed)
            bounds |= r;
        m_changed.assign(1, bounds);
    }
    if (wasClean && m_changeListener)
        m_changeListener();
}

QRegion DrawingSurface::takeChangedRegion()
{
    QRegion region;
    auto toLogical = [this](const QRect &device) {
        if (m_devicePixelRatio == 1.0)
            return device;
        // Round outwards so that a logical repaint covers every changed device pixel.
        const int l = int(std::floor(device.left() / m_devicePixelRatio));
        const int t = int(std::floor(device.top() / m_devicePixelRatio));
        const int r = int(std::ceil((device.right() + 1) / m_devicePixelRatio));
        const int b = int(std::ceil((device.bottom() + 1) / m_devicePixelRatio));
        return QRect(l, t, r - l, b - t);
    };
    if (m_allChanged) {
        region = QRect(QPoint(0, 0), m_logicalSize);
    } else {
        for (const QRect &r : m_changed)
            region += toLogical(r);
    }
    m_allChanged = false;
    m_changed.clear();
    return region;
}
