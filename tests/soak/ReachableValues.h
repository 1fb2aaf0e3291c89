// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values the view commands can give tilt and zoom, as repeated
// double sums and products give them from the values at load and reset.

#include <set>

namespace soak {

// Every value tilt can take: from 1 (load and reset), the guarded steps of
// 0.045 down and up, as repeated double sums give them.
std::set<double> reachableTilts();

// Every value zoom can take: the two presets, then the guarded steps by
// 1.1 up and down, as repeated double products give them. Products and
// quotients in mixed order round differently, so this set is larger than the
// 55 powers and its lowest value lies a few units in the last place below
// 0.04 / 1.1^8 as eight divisions give it.
std::set<double> reachableZooms();

} // namespace soak
