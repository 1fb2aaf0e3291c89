// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scene/BodyAtPoint.h"

#include <QObject>
#include <QString>

class Orrery;
class QWidget;

// Names the Sun or the planet under the resting pointer in a tooltip, and
// gives screen readers the same name as the drawing area's description;
// away from every body the drawing area keeps its own description.
class BodyNames : public QObject
{
    Q_OBJECT

public:
    BodyNames(QWidget *drawingArea, Orrery &orrery);

    static QString name(Body body);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_drawingArea;
    Orrery &m_orrery;
    QString m_ownDescription;
};
