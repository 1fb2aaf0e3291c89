// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VectorUnit.h"

namespace tuning {

void settleVectorUnit()
{
}

void xorSpan(std::uint32_t *pixels, int count, std::uint32_t pixel)
{
    for (int x = 0; x < count; ++x)
        pixels[x] ^= pixel;
}

} // namespace tuning
