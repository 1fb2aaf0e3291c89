// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class DrawingSurface;
class QPainter;

// Shows the retained surface and reports what happens to the drawing area:
// its size and clicks on its free area. Repaints only what changed.
class SurfaceView : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceView(DrawingSurface &surface, QWidget *parent = nullptr);

    // Sizes the surface to this widget now, without waiting for a resize event.
    void syncSurfaceSize();

signals:
    // The drawing area took a new size, and the surface with it.
    void resized();
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void scheduleRepaint();
    // The image the painter paints into, where the surface's rows can be
    // copied into it directly; otherwise null.
    QImage *directTarget(QPainter &painter, const QRegion &region) const;

    DrawingSurface &m_surface;
    bool m_repaintScheduled = false;
    bool m_pressed = false;
};
