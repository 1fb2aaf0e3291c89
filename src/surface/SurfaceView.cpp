// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SurfaceView.h"

#include "DrawingSurface.h"
#include "tuning/StreamingStore.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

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
    // Qt 6.4 tells a widget that its window moved to another screen by
    // ScreenChangeInternal; from 6.6 on, any change of the scale, also of
    // the same screen, comes as DevicePixelRatioChange.
    const bool screenChanged = event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                               || event->type() == QEvent::DevicePixelRatioChange
#endif
        ;
    if (screenChanged && devicePixelRatioF() != m_surface.devicePixelRatio() && !m_surface.isEmpty()) {
        const bool handled = QWidget::event(event);
        syncSurfaceSize();
        emit devicePixelRatioChanged();
        return handled;
    }
    return QWidget::event(event);
}

void SurfaceView::paintEvent(QPaintEvent *event)
{
    if (m_surface.isEmpty())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = m_surface.devicePixelRatio();
    // Small changes, such as the planets of an animation step, are copied
    // by the painter from the finished picture.
    if (ratio != 1.0 || !m_surface.hasRowsToDraw()) {
        for (const QRect &rect : event->region()) {
            const QRectF source(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
            painter.drawImage(QRectF(rect), m_surface.image(), source);
        }
        return;
    }
    // After a clear, and device pixels being logical ones: each changed area
    // is copied from the surface's rows as they come, so that the picture is
    // drawn and copied to the window one band at a time, while the band is
    // in the cache, instead of drawn whole and then read back from memory.
    QImage *windowImage = directTarget(painter, event->region());
    const QPoint offset = painter.deviceTransform().map(QPoint(0, 0));
    // The backing store owns its image alone: bits() does not copy it.
    uchar *const windowBits = windowImage ? windowImage->bits() : nullptr;
    const qsizetype windowStride = windowImage ? windowImage->bytesPerLine() : 0;
    for (const QRect &rect : event->region()) {
        m_surface.showRows(rect.top(), rect.bottom(), [&](const QImage &band, int firstRow) {
            if (!windowImage) {
                painter.drawImage(QPoint(rect.left(), firstRow), band,
                                  QRect(rect.left(), 0, rect.width(), band.height()));
                return;
            }
            for (int row = 0; row < band.height(); ++row) {
                uchar *const target = windowBits + qsizetype(offset.y() + firstRow + row) * windowStride
                                      + qsizetype(offset.x() + rect.left()) * 4;
                const uchar *const source = band.constScanLine(row) + qsizetype(rect.left()) * 4;
                tuning::streamCopyOpaque(reinterpret_cast<std::uint32_t *>(target),
                                         reinterpret_cast<const std::uint32_t *>(source), std::size_t(rect.width()));
            }
        });
    }
    if (windowImage)
        tuning::finishStreaming();
}

QImage *SurfaceView::directTarget(QPainter &painter, const QRegion &region) const
{
    // The window's pixels are an image of the surface's own format, and the
    // painter only moves and clips: the bands can go there without the
    // painter's copy, with streaming stores, as the window's picture is far
    // larger than the cache and read next by the window system, not by us.
    // QPainter has no way to write with streaming stores. Measured at
    // 3840 x 2160 after a view command: the painter's copy of the bands took
    // about 4 ms of the 9 ms of processor time of a redraw; with this copy,
    // key to screen (make latency) was 16 ms against 24-28 ms for the same
    // copy with plain stores.
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    // Opaque pixels are the same in both formats.
    const bool sameFormat =
        image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    if (!sameFormat || image->devicePixelRatio() != 1.0
        || painter.deviceTransform().type() > QTransform::TxTranslate)
        return nullptr;
    // Every pixel written must be one the painter may write.
    const QRegion target = region.translated(painter.deviceTransform().map(QPoint(0, 0)));
    if (!(target - engine->systemClip()).isEmpty() || !image->rect().contains(target.boundingRect()))
        return nullptr;
    return image;
}

void SurfaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt sends a hidden widget's resize when it is shown, also when the size
    // stayed: the surface has that size and its picture already, and taking
    // the size again would only clear it and have it drawn anew.
    if (event->size() == m_surface.logicalSize())
        return;
    syncSurfaceSize();
    emit resized();
}

void SurfaceView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void SurfaceView::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton)
        clickEndsAt(event->position());
}

void SurfaceView::mouseDoubleClickEvent(QMouseEvent *)
{
    // Qt makes the second press of a double-click this event, which a widget
    // takes as a press by default. Here it is nothing, so the release after
    // it is no second click: a double-click counts as one click.
    m_pressed = false;
}

void SurfaceView::tap(QPointF position)
{
    clickEndsAt(position);
}

void SurfaceView::clickEndsAt(QPointF position)
{
    // Let go off the drawing area (the pointer or the finger having slipped
    // out of the window), it is no click.
    if (rect().contains(position.toPoint()))
        emit clicked();
}
