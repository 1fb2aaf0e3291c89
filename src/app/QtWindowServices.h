// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "animation/WindowServices.h"

#include <QPointer>
#include <QWidget>

// The window services on Qt: the event pass is one round of the
// application's event processing, the wait a sleep of the thread, the
// question a QMessageBox titled with the application's name.
class QtWindowServices : public WindowServices
{
public:
    explicit QtWindowServices(QWidget *dialogParent = nullptr);

    void processEvents() override;
    void wait(int milliseconds) override;
    Answer ask(const QString &question) override;

private:
    QPointer<QWidget> m_dialogParent;
};
