// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <random>

// The program's pseudo-random source. It is never seeded, so every run draws
// the same sequence: the belt looks different at each redraw, and the series
// of belts is the same from one start of the program to the next.
class RandomSource
{
public:
    // Next value, single precision, 0 <= r < 1.
    float next()
    {
        // 24 bits fit a float's mantissa exactly, so the result never rounds up to 1.
        return float(m_engine() >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::mt19937 m_engine; // default seed, on purpose
};
