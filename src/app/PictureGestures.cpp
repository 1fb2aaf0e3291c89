// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureGestures.h"

#include "engine/Orrery.h"

#include <QInputDevice>
#include <QLineF>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {
// One wheel notch, in eighths of a degree.
constexpr int kNotch = 120;
} // namespace

PictureGestures::PictureGestures(QWidget *drawingArea, Orrery &orrery)
    : QObject(drawingArea)
    , m_drawingArea(drawingArea)
    , m_orrery(orrery)
{
    drawingArea->setAttribute(Qt::WA_AcceptTouchEvents);
    drawingArea->installEventFilter(this);
}

bool PictureGestures::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_drawingArea)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        wheelTurned(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt makes the second press of a double-click this event, which a
        // widget takes as a press by default; here it is nothing, so the
        // release after it is no click.
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touched(static_cast<QTouchEvent *>(event));
    default:
        return false;
    }
}

void PictureGestures::wheelTurned(int angleDelta)
{
    // A turn the other way starts counting afresh.
    if ((angleDelta > 0 && m_wheelDelta < 0) || (angleDelta < 0 && m_wheelDelta > 0))
        m_wheelDelta = 0;
    m_wheelDelta += angleDelta;
    for (; m_wheelDelta >= kNotch; m_wheelDelta -= kNotch)
        m_orrery.zoomIn();
    for (; m_wheelDelta <= -kNotch; m_wheelDelta += kNotch)
        m_orrery.zoomOut();
}

double PictureGestures::panStepPixels()
{
    return double(m_orrery.panStep()) / m_orrery.surface().twipsPerLogicalPixel();
}

bool PictureGestures::touched(QTouchEvent *event)
{
    // Touch pads scroll with the wheel's events; only touch screens pinch
    // and drag here.
    if (event->device() && event->device()->type() != QInputDevice::DeviceType::TouchScreen)
        return false;

    if (event->type() == QEvent::TouchBegin) {
        // A touch that begins on a button belongs to the button, which
        // takes it as a mouse click.
        const QPointF at = event->points().isEmpty() ? QPointF() : event->points().first().position();
        QWidget *under = m_drawingArea->childAt(at.toPoint());
        if (under && under != m_drawingArea) {
            event->ignore();
            return true;
        }
        m_firstFinger = m_secondFinger = -1;
        m_manyFingers = false;
    }

    QList<QEventPoint> down;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::State::Released)
            down.append(point);
    }
    if (event->points().size() > 1)
        m_manyFingers = true;

    if (event->type() == QEvent::TouchCancel) {
        m_firstFinger = m_secondFinger = -1;
        return true;
    }

    if (event->type() == QEvent::TouchEnd) {
        // One finger down and up again on the picture: the click of a touch
        // screen.
        const bool tap = !m_manyFingers && event->points().size() == 1
                         && m_drawingArea->rect().contains(event->points().first().position().toPoint());
        m_firstFinger = m_secondFinger = -1;
        if (tap)
            m_orrery.togglePlanets();
        return true;
    }

    if (down.size() < 2) {
        m_firstFinger = m_secondFinger = -1;
    } else {
        const QEventPoint &first = down.at(0);
        const QEventPoint &second = down.at(1);
        if (first.id() != m_firstFinger || second.id() != m_secondFinger) {
            // A new pair of fingers: measure from where they are now.
            m_firstFinger = first.id();
            m_secondFinger = second.id();
            m_spreadAtStep = QLineF(first.position(), second.position()).length();
            m_middleAtStep = (first.position() + second.position()) / 2;
        } else {
            fingersMoved(first.position(), second.position());
        }
    }
    event->accept();
    return true;
}

void PictureGestures::fingersMoved(QPointF first, QPointF second)
{
    constexpr double kSpreadStep = 1.1;
    const double spread = QLineF(first, second).length();
    if (m_spreadAtStep > 0) {
        while (spread >= m_spreadAtStep * kSpreadStep) {
            m_spreadAtStep *= kSpreadStep;
            m_orrery.zoomIn();
        }
        while (spread <= m_spreadAtStep / kSpreadStep) {
            m_spreadAtStep /= kSpreadStep;
            m_orrery.zoomOut();
        }
    } else {
        m_spreadAtStep = spread;
    }

    // The picture follows the fingers: fingers moving right pan it right.
    const QPointF middle = (first + second) / 2;
    const double step = panStepPixels();
    if (!(step > 0))
        return;
    for (; middle.x() - m_middleAtStep.x() >= step; m_middleAtStep.rx() += step)
        m_orrery.panRight();
    for (; m_middleAtStep.x() - middle.x() >= step; m_middleAtStep.rx() -= step)
        m_orrery.panLeft();
    for (; middle.y() - m_middleAtStep.y() >= step; m_middleAtStep.ry() += step)
        m_orrery.panDown();
    for (; m_middleAtStep.y() - middle.y() >= step; m_middleAtStep.ry() -= step)
        m_orrery.panUp();
}
