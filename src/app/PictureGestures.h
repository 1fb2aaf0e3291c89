// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTimer>

#include <chrono>

class Orrery;
class QTouchEvent;
class SurfaceView;

// The wheel and the touch screen on the drawing area, turned into the
// orrery's own commands with their guards:
// - a wheel notch away from the user zooms in, toward the user zooms out;
//   smaller deltas add up to whole notches, one step each, and a turn the
//   other way starts counting afresh;
// - spreading two fingers by a factor of 1.1 zooms in one step, closing them
//   by as much zooms out;
// - one finger or two moving by one pan step pan once, the picture following
//   the fingers;
// - one finger down and up again without moving and without resting is a
//   tap, handed to the drawing area as its click;
// - one finger resting still for about half a second is pressed and held,
//   which asks for the name of what lies under it, and is no tap; the hold
//   ends when that finger lifts, or drags or pinches after all.
class PictureGestures : public QObject
{
    Q_OBJECT

public:
    // How long a still finger rests before it is held: long enough for a
    // tap, short enough that a pupil does not lift the finger first.
    static constexpr std::chrono::milliseconds kHoldTime{500};

    PictureGestures(SurfaceView *drawingArea, Orrery &orrery);

signals:
    // A finger rests still on the picture at `position`, in the drawing
    // area's logical pixels.
    void pressedAndHeld(QPoint position);
    // The held finger asks for no name any more: it has lifted, begun to
    // drag, been joined by a second finger, or its touch was taken away.
    void holdEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wheelTurned(int angleDelta);
    bool touched(QTouchEvent *event);
    void held();
    void endHold();
    void spreadChanged(double spread);
    void middleMoved(QPointF middle);
    // One pan step (a sixth of the unit length) in the drawing area's pixels.
    double panStepPixels() const;

    SurfaceView *m_drawingArea;
    Orrery &m_orrery;
    int m_wheelDelta = 0;

    // The touch sequence under way, from the first finger down to the last
    // one up.
    // Whether it is still a possible tap or hold: one finger, never farther
    // than the drag distance from where it landed.
    bool m_still = false;
    bool m_held = false;
    QPointF m_landedAt;
    QPointF m_fingerAt;
    QTimer m_holdTimer;
    // The fingers that pinch and drag (the one or two first down, as ids),
    // their spread and middle when the last step was taken; a spread of 0
    // gives no measure to zoom from.
    QList<int> m_fingers;
    double m_spreadAtStep = 0;
    QPointF m_middleAtStep;
};
