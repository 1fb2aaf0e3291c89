// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// Writes to memory that will not be read again soon, past the processor's
// caches where the platform allows (see StreamingStore_x86.cpp).
namespace tuning {

// Copies `bytes` bytes from `source` to `target`; the areas do not overlap.
void streamCopy(void *target, const void *source, std::size_t bytes);

// Copies `count` pixels with their alpha set to opaque, as painting an
// RGB32 image onto an ARGB32_Premultiplied one does. Call finishStreaming()
// after the last of a series, before anybody else reads what was written.
void streamCopyOpaque(std::uint32_t *target, const std::uint32_t *source, std::size_t count);
void finishStreaming();

// Sets `count` pixels to `pixel`.
void streamFill(std::uint32_t *pixels, std::size_t count, std::uint32_t pixel);

} // namespace tuning
