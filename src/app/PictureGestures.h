// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointF>

class Orrery;
class QTouchEvent;
class QWidget;

// The wheel, the touch screen and the double-click on the drawing area,
// turned into the orrery's own commands with their guards:
// - a wheel notch away from the user zooms in, toward the user zooms out;
//   smaller deltas add up to whole notches, one step each;
// - spreading two fingers by a factor of 1.1 zooms in one step, closing them
//   by as much zooms out; moving them by one pan step pans once, the
//   picture following the fingers;
// - a one-finger tap is a click on the picture, as a mouse click is;
// - the second press of a double-click is no second click.
class PictureGestures : public QObject
{
    Q_OBJECT

public:
    PictureGestures(QWidget *drawingArea, Orrery &orrery);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wheelTurned(int angleDelta);
    bool touched(QTouchEvent *event);
    void fingersMoved(QPointF first, QPointF second);
    // One pan step (a sixth of the unit length) in the drawing area's pixels.
    double panStepPixels();

    QWidget *m_drawingArea;
    Orrery &m_orrery;
    int m_wheelDelta = 0;

    // The touch sequence under way: the two fingers that pinch and drag, as
    // ids, and where they stood when the last step was taken.
    int m_firstFinger = -1;
    int m_secondFinger = -1;
    double m_spreadAtStep = 0;
    QPointF m_middleAtStep;
    bool m_manyFingers = false; // more than one finger touched during the sequence
};
