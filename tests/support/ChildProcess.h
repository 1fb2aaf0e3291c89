// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QScopeGuard>

// Ends a process a test started: asked first, then killed if it will not go.
inline void stopProcess(QProcess &process, int patienceMs = 3000)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(patienceMs)) {
        process.kill();
        process.waitForFinished(patienceMs);
    }
}

// Stops the process, should it still run, when the returned guard goes out
// of scope: a failed check leaves nothing behind.
[[nodiscard]] inline auto stopOnExit(QProcess &process)
{
    return qScopeGuard([&process] { stopProcess(process); });
}
