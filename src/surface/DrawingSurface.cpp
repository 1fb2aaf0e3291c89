// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DrawingSurface.h"

#include "DeferredPicture.h"
#include "Figure.h"
#include "Raster.h"
#include "tuning/PictureMemory.h"
#include "tuning/VectorUnit.h"

#include <cmath>
#include <utility>

namespace {
// Beyond this many separate changed areas one bounding box is cheaper to repaint.
constexpr std::size_t kMaxChangedRects = 48;
} // namespace

DrawingSurface::DrawingSurface()
    : m_pen(std::make_unique<raster::Pen>(1))
    , m_deferred(std::make_unique<DeferredPicture>())
{
}

DrawingSurface::~DrawingSurface() = default;

void DrawingSurface::resize(QSize logicalSize, qreal devicePixelRatio, qreal logicalDpi)
{
    m_logicalSize = logicalSize.expandedTo(QSize(0, 0));
    m_devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal dpi = logicalDpi > 0 ? logicalDpi : 96.0;
    m_twipsPerPixel = 1440.0 / (dpi * m_devicePixelRatio);

    const QSize deviceSize(qRound(m_logicalSize.width() * m_devicePixelRatio),
                           qRound(m_logicalSize.height() * m_devicePixelRatio));
    if (deviceSize != m_picture.size()) {
        QImage image = deviceSize.isEmpty() ? QImage() : tuning::allocatePicture(deviceSize);
        image.setDevicePixelRatio(m_devicePixelRatio);
        m_picture.reset(std::move(image));
    } else if (m_picture.devicePixelRatio() != m_devicePixelRatio && !m_picture.isNull()) {
        // As many device pixels at another scale (1000 x 600 at 1.5, then
        // 1500 x 900 at 1): the pixels stay, only the ratio they are shown
        // at changes. The image is taken out first so that it is not shared
        // and setting the ratio copies no pixels; a copy handed out before
        // keeps its own ratio.
        QImage image = m_picture.shared();
        m_picture.reset(QImage());
        image.setDevicePixelRatio(m_devicePixelRatio);
        m_picture.reset(std::move(image));
    }
    m_width = m_picture.width();
    m_height = m_picture.height();
    m_stride = m_picture.stride();
    *m_pen = raster::Pen(qMax(1, qRound(m_penWidth * m_devicePixelRatio)));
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
    if (devicePixels != m_pen->width())
        *m_pen = raster::Pen(devicePixels);
}

void DrawingSurface::clear()
{
    ++m_clearCount;
    // The background and the figures that follow are drawn together, band
    // by band, when the picture is next looked at.
    m_deferred->start(m_picture);
    const bool wasClean = !m_allChanged && m_changed.empty();
    m_allChanged = true;
    m_changed.clear();
    if (wasClean && m_changeListener)
        m_changeListener();
}

void DrawingSurface::drawFigure(const raster::Figure &figure)
{
    if (m_width == 0 || m_height == 0 || figure.firstRow > figure.lastRow)
        return;
    // A figure waits with the clear while the whole picture is still to be
    // drawn and repainted; otherwise it is drawn at once.
    if (m_deferred->isPending() && (m_deferred->readyRows() > 0 || !m_allChanged))
        drawDeferredRows(0, m_height - 1, {});
    if (m_deferred->isPending()) {
        m_deferred->add(figure, *m_pen);
        return;
    }
    tuning::settleVectorUnit();
    // The address of the pixels is kept between figures (see RetainedImage).
    raster::Bounds bounds{m_width, -1, m_height, -1};
    raster::paint(figure, *m_pen,
                  raster::PixelRows{m_picture.pixels(), m_stride, m_width, m_height, 0, m_height - 1}, true, bounds);
    if (bounds.right >= bounds.left && !m_allChanged)
        noteChanged(QRect(QPoint(bounds.left, bounds.top), QPoint(bounds.right, bounds.bottom)));
}

void DrawingSurface::drawEllipse(float x, float y, float radius, Colour colour, float aspect)
{
    const double rx = toDevice(radius);
    raster::Figure figure{raster::Figure::Kind::Ellipse, m_penMode == PenMode::Xor, m_fillStyle == FillStyle::Solid,
                          toDevice(x), toDevice(y), rx, rx * double(aspect), toPixel(colour), toPixel(m_fillColour),
                          0, -1};
    if (m_height > 0) {
        const raster::Interval rows = raster::EllipseRaster(figure.x, figure.y, rx, figure.ry, *m_pen).rowsReached(m_height);
        figure.firstRow = rows.from;
        figure.lastRow = rows.to;
    }
    drawFigure(figure);
}

void DrawingSurface::drawDot(float x, float y, Colour colour)
{
    raster::Figure figure{raster::Figure::Kind::Dot, m_penMode == PenMode::Xor, false, toDevice(x), toDevice(y), 0, 0,
                          toPixel(colour), 0, 0, -1};
    if (m_height > 0) {
        const raster::Interval rows = raster::dotRows(figure.y, *m_pen, m_height);
        figure.firstRow = std::max(rows.from, 0);
        figure.lastRow = std::min(rows.to, m_height - 1);
    }
    drawFigure(figure);
}

const QImage &DrawingSurface::image()
{
    if (m_deferred->isPending())
        drawDeferredRows(0, m_height - 1, {});
    return m_picture.shared();
}

bool DrawingSurface::hasRowsToDraw() const
{
    return m_deferred->isPending();
}

void DrawingSurface::showRows(int top, int bottom, const ShowBand &show)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height - 1);
    if (top > bottom)
        return;
    // Rows already drawn are shown as they are.
    const int ready = m_deferred->isPending() ? m_deferred->readyRows() : m_height;
    if (top < ready) {
        const int end = std::min(bottom, ready - 1);
        show(QImage(m_picture.constPixels() + qsizetype(top) * m_stride, m_width, end - top + 1, m_stride,
                    QImage::Format_RGB32),
             top);
    }
    if (bottom >= ready)
        drawDeferredRows(top, bottom, show);
}

void DrawingSurface::drawDeferredRows(int top, int bottom, const ShowBand &show)
{
    m_deferred->drawRows(toPixel(m_backgroundColour), top, bottom, show);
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
