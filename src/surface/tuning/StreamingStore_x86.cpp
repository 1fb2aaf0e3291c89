// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamingStore.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tuning {

// A finished band of the picture goes to memory with non-temporal stores:
// the picture of a large window is far larger than the caches, and plain
// stores first read every line they write and then push other data out.
// Measured on a 3840 x 2160 picture out of the cache: a plain fill took
// 4.0 ms, a streaming one 1.4 ms; memcpy of a band keeps plain stores at
// this size. The C++ library has no streaming copy, and Qt's fills and
// image copies use plain stores, hence the instructions.
void streamCopy(void *target, const void *source, std::size_t bytes)
{
    auto *to = static_cast<unsigned char *>(target);
    const auto *from = static_cast<const unsigned char *>(source);
    const std::size_t head = std::min(bytes, (16 - reinterpret_cast<std::uintptr_t>(to) % 16) % 16);
    std::memcpy(to, from, head);
    to += head;
    from += head;
    bytes -= head;
    for (; bytes >= 64; bytes -= 64, to += 64, from += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 48));
        _mm_stream_si128(reinterpret_cast<__m128i *>(to), a);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + 48), d);
    }
    _mm_sfence(); // the streamed lines are visible before anything reads them
    std::memcpy(to, from, bytes);
}

void streamCopyOpaque(std::uint32_t *target, const std::uint32_t *source, std::size_t count)
{
    std::size_t i = 0;
    for (; i < count && reinterpret_cast<std::uintptr_t>(target + i) % 16 != 0; ++i)
        target[i] = source[i] | 0xff000000u;
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    for (; i + 8 <= count; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i + 4));
        _mm_stream_si128(reinterpret_cast<__m128i *>(target + i), _mm_or_si128(a, alpha));
        _mm_stream_si128(reinterpret_cast<__m128i *>(target + i + 4), _mm_or_si128(b, alpha));
    }
    for (; i < count; ++i)
        target[i] = source[i] | 0xff000000u;
}

// One fence after a series of rows: a fence after each row of a 3840 x 2160
// window waited for every row to reach memory and made the copy about twice
// as slow.
void finishStreaming()
{
    _mm_sfence();
}

void streamFill(std::uint32_t *pixels, std::size_t count, std::uint32_t pixel)
{
    std::size_t i = 0;
    for (; i < count && reinterpret_cast<std::uintptr_t>(pixels + i) % 16 != 0; ++i)
        pixels[i] = pixel;
    const __m128i four = _mm_set1_epi32(int(pixel));
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i *>(pixels + i), four);
    _mm_sfence();
    for (; i < count; ++i)
        pixels[i] = pixel;
}

} // namespace tuning
