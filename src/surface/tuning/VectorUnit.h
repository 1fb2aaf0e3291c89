// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The processor's vector unit, where using it well measurably pays.
namespace tuning {

// Puts the vector unit back into the state the program's own arithmetic
// expects after a library routine may have left it otherwise.
void settleVectorUnit();

// XORs `count` pixels with `pixel`.
void xorSpan(std::uint32_t *pixels, int count, std::uint32_t pixel);

} // namespace tuning
