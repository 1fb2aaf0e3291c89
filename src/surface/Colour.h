// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// A colour as the program handles it: red in the lowest byte, green in the
// next and blue in the third.
using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b)
{
    return Colour(r & 0xff) | (Colour(g & 0xff) << 8) | (Colour(b & 0xff) << 16);
}

// The same colour as a 0x00RRGGBB pixel of the retained image.
constexpr std::uint32_t toPixel(Colour c)
{
    return ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}
