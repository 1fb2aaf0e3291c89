#include "XorSurface.h"

#include <cmath>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KESTRAVO_X86_VECTOR_STATE 1
#endif

namespace {
// Beyond this many separate changed areas one bounding box is cheaper to repaint.
constexpr std::size_t kMaxChangedRects = 48;
// How far below the row being drawn an outline's next rows are fetched.
constexpr int kPrefetchRows = 8;

#ifdef KESTRAVO_X86_VECTOR_STATE
__attribute__((target("avx"))) void zeroUpperVectorHalves()
{
    _mm256_zeroupper();
}
#endif

// Qt's AVX fills (QImage::fill here, the rectangle fills that paint the
// buttons) return with the upper halves of the vector registers still in use.
// Until something clears them, every SSE instruction of the program's own
// scalar maths waits on them: measured on an AVX-512 Xeon, the 3142 positions
// of Pluto's orbit then took 0.9 ms instead of 0.05 ms, and a whole redraw
// twice as long. Neither Qt nor the C++ library offers a way to clear them,
// hence the instruction itself, before the surface's figures are computed.
void settleVectorUnit()
{
#ifdef KESTRAVO_X86_VECTOR_STATE
    static const bool hasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (hasAvx)
        zeroUpperVectorHalves();
#endif
}

// XORs `count` pixels with `pixel`. The compiler leaves the plain loop at one
// pixel at a time; four at a time took some 40 % less time for the filled
// Sun of the largest zoom, 200,000 pixels, and 10 % less for the orbits.
void xorSpan(std::uint32_t *pixels, int count, std::uint32_t pixel)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(int(pixel));
    for (; x + 4 <= count; x += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels + x);
        _mm_storeu_si128(at, _mm_xor_si128(_mm_loadu_si128(at), four));
    }
#endif
    for (; x < count; ++x)
        pixels[x] ^= pixel;
}

// The picture of a large window in memory that the system may back with
// 2 MiB pages. A figure reaches many rows, each in a page of its own with the
// usual 4 KiB pages, and right after a clear looking those pages up is much
// of its cost: measured on a 3840 x 2160 picture, the clear took 13 % and the
// redraw after it 25 % less time. Qt allocates its images with plain malloc
// and has no such option, hence the allocation here.
QImage allocatePicture(QSize size)
{
#ifdef __linux__
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    if (bytes >= 2 * kLargePage) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        if (void *memory = std::aligned_alloc(kLargePage, rounded)) {
            madvise(memory, rounded, MADV_HUGEPAGE); // only advice: without it the pages are small
            return QImage(
                static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                [](void *picture) { std::free(picture); }, memory);
        }
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}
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
        m_image = deviceSize.isEmpty() ? QImage() : allocatePicture(deviceSize);
        m_image.setDevicePixelRatio(m_devicePixelRatio);
    }
    m_width = m_image.width();
    m_height = m_image.height();
    m_stride = m_image.bytesPerLine();
    m_pixels = nullptr;
    m_pen = raster::Pen(qMax(1, qRound(m_drawWidth * m_devicePixelRatio)));
    Cls();
}

float XorSurface::ScaleWidth() const
{
    return float(m_width * m_twipsPerPixel);
}

float XorSurface::ScaleHeight() const
{
    return float(m_height * m_twipsPerPixel);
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
    m_pixels = nullptr; // the fill may have parted the image from a copy
    settleVectorUnit();
    const bool wasClean = !m_allChanged && m_changed.empty();
    m_allChanged = true;
    m_changed.clear();
    if (wasClean && m_changeListener)
        m_changeListener();
}

template<typename Figure>
void XorSurface::drawFigure(Figure &&figure)
{
    if (m_width == 0 || m_height == 0)
        return;
    settleVectorUnit();
    // bits() checks for sharing, which cost more than the pixels of a dot:
    // the address is kept until someone may have taken a copy of the image.
    if (!m_pixels)
        m_pixels = m_image.bits();
    uchar *const bits = m_pixels;
    const qsizetype stride = m_stride;
    const bool xorPen = m_drawMode == XorPen;
    int left = m_width, right = -1, top = m_height, bottom = -1;
    auto paint = [&](int row, int from, int to, std::uint32_t pixel) {
        auto *line = reinterpret_cast<std::uint32_t *>(bits + qsizetype(row) * stride);
        if (xorPen) {
            xorSpan(line + from, to - from + 1, pixel);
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
#if defined(__GNUC__)
        if (row < m_height)
            __builtin_prefetch(bits + qsizetype(row) * stride + qsizetype(column) * 4, 1);
#else
        Q_UNUSED(row);
        Q_UNUSED(column);
#endif
    };
    figure(paint, prefetch);
    if (right >= left && !m_allChanged)
        noteChanged(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void XorSurface::Circle(float x, float y, float radius, Colour colour, float aspect)
{
    drawFigure([&](auto &paint, auto &prefetch) {
        const double rx = toDevice(radius);
        raster::EllipseRaster ellipse(toDevice(x), toDevice(y), rx, rx * double(aspect), pen());
        const std::uint32_t outline = toPixel(colour);
        const std::uint32_t fill = toPixel(m_fillColour);
        ellipse.draw(m_width, m_height, m_fillStyle == Solid,
                     [&](int row, int from, int to) {
                         prefetch(row + kPrefetchRows, from);
                         paint(row, from, to, outline);
                     },
                     [&](int row, int from, int to) { paint(row, from, to, fill); });
    });
}

void XorSurface::PSet(float x, float y, Colour colour)
{
    drawFigure([&](auto &paint, auto &) {
        const std::uint32_t pixel = toPixel(colour);
        raster::dot(toDevice(x), toDevice(y), pen(), m_width, m_height,
                    [&](int row, int from, int to) { paint(row, from, to, pixel); });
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
