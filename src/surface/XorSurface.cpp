#include "XorSurface.h"

#include <cmath>

namespace {
// Beyond this many separate changed areas one bounding box is cheaper to repaint.
constexpr std::size_t kMaxChangedRects = 48;
} // namespace

XorSurface::XorSurface() = default;

void XorSurface::resize(QSize logicalSize, qreal devicePixelRatio, qreal logicalDpi)
{
    m_logicalSize = logicalSize.expandedTo(QSize(0, 0));
    m_devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal dpi = logicalDpi > 0 ? logicalDpi : 96.0;
    m_twipsPerPixel = 1440.0 / (dpi * m_devicePixelRatio);

    const QSize deviceSize(qRound(m_logicalSize.width() * m_devicePixelRatio),
                           qRound(m_logicalSize.height() * m_devicePixelRatio));
    if (deviceSize != m_image.size()) {
        m_image = deviceSize.isEmpty() ? QImage() : QImage(deviceSize, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(m_devicePixelRatio);
    }
    m_pen = raster::Pen(qMax(1, qRound(m_drawWidth * m_devicePixelRatio)));
    Cls();
}

float XorSurface::ScaleWidth() const
{
    return float(m_image.width() * m_twipsPerPixel);
}

float XorSurface::ScaleHeight() const
{
    return float(m_image.height() * m_twipsPerPixel);
}

void XorSurface::DrawWidth(int pixels)
{
    m_drawWidth = qMax(1, pixels);
    const int devicePixels = qMax(1, qRound(m_drawWidth * m_devicePixelRatio));
    if (devicePixels != m_pen.width())
        m_pen = raster::Pen(devicePixels);
}

const raster::Pen &XorSurface::pen()
{
    return m_pen;
}

void XorSurface::Cls()
{
    ++m_clearCount;
    if (!m_image.isNull())
        m_image.fill(QRgb(0xff000000u | toPixel(m_backColour)));
    const bool wasClean = !m_allChanged && m_changed.empty();
    m_allChanged = true;
    m_changed.clear();
    if (wasClean && m_changeListener)
        m_changeListener();
}

void XorSurface::applySpan(int row, int from, int to, std::uint32_t pixel)
{
    auto *line = reinterpret_cast<std::uint32_t *>(m_image.bits() + qsizetype(row) * m_image.bytesPerLine());
    if (m_drawMode == XorPen) {
        for (int x = from; x <= to; ++x)
            line[x] ^= pixel;
    } else {
        std::fill(line + from, line + to + 1, pixel | 0xff000000u);
    }
}

template<typename Figure>
void XorSurface::drawFigure(Figure &&figure)
{
    if (m_image.isNull())
        return;
    int left = m_image.width(), right = -1, top = m_image.height(), bottom = -1;
    auto track = [&](int row, int from, int to) {
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    };
    figure(track);
    if (right >= left)
        noteChanged(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void XorSurface::Circle(float x, float y, float radius, Colour colour, float aspect)
{
    drawFigure([&](auto &track) {
        const double rx = toDevice(radius);
        raster::EllipseRaster ellipse(toDevice(x), toDevice(y), rx, rx * double(aspect), pen());
        const std::uint32_t outline = toPixel(colour);
        const std::uint32_t fill = toPixel(m_fillColour);
        ellipse.draw(m_image.width(), m_image.height(), m_fillStyle == Solid,
                     [&](int row, int from, int to) {
                         applySpan(row, from, to, outline);
                         track(row, from, to);
                     },
                     [&](int row, int from, int to) {
                         applySpan(row, from, to, fill);
                         track(row, from, to);
                     });
    });
}

void XorSurface::PSet(float x, float y, Colour colour)
{
    drawFigure([&](auto &track) {
        const std::uint32_t pixel = toPixel(colour);
        raster::dot(toDevice(x), toDevice(y), pen(), m_image.width(), m_image.height(),
                    [&](int row, int from, int to) {
                        applySpan(row, from, to, pixel);
                        track(row, from, to);
                    });
    });
}

void XorSurface::noteChanged(const QRect &deviceRect)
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

QRegion XorSurface::takeChangedRegion()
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
