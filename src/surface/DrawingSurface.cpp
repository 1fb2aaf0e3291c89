// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DrawingSurface.h"

#include "tuning/PictureMemory.h"
#include "tuning/VectorUnit.h"

#include <cmath>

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
    if (!m_image.isNull())
        m_image.fill(QRgb(0xff000000u | toPixel(m_backgroundColour)));
    m_pixels = nullptr; // the fill may have parted the image from a copy
    tuning::settleVectorUnit();
    const bool wasClean = !m_allChanged && m_changed.empty();
    m_allChanged = true;
    m_changed.clear();
    if (wasClean && m_changeListener)
        m_changeListener();
}

template<typename Figure>
void DrawingSurface::drawFigure(Figure &&figure)
{
    if (m_width == 0 || m_height == 0)
        return;
    tuning::settleVectorUnit();
    // bits() checks for sharing, which cost more than the pixels of a dot:
    // the address is kept until someone may have taken a copy of the image.
    if (!m_pixels)
        m_pixels = m_image.bits();
    uchar *const bits = m_pixels;
    const qsizetype stride = m_stride;
    const bool xorPen = m_penMode == PenMode::Xor;
    int left = m_width, right = -1, top = m_height, bottom = -1;
    auto paint = [&](int row, int from, int to, std::uint32_t pixel) {
        auto *line = reinterpret_cast<std::uint32_t *>(bits + qsizetype(row) * stride);
        if (xorPen) {
            tuning::xorSpan(line + from, to - from + 1, pixel);
        } else {
            std::fill(line + from, line + to + 1, pixel | 0xff000000u);
        }
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    };
    // Right after a clear most of the picture has left the processor's
    // caches, and every row an outline reaches waits for memory. Outlines run
    // down the rows, so the row a few below is fetched while this one is
    // drawn: measured at the whole-system view, the orbits after a clear took
    // about 0.35 ms instead of 0.47 ms.
    auto prefetch = [&](int row, int column) {
        if (row < m_height)
            tuning::prefetchForWrite(bits + qsizetype(row) * stride + qsizetype(column) * 4);
    };
    figure(paint, prefetch);
    if (right >= left && !m_allChanged)
        noteChanged(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void DrawingSurface::drawEllipse(float x, float y, float radius, Colour colour, float aspect)
{
    drawFigure([&](auto &paint, auto &prefetch) {
        const double rx = toDevice(radius);
        raster::EllipseRaster ellipse(toDevice(x), toDevice(y), rx, rx * double(aspect), m_pen);
        const std::uint32_t outline = toPixel(colour);
        const std::uint32_t fill = toPixel(m_fillColour);
        ellipse.draw(m_width, m_height, m_fillStyle == FillStyle::Solid,
                     [&](int row, int from, int to) {
                         prefetch(row + kPrefetchRows, from);
                         paint(row, from, to, outline);
                     },
                     [&](int row, int from, int to) { paint(row, from, to, fill); });
    });
}

void DrawingSurface::drawDot(float x, float y, Colour colour)
{
    drawFigure([&](auto &paint, auto &) {
        const std::uint32_t pixel = toPixel(colour);
        raster::dot(toDevice(x), toDevice(y), m_pen, m_width, m_height,
                    [&](int row, int from, int to) { paint(row, from, to, pixel); });
    });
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
