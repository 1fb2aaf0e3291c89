// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// The scale of the projector mode (kestravo --projector): the whole window,
// buttons, captions, tooltips and the question box, as large as the screen
// allows. It is the largest multiple of a quarter, at most 4 and at least 1,
// at which `contentWidth` (the width, in pixels at scale 1, of whatever must
// fit across the window: the button row, which is wider than the menu bar)
// fits across `screenWidth` pixels. A screen that could not be measured gets
// a plain 2.
double projectorScale(std::optional<int> screenWidth, int contentWidth);
