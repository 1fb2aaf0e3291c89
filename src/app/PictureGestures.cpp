// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureGestures.h"

#include "engine/Orrery.h"
#include "surface/SurfaceView.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QLineF>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {
// One wheel notch, in eighths of a degree.
constexpr int kNotch = 120;
// The spread of two fingers that zooms one step.
constexpr double kSpreadStep = 1.1;
} // namespace

PictureGestures::PictureGestures(SurfaceView *drawingArea, Orrery &orrery)
    : QObject(drawingArea)
    , m_drawingArea(drawingArea)
    , m_orrery(orrery)
{
    drawingArea->setAttribute(Qt::WA_AcceptTouchEvents);
    drawingArea->installEventFilter(this);
    m_holdTimer.setParent(this);
    m_holdTimer.setObjectName(QStringLiteral("fingerHold"));
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(kHoldTime);
    connect(&m_holdTimer, &QTimer::timeout, this, &PictureGestures::held);
}

bool PictureGestures::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_drawingArea)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        wheelTurned(static_cast<QWheelEvent *>(event)->angleDelta().y());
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
    // A turn the other way starts counting afresh; an event without a
    // vertical turn (a sideways scroll, the end of a touch pad's scroll)
    // keeps what has been counted.
    if ((angleDelta > 0 && m_wheelDelta < 0) || (angleDelta < 0 && m_wheelDelta > 0))
        m_wheelDelta = 0;
    m_wheelDelta += angleDelta;
    for (; m_wheelDelta >= kNotch; m_wheelDelta -= kNotch)
        m_orrery.zoomIn();
    for (; m_wheelDelta <= -kNotch; m_wheelDelta += kNotch)
        m_orrery.zoomOut();
}

double PictureGestures::panStepPixels() const
{
    return double(m_orrery.panStep()) / m_orrery.surface().twipsPerLogicalPixel();
}

bool PictureGestures::touched(QTouchEvent *event)
{
    // Touch pads scroll with the wheel's events; only touch screens pinch
    // and drag here.
    if (event->device() && event->device()->type() != QInputDevice::DeviceType::TouchScreen)
        return false;
    const QList<QEventPoint> &points = event->points();

    if (event->type() == QEvent::TouchBegin) {
        // A touch that begins on a button belongs to the button, which
        // takes it as a mouse click.
        const QPointF at = points.isEmpty() ? QPointF() : points.first().position();
        QWidget *under = m_drawingArea->childAt(at.toPoint());
        if (under && under != m_drawingArea) {
            event->ignore();
            return true;
        }
        m_landedAt = m_fingerAt = at;
        m_still = true;
        m_held = false;
        m_fingers.clear();
        m_holdTimer.start();
    }

    if (event->type() == QEvent::TouchCancel) {
        m_holdTimer.stop();
        m_still = false;
        m_fingers.clear();
        endHold();
        return true;
    }

    // A second finger, or one finger moved as far as a drag begins, is
    // neither a tap nor a hold for the rest of the sequence.
    if (points.size() > 1) {
        m_still = false;
    } else if (!points.isEmpty()) {
        m_fingerAt = points.first().position();
        if ((m_fingerAt - m_landedAt).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
            m_still = false;
    }
    if (!m_still) {
        m_holdTimer.stop();
        // A held finger that drags or pinches after all moves the picture
        // under it: it no longer points at what it asked the name of.
        endHold();
    }

    if (event->type() == QEvent::TouchEnd) {
        m_holdTimer.stop();
        m_fingers.clear();
        // Lifted after a hold, the finger has asked for a name, not a click.
        if (std::exchange(m_still, false) && !m_held)
            m_drawingArea->tap(m_fingerAt);
        endHold();
        return true;
    }

    // The first one or two fingers down pinch and drag.
    QList<QEventPoint> down;
    for (const QEventPoint &point : points) {
        if (point.state() != QEventPoint::State::Released)
            down.append(point);
    }
    std::sort(down.begin(), down.end(), [](const QEventPoint &a, const QEventPoint &b) { return a.id() < b.id(); });
    down.resize(std::min<qsizetype>(down.size(), 2));
    QList<int> fingers;
    QPointF middle;
    for (const QEventPoint &point : down) {
        fingers.append(point.id());
        middle += point.position() / double(down.size());
    }
    const double spread = down.size() == 2 ? QLineF(down.at(0).position(), down.at(1).position()).length() : 0;

    if (fingers != m_fingers) {
        // A finger landed or lifted: the fingers are measured afresh where
        // they are, so that the jump of their middle moves nothing.
        m_fingers = fingers;
        m_spreadAtStep = spread;
        m_middleAtStep = middle;
    } else if (!m_still) {
        if (fingers.size() == 2)
            spreadChanged(spread);
        middleMoved(middle);
    }
    event->accept();
    return true;
}

void PictureGestures::held()
{
    if (!m_still)
        return;
    m_held = true;
    emit pressedAndHeld(m_fingerAt.toPoint());
}

void PictureGestures::endHold()
{
    if (std::exchange(m_held, false))
        emit holdEnded();
}

void PictureGestures::spreadChanged(double spread)
{
    // Two fingers on one point give no measure to zoom from: the spread is
    // measured afresh once they are apart.
    if (!(spread > 0) || !(m_spreadAtStep > 0)) {
        m_spreadAtStep = spread;
        return;
    }
    while (spread >= m_spreadAtStep * kSpreadStep) {
        m_spreadAtStep *= kSpreadStep;
        m_orrery.zoomIn();
    }
    while (spread <= m_spreadAtStep / kSpreadStep) {
        m_spreadAtStep /= kSpreadStep;
        m_orrery.zoomOut();
    }
}

void PictureGestures::middleMoved(QPointF middle)
{
    // The picture follows the fingers: fingers moving right pan it right.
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
