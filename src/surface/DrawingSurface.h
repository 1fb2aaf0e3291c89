// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Colour.h"
#include "RetainedImage.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class DeferredPicture;
namespace raster {
class Pen;
struct Figure;
} // namespace raster

// The retained picture of the drawing area: a small canvas that draws
// ellipses and dots with a round pen, by copying or by XOR, and remembers
// what changed so that the window repaints only that.
//
// Coordinates and lengths are twips (1440 to the logical inch) from the
// top-left corner, in single precision. The image holds device pixels, so on
// a screen scaled by 2 every twip is half a device pixel and pen widths
// double: the picture keeps its size and stays sharp.
//
// A clear and the figures drawn after it are handed to a DeferredPicture
// until somebody looks at the picture (image(), showRows()); it is then drawn
// a band of rows at a time, each band in the processor's cache, and the
// pixels are exactly those of drawing every figure at once.
class DrawingSurface
{
public:
    enum class PenMode { Copy, Xor };
    enum class FillStyle { Solid, Transparent };

    DrawingSurface();
    ~DrawingSurface();

    // Sets the size in logical pixels, the screen's device pixel ratio and
    // its logical DPI. The content is cleared.
    void resize(QSize logicalSize, qreal devicePixelRatio = 1.0, qreal logicalDpi = 96.0);

    // The whole picture takes the background colour.
    void clear();
    // The outline of an ellipse with horizontal half-axis `radius` and
    // vertical half-axis radius * aspect; filled while the fill is solid.
    void drawEllipse(float x, float y, float radius, Colour colour, float aspect);
    void drawCircle(float x, float y, float radius, Colour colour) { drawEllipse(x, y, radius, colour, 1.0f); }
    // A dot the pen's width across, centred on (x, y).
    void drawDot(float x, float y, Colour colour);

    int penWidth() const { return m_penWidth; }
    void setPenWidth(int pixels);
    void setPenMode(PenMode mode) { m_penMode = mode; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    void setFillColour(Colour colour) { m_fillColour = colour; }
    Colour backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(Colour colour) { m_backgroundColour = colour; }

    // The inner size of the drawing area in twips.
    float widthTwips() const;
    float heightTwips() const;
    // The size in logical pixels, as last set.
    QSize logicalSize() const { return m_logicalSize; }
    double twipsPerDevicePixel() const { return m_twipsPerPixel; }
    // Twips per pixel of the drawing area as widgets measure it (logical pixels).
    double twipsPerLogicalPixel() const { return m_twipsPerPixel * m_devicePixelRatio; }
    qreal devicePixelRatio() const { return m_picture.devicePixelRatio(); }
    // No pixels at all (nothing to show).
    bool isEmpty() const { return m_picture.isNull(); }

    // The finished picture: first draws what a clear left to be drawn.
    // Whoever sees the image may keep a copy of it; the next figure then
    // separates the surface's pixels from that copy before drawing.
    const QImage &image();

    // Device rows [top, bottom] of the picture, handed to `show` in bands
    // from the top down: `band` holds rows firstRow to firstRow +
    // band.height() - 1, full width, and is valid during the call only.
    // Rows still to be drawn after a clear are drawn here, a band at a time,
    // and each band is shown while it is still in the processor's cache.
    using ShowBand = std::function<void(const QImage &band, int firstRow)>;
    void showRows(int top, int bottom, const ShowBand &show);
    // Rows are still to be drawn since the last clear.
    bool hasRowsToDraw() const;

    // Counts the clears: a figure drawn before a clear is no longer on the surface.
    quint64 clearCount() const { return m_clearCount; }

    // Changed areas in logical pixels since the last call, and a hook called
    // when the surface goes from unchanged to changed.
    QRegion takeChangedRegion();
    void setChangeListener(std::function<void()> listener) { m_changeListener = std::move(listener); }

private:
    void drawFigure(const raster::Figure &figure);
    // Draws the rows still to be drawn down to `bottom`, showing those from
    // `top` (see showRows).
    void drawDeferredRows(int top, int bottom, const ShowBand &show);
    void noteChanged(const QRect &deviceRect);
    double toDevice(float twips) const { return double(twips) / m_twipsPerPixel; }

    RetainedImage m_picture;
    int m_width = 0; // device pixels
    int m_height = 0;
    qsizetype m_stride = 0;
    QSize m_logicalSize;
    qreal m_devicePixelRatio = 1.0;
    double m_twipsPerPixel = 15.0;

    int m_penWidth = 1;
    PenMode m_penMode = PenMode::Copy;
    FillStyle m_fillStyle = FillStyle::Transparent;
    Colour m_fillColour = 0;
    Colour m_backgroundColour = 0;

    std::unique_ptr<raster::Pen> m_pen;
    quint64 m_clearCount = 0;

    // After a clear the picture is drawn only when somebody looks at it:
    // the figures wait there.
    std::unique_ptr<DeferredPicture> m_deferred;

    bool m_allChanged = false;
    std::vector<QRect> m_changed; // device pixels
    std::function<void()> m_changeListener;
};
