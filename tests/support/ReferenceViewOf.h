// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReferenceBodies.h"
#include "scene/ViewState.h"

namespace reference {

// The view values the independent rules read, taken from a view state of
// the program.
inline View viewOf(const ViewState &state)
{
    View view;
    view.zoom = state.zoom;
    view.tilt = state.tilt;
    view.centerX = state.centerX;
    view.centerY = state.centerY;
    view.unitLen = state.unitLength;
    view.panX = state.panX;
    view.panY = state.panY;
    return view;
}

} // namespace reference
