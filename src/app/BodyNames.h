// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scene/BodyAtPoint.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <optional>

class Orrery;
class QWidget;

// Names the Sun or the planet under the resting pointer in a tooltip large
// enough to read across a classroom, and gives screen readers the same name
// as the drawing area's description; away from every body the drawing area
// keeps its own description.
//
// The name follows what lies under the pointer: when the pointer moves, and
// at every animation step while it rests, so a planet passing under it is
// named while it is there and no longer once it has gone. The first name
// comes after a short rest of the pointer, sooner than an ordinary tooltip.
class BodyNames : public QObject
{
    Q_OBJECT

public:
    // How long the pointer rests before the first name shows.
    static constexpr int kRestMs = 200;
    // How long a name may stay up at most: a day, so in practice until the
    // pointer or the finger leaves the body or the body moves away from it.
    // Qt's own limit of some ten seconds would take the name away under a
    // resting pointer, and make it blink while the planets move.
    static constexpr int kNameShownMs = 24 * 3600 * 1000;
    // The name's text height against the drawing area's (and its buttons') font.
    static constexpr double kNameScale = 2.5;

    BodyNames(QWidget *drawingArea, Orrery &orrery);

    static QString name(Body body);

    // Shows the name of the body at `position` (the drawing area's logical
    // pixels) there, as the resting pointer would, and keeps it up to date
    // while the bodies move; returns true. Where no body is, hides any name
    // and returns false.
    bool showNameAt(QPoint position);
    // Hides the name, and names nothing more until the pointer moves again.
    void hideName();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pointerMoved(QPoint position);
    void pointerLeft();
    void bodiesMoved();
    void removeName();
    void describe(const QString &description);
    bool nameShown() const;
    void setNameFont();

    QWidget *m_drawingArea;
    Orrery &m_orrery;
    QString m_ownDescription;
    // Where the pointer stands on the free picture (not on a button), if it does.
    std::optional<QPoint> m_pointer;
    // Runs while the pointer has not yet rested long enough for a first name.
    QTimer m_rest;
    QString m_shownName;
};
