// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReturnPressesButton.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool ReturnPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return false;
    // A held key presses once, as a held Space does. The click runs to its
    // end here: the start button's click returns when the planets stop, as
    // after Space. The keypad's Enter comes as Key_Enter with the keypad
    // modifier, which is not looked at.
    if (!key->isAutoRepeat() && button->isEnabled())
        button->click();
    return true;
}
