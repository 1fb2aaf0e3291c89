// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <functional>

// For the tests that run the built program as a user would.

#ifndef KESTRAVO_PROGRAM
#error "KESTRAVO_PROGRAM must name the program under test"
#endif

// The program under test: the one built here, unless KESTRAVO_PROGRAM names
// another build or an installed copy.
inline QString programPath()
{
    const QString chosen = qEnvironmentVariable("KESTRAVO_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(KESTRAVO_PROGRAM) : chosen;
}

// Polls until the condition holds or the patience runs out; the condition's
// last answer.
inline bool waitFor(const std::function<bool()> &condition, int patienceMs, int pollMs = 50)
{
    const QDeadlineTimer deadline(patienceMs);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return condition();
}
