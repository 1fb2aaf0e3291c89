// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReachableValues.h"

#include "engine/Orrery.h"

#include <vector>

namespace soak {

// Walks every tilt the step commands can reach from 1 with a worklist. A value is expanded only on
// its first insertion, and a step is pushed only where the same guard as the orrery's passes, so
// the set holds the exact doubles that repeated sums give.
std::set<double> reachableTilts()
{
    std::set<double> values;
    std::vector<double> pending{1.0};
    while (!pending.empty()) {
        const double tilt = pending.back();
        pending.pop_back();
        // insert().second is false for a value already found by another path, so it is not
        // expanded twice.
        if (!values.insert(tilt).second)
            continue;
        if (tilt > Orrery::kLowerTiltGuard)
            pending.push_back(tilt - Orrery::kTiltStep);
        if (tilt < Orrery::kUpperTiltGuard)
            pending.push_back(tilt + Orrery::kTiltStep);
    }
    return values;
}

std::set<double> reachableZooms()
{
    std::set<double> values;
    // Both presets are roots, because the whole-system and near commands set zoom to them directly
    // from any state.
    std::vector<double> pending{Orrery::kNearZoom, Orrery::kWholeSystemZoom};
    while (!pending.empty()) {
        const double zoom = pending.back();
        pending.pop_back();
        if (!values.insert(zoom).second)
            continue;
        // The guards are written as !(>) and !(<), matching the acceptance tests in issueViewStep.
        if (!(zoom > Orrery::kUpperZoomGuard))
            pending.push_back(zoom * Orrery::kZoomFactor);
        if (!(zoom < Orrery::kLowerZoomGuard))
            pending.push_back(zoom / Orrery::kZoomFactor);
    }
    return values;
}

} // namespace soak
