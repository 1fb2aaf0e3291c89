// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Return and Enter, the keypad's too, press the button that holds the
// keyboard focus, as Space does: a presenter's remote sends Return.
//
// A push button with autoDefault on would click on Return by itself, outside
// a dialog as well; the window's buttons have it off (it is on by default
// only in dialogs), because such a button clicks again at every repeat of a
// held key and is drawn with room for the frame of a default button.
class ReturnPressesButton : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
