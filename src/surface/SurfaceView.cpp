// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SurfaceView.h"

#include "DrawingSurface.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
const QEvent::Type RepaintChanged = QEvent::Type(QEvent::registerEventType());
} // namespace

SurfaceView::SurfaceView(DrawingSurface &surface, QWidget *parent)
    : QWidget(parent)
    , m_surface(surface)
{
    // The surface paints every pixel: no background fill, no system repaint of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_surface.setChangeListener([this] { scheduleRepaint(); });
}

void SurfaceView::syncSurfaceSize()
{
    m_surface.resize(size(), devicePixelRatioF(), logicalDpiX());
}

void SurfaceView::scheduleRepaint()
{
    // One posted event per burst of drawing: it is handled at the next event
    // pass, so what a handler drew is on the screen when events are next handled.
    if (m_repaintScheduled)
        return;
    m_repaintScheduled = true;
    QCoreApplication::postEvent(this, new QEvent(RepaintChanged));
}

bool SurfaceView::event(QEvent *event)
{
    if (event->type() == RepaintChanged) {
        m_repaintScheduled = false;
        const QRegion changed = m_surface.takeChangedRegion();
        // Painted at once rather than queued: an animation step shows its
        // planets in the event pass right after drawing them, before its wait.
        if (!changed.isEmpty() && isVisible())
            repaint(changed);
        return true;
    }
    return QWidget::event(event);
}

void SurfaceView::paintEvent(QPaintEvent *event)
{
    const QImage &image = m_surface.image();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = image.devicePixelRatio();
    for (const QRect &rect : event->region()) {
        const QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
        painter.drawImage(QRectF(rect), image, source);
    }
}

void SurfaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncSurfaceSize();
    emit resized();
}

void SurfaceView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void SurfaceView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a left press and release on the free drawing area.
    if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_pressed = false;
        emit clicked();
        return;
    }
    m_pressed = false;
}
