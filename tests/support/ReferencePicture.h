// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The nine planets drawn where the independent rules of ReferenceBodies.h put
// them, for comparison with the program's picture, and the pixel helpers
// that compare pictures.

#include "ReferenceBodies.h"
#include "surface/DrawingSurface.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace reference {

inline Colour colourOf(QRgb pixel)
{
    return rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// How a picture's twips and pens come to device pixels: at 96 DPI and
// scale 1, 15 twips to the pixel and pens as wide as they say.
struct DeviceScale
{
    double twipsPerPixel = 15;
    double penScale = 1;

    // On a screen of this scale and logical DPI: 1440 twips to the logical
    // inch, the inch `logicalDpi` logical pixels, each `devicePixelRatio`
    // device pixels across; pens widen with the scale.
    static DeviceScale of(qreal devicePixelRatio, qreal logicalDpi = 96.0)
    {
        return {1440.0 / (logicalDpi * devicePixelRatio), devicePixelRatio};
    }
};

// The nine rings at time t, each with its own colour, circle radius and pen,
// drawn by XOR on a black surface of the given size (at 96 DPI and scale 1,
// 15 twips to the pixel, unless told otherwise).
class Planets
{
public:
    explicit Planets(QSize area = {}, qreal devicePixelRatio = 1.0, qreal logicalDpi = 96.0)
    {
        resize(area, devicePixelRatio, logicalDpi);
        m_surface.setPenMode(DrawingSurface::PenMode::Xor);
    }

    // The drawing area in logical pixels, as the window's surface takes it.
    void resize(QSize area, qreal devicePixelRatio = 1.0, qreal logicalDpi = 96.0)
    {
        m_surface.resize(area, devicePixelRatio, logicalDpi);
        m_penScale = 1;
        m_scale = DeviceScale::of(devicePixelRatio, logicalDpi);
    }

    // The same drawing area, with the scale worked out here rather than by
    // the surface: its device pixels, the twips per device pixel and the
    // pens' widths in device pixels follow from the rules of DeviceScale,
    // and the surface draws at scale 1, a pixel of its own to each device
    // pixel, so that a fault in the surface's handling of the scale does
    // not show in this picture too.
    void resizeInDevicePixels(QSize area, qreal devicePixelRatio, qreal logicalDpi = 96.0)
    {
        m_scale = DeviceScale::of(devicePixelRatio, logicalDpi);
        m_penScale = m_scale.penScale;
        const QSize devicePixels(int(std::lround(area.width() * devicePixelRatio)),
                                 int(std::lround(area.height() * devicePixelRatio)));
        // At scale 1 the surface takes 1440 / logical DPI twips to its
        // pixel: as many device pixels to the inch as the screen has.
        m_surface.resize(devicePixels, 1.0, logicalDpi * devicePixelRatio);
    }

    DeviceScale scale() const { return m_scale; }

    const QImage &draw(const View &view, double t)
    {
        m_surface.clear();
        for (const Body &body : kBodies)
            drawBody(body, view, t);
        return m_surface.image();
    }

    const QImage &drawOne(const Body &body, const View &view, double t)
    {
        m_surface.clear();
        drawBody(body, view, t);
        return m_surface.image();
    }

private:
    void drawBody(const Body &body, const View &view, double t)
    {
        const Point p = bodyAt(body, t, view);
        m_surface.setPenWidth(std::max(1, int(std::lround(body.pen * m_penScale))));
        m_surface.drawCircle(p.x, p.y, body.radius, colourOf(body.colour));
    }

    DrawingSurface m_surface;
    double m_penScale = 1; // what this class widens the pens by, not the surface
    DeviceScale m_scale;
};

inline QRgb pixelAt(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] & 0xffffffu;
}

// The XOR of two pictures of the same size: what one adds to the other.
inline QImage xorOf(const QImage &a, const QImage &b)
{
    QImage result = a.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        const auto *from = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < result.width(); ++x)
            to[x] = 0xff000000u | ((to[x] ^ from[x]) & 0xffffffu);
    }
    return result;
}

// The pixels around a body's place that its ring can reach, on an area of the given size.
inline QRect neighbourhood(const Body &body, double t, const View &view, QSize area, const DeviceScale &scale = {})
{
    const Point p = bodyAt(body, t, view);
    const double reach = body.radius / scale.twipsPerPixel + body.pen * scale.penScale / 2.0 + 2;
    const double x = double(p.x) / scale.twipsPerPixel, y = double(p.y) / scale.twipsPerPixel;
    return QRect(QPoint(int(std::floor(x - reach)), int(std::floor(y - reach))),
                 QPoint(int(std::ceil(x + reach)), int(std::ceil(y + reach))))
        .intersected(QRect(QPoint(0, 0), area));
}

// The first pixel in `area` where two pictures differ, described; empty if none.
inline QString firstDifference(const QImage &actual, const QImage &expected, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (pixelAt(actual, x, y) != pixelAt(expected, x, y))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixelAt(actual, x, y), 6, 16, QLatin1Char('0'))
                    .arg(pixelAt(expected, x, y), 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// Where a layer of planets differs from the expected one: each body's
// neighbourhood first, for a message that names it, then the whole picture.
inline QString compareLayers(const QImage &actual, const QImage &expected, const View &view, double t,
                             bool wholePicture = true, const DeviceScale &scale = {})
{
    if (actual.size() != expected.size())
        return QStringLiteral("the pictures differ in size");
    for (const Body &body : kBodies) {
        const QString difference =
            firstDifference(actual, expected, neighbourhood(body, t, view, actual.size(), scale));
        if (!difference.isEmpty())
            return QStringLiteral("%1 at t = %2: %3").arg(QLatin1String(body.name)).arg(t).arg(difference);
    }
    const QString difference = wholePicture ? firstDifference(actual, expected, actual.rect()) : QString();
    if (!difference.isEmpty())
        return QStringLiteral("away from every body at t = %1: %2").arg(t).arg(difference);
    return {};
}

} // namespace reference
