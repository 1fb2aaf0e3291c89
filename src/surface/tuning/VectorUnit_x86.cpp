// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VectorUnit.h"

#include <emmintrin.h>
#include <immintrin.h>

namespace tuning {

namespace {
__attribute__((target("avx"))) void zeroUpperVectorHalves()
{
    _mm256_zeroupper();
}
} // namespace

// Qt's AVX fills (QImage::fill, the rectangle fills that paint the buttons)
// return with the upper halves of the vector registers still in use. Until
// something clears them, every SSE instruction of the program's own scalar
// maths waits on them: measured on an AVX-512 Xeon, the 3142 positions of
// Pluto's orbit then took 0.9 ms instead of 0.05 ms, and a whole redraw twice
// as long. Neither Qt nor the C++ library offers a way to clear them, hence
// the instruction itself, before the surface's figures are computed.
void settleVectorUnit()
{
    static const bool hasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (hasAvx)
        zeroUpperVectorHalves();
}

// The compiler leaves the plain loop at one pixel at a time; four at a time
// took some 40 % less time for the filled Sun of the largest zoom, 200,000
// pixels, and 10 % less for the orbits.
void xorSpan(std::uint32_t *pixels, int count, std::uint32_t pixel)
{
    int x = 0;
    const __m128i four = _mm_set1_epi32(int(pixel));
    for (; x + 4 <= count; x += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels + x);
        _mm_storeu_si128(at, _mm_xor_si128(_mm_loadu_si128(at), four));
    }
    for (; x < count; ++x)
        pixels[x] ^= pixel;
}

} // namespace tuning
