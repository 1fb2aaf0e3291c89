// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProjectorScale.h"

namespace {

constexpr int kQuartersAtMost = 16;  // scale 4: the captions of a 4K board readable from the back
constexpr int kQuartersAtLeast = 4;  // scale 1: never smaller than without the mode
constexpr double kUnmeasuredScale = 2;

} // namespace

double projectorScale(std::optional<int> screenWidth, int contentWidth)
{
    if (!screenWidth || *screenWidth <= 0)
        return kUnmeasuredScale;
    // In whole quarters, so that no rounding decides a case at the edge:
    // content * quarters / 4 <= screen.
    for (int quarters = kQuartersAtMost; quarters > kQuartersAtLeast; --quarters) {
        if (static_cast<long long>(contentWidth) * quarters <= static_cast<long long>(*screenWidth) * 4)
            return quarters / 4.0;
    }
    return kQuartersAtLeast / 4.0;
}
