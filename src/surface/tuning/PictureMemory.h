// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>

// Memory for the retained picture, and hints about how it is about to be used.
namespace tuning {

// A picture of the given size in QImage::Format_RGB32. Where the system can
// back a large picture with large pages, it does (see PictureMemory_linux.cpp).
QImage allocatePicture(QSize size);

// Asks for the cache line at `address` ahead of a write; only a hint.
inline void prefetchForWrite(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

} // namespace tuning
