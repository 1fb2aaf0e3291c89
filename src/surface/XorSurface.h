#pragma once

#include "Raster.h"
#include "Rgb.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <functional>
#include <vector>

// The retained picture of the main window, drawn with the pen modes and fill
// settings the scene uses.
//
// Coordinates and lengths are twips (1440 to the logical inch) from the
// top-left corner, handed over in single precision. The image itself holds
// device pixels, so on a screen scaled by 2 every twip is half a device pixel
// and pen widths double: the picture keeps its size and stays sharp.
//
// The surface remembers which areas changed since the window last showed
// them, so that the window repaints only those.
class XorSurface
{
public:
    enum DrawModes { CopyPen = 13, XorPen = 7 };
    enum FillStyles { Solid = 0, Transparent = 1 };

    XorSurface();

    // Sets the size of the drawing area in logical pixels, the screen's
    // device pixel ratio and its logical DPI. The content is cleared.
    void resize(QSize logicalSize, qreal devicePixelRatio = 1.0, qreal logicalDpi = 96.0);

    void Cls();
    void Circle(float x, float y, float radius, Colour colour, float aspect = 1.0f);
    void PSet(float x, float y, Colour colour);

    int DrawWidth() const { return m_drawWidth; }
    void DrawWidth(int pixels);
    int DrawMode() const { return m_drawMode; }
    void DrawMode(int mode) { m_drawMode = mode; }
    int FillStyle() const { return m_fillStyle; }
    void FillStyle(int style) { m_fillStyle = style; }
    Colour FillColor() const { return m_fillColour; }
    void FillColor(Colour colour) { m_fillColour = colour; }
    Colour BackColor() const { return m_backColour; }
    void BackColor(Colour colour) { m_backColour = colour; }

    float ScaleWidth() const;
    float ScaleHeight() const;
    double twipsPerDevicePixel() const { return m_twipsPerPixel; }

    // Whoever sees the image may keep a copy of it; the next figure then
    // separates the surface's pixels from that copy before drawing.
    const QImage &image() const
    {
        m_pixels = nullptr;
        return m_image;
    }

    // Counts the clears: a figure drawn before a clear is no longer on the surface.
    quint64 clearCount() const { return m_clearCount; }

    // Changed areas in logical pixels since the last call, and a hook called
    // when the surface goes from unchanged to changed.
    QRegion takeChangedRegion();
    void setChangeListener(std::function<void()> listener) { m_changeListener = std::move(listener); }

private:
    template<typename Figure>
    void drawFigure(Figure &&figure);
    void noteChanged(const QRect &deviceRect);
    const raster::Pen &pen();
    double toDevice(float twips) const { return double(twips) / m_twipsPerPixel; }

    QImage m_image;
    int m_width = 0;  // device pixels
    int m_height = 0;
    qsizetype m_stride = 0;
    mutable uchar *m_pixels = nullptr; // m_image.bits() while nobody else can hold the image
    QSize m_logicalSize;
    qreal m_devicePixelRatio = 1.0;
    double m_twipsPerPixel = 15.0;

    int m_drawWidth = 1;
    int m_drawMode = CopyPen;
    int m_fillStyle = Transparent;
    Colour m_fillColour = 0;
    Colour m_backColour = 0;

    raster::Pen m_pen{1};
    quint64 m_clearCount = 0;

    bool m_allChanged = false;
    std::vector<QRect> m_changed; // device pixels
    std::function<void()> m_changeListener;
};
