// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

// Sleeps the calling thread until the deadline, never less, and as little
// past it as the system allows.
void sleepUntil(std::chrono::steady_clock::time_point deadline);
