// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

#include <utility>

// The retained picture's image, written through the address of its pixels.
//
// QImage::bits() checks for sharing each time, which costs more than the
// pixels of a dot: the address is asked once and kept. It stays valid only
// while nobody else can hold a copy of the image, so handing the image out
// (shared()) forgets it, and the next write asks again, which separates the
// pixels from that copy.
class RetainedImage
{
public:
    // A new image; the old one, and its address, are dropped.
    void reset(QImage image)
    {
        m_image = std::move(image);
        m_pixels = nullptr;
    }

    QSize size() const { return m_image.size(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    qsizetype stride() const { return m_image.bytesPerLine(); }
    qreal devicePixelRatio() const { return m_image.devicePixelRatio(); }
    bool isNull() const { return m_image.isNull(); }

    // The pixels to write, separated from any copy handed out before.
    uchar *pixels()
    {
        if (!m_pixels)
            m_pixels = m_image.bits();
        return m_pixels;
    }
    // The pixels to read, wherever they are.
    const uchar *constPixels() const { return m_image.constBits(); }

    // The image for someone who may keep a copy of it.
    const QImage &shared()
    {
        m_pixels = nullptr;
        return m_image;
    }

private:
    QImage m_image;
    uchar *m_pixels = nullptr; // m_image.bits() while nobody else can hold the image
};
