// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class DrawingSurface;
class QPainter;

// Shows the retained surface and reports what happens to the drawing area:
// its size and clicks on its free area. Repaints only what changed.
//
// The click is defined here, once, for the mouse and the touch screen: a left
// press and release, or a tap that a touch reader hands in (tap()), ending on
// the drawing area. What a click means is the window's business.
class SurfaceView : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceView(DrawingSurface &surface, QWidget *parent = nullptr);

    // Sizes the surface to this widget now, without waiting for a resize event.
    void syncSurfaceSize();

    // A one-finger tap, lifted at `position` (in this widget's pixels): a
    // click if it ends on the drawing area, as a mouse click must.
    void tap(QPointF position);

signals:
    // The drawing area took a new size, and the surface with it.
    void resized();
    // The window went to a screen of another scale, or its screen's scale
    // changed: the surface has the new device pixels, cleared, at the same size.
    void devicePixelRatioChanged();
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void scheduleRepaint();
    void clickEndsAt(QPointF position);
    // The image the painter paints into, where the surface's rows can be
    // copied into it directly; otherwise null.
    QImage *directTarget(QPainter &painter, const QRegion &region) const;

    DrawingSurface &m_surface;
    bool m_repaintScheduled = false;
    bool m_pressed = false;
};
