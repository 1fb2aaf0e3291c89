// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProjectorMonitor.h"

// Without X11 (Windows, macOS, the portable build) there is nothing to ask
// before Qt starts.
std::optional<ProjectorMonitor> monitorBeforeStart(const QString &)
{
    return std::nullopt;
}
