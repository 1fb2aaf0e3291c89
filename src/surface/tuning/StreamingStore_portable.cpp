// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamingStore.h"

#include <algorithm>
#include <cstring>

namespace tuning {

// Plain memcpy through the caches; like the header says, the two areas must not overlap.
void streamCopy(void *target, const void *source, std::size_t bytes)
{
    std::memcpy(target, source, bytes);
}

// OR-ing in 0xff000000 sets only the alpha byte, so 0x00123456 becomes 0xff123456.
void streamCopyOpaque(std::uint32_t *target, const std::uint32_t *source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        target[i] = source[i] | 0xff000000u;
}

// Nothing to wait for: the stores above are ordinary ones.
void finishStreaming()
{
}

void streamFill(std::uint32_t *pixels, std::size_t count, std::uint32_t pixel)
{
    std::fill(pixels, pixels + count, pixel);
}

} // namespace tuning
