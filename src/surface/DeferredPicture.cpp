// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeferredPicture.h"

#include "tuning/StreamingStore.h"
#include "tuning/VectorUnit.h"

#include <algorithm>
#include <cstring>

int DeferredPicture::bandRows(qsizetype stride)
{
    constexpr qsizetype kBandBytes = 256 * 1024;
    return int(std::clamp<qsizetype>(kBandBytes / stride, 8, 256));
}

void DeferredPicture::start(RetainedImage &picture)
{
    m_picture = &picture;
    m_rows = picture.height();
    m_readyRows = 0;
    m_figures.clear();
    m_pens.clear();
}

void DeferredPicture::add(const raster::Figure &figure, const raster::Pen &pen)
{
    if (m_pens.empty() || m_pens.back().width() != pen.width())
        m_pens.push_back(pen);
    m_figures.push_back({figure, int(m_pens.size()) - 1});
}

void DeferredPicture::sortIntoBands(int bandRows, int firstBand, int lastBand)
{
    // Counted first and then placed, in lists kept from one picture to the next.
    const int bandCount = lastBand - firstBand + 1;
    m_bandStart.assign(std::size_t(bandCount) + 1, 0);
    auto bandsOf = [&](const raster::Figure &figure) {
        return raster::Interval{std::max(figure.firstRow / bandRows, firstBand) - firstBand,
                                std::min(figure.lastRow / bandRows, lastBand) - firstBand};
    };
    for (const KeptFigure &kept : m_figures) {
        const raster::Interval reached = bandsOf(kept.figure);
        for (int band = reached.from; band <= reached.to; ++band)
            ++m_bandStart[std::size_t(band) + 1];
    }
    for (int band = 0; band < bandCount; ++band)
        m_bandStart[std::size_t(band) + 1] += m_bandStart[std::size_t(band)];
    m_bandFigures.resize(std::size_t(m_bandStart.back()));
    std::vector<int> &next = m_bandFillAt;
    next.assign(m_bandStart.begin(), m_bandStart.end() - 1);
    for (int i = 0; i < int(m_figures.size()); ++i) {
        const raster::Interval reached = bandsOf(m_figures[std::size_t(i)].figure);
        for (int band = reached.from; band <= reached.to; ++band)
            m_bandFigures[std::size_t(next[std::size_t(band)]++)] = i;
    }
}

void DeferredPicture::drawRows(std::uint32_t background, int top, int bottom, const ShowBand &show)
{
    bottom = std::min(bottom, m_rows - 1);
    if (bottom < m_readyRows)
        return;
    const int width = m_picture->width();
    const int height = m_rows;
    const qsizetype stride = m_picture->stride();

    // Band by band: the background, then every figure's rows in the band in
    // the order they were drawn, in a buffer that stays in the cache; then
    // the band goes to the picture with streaming stores (it is not read
    // again soon) and to `show` from the buffer. Measured at 3840 x 2160
    // after a view command (make latency): clearing and drawing the whole
    // picture and then copying it to the window took about 12.5 ms of
    // processor time, mostly waiting for memory; band by band, 6-8 ms. A
    // picture still in the cache (make bench, warm) redraws some 0.4 ms
    // slower this way, as the streaming stores always go to memory.
    const int bandRows = DeferredPicture::bandRows(stride);
    const int firstBand = m_readyRows / bandRows;
    const int lastBand = bottom / bandRows;
    sortIntoBands(bandRows, firstBand, lastBand);

    uchar *const bits = m_picture->pixels(); // separated from any copy of the picture
    // The band buffer holds the background between bands; only what the
    // figures of a band changed is set back after it. Filling the whole band
    // each time cost about 0.5 ms per 3840 x 2160 picture.
    const std::uint32_t backgroundPixel = 0xff000000u | background;
    // One row more than the band: the background to copy from.
    const std::size_t bandPixels = std::size_t(stride / 4) * std::size_t(bandRows + 1);
    if (m_band.size() != bandPixels || m_bandBackground != backgroundPixel) {
        m_band.assign(bandPixels, backgroundPixel);
        m_bandBackground = backgroundPixel;
    }
    m_bandSpans.assign(std::size_t(bandRows), raster::ChangedColumns{});
    auto *const bandBits = reinterpret_cast<uchar *>(m_band.data());
    tuning::settleVectorUnit();
    for (int band = firstBand; band <= lastBand; ++band) {
        const int bandTop = band * bandRows;
        const int rows = std::min(bandRows, height - bandTop);
        const raster::PixelRows target{bandBits, stride, width, height, bandTop, bandTop + rows - 1};
        raster::Bounds bounds{width, -1, height, -1};
        for (int at = m_bandStart[std::size_t(band - firstBand)]; at < m_bandStart[std::size_t(band - firstBand) + 1];
             ++at) {
            const KeptFigure &kept = m_figures[std::size_t(m_bandFigures[std::size_t(at)])];
            raster::paint(kept.figure, m_pens[std::size_t(kept.pen)], target, false, bounds,
                          m_bandSpans.data());
        }
        tuning::streamCopy(bits + qsizetype(bandTop) * stride, bandBits, std::size_t(rows) * std::size_t(stride));
        m_readyRows = bandTop + rows;
        if (show && bandTop + rows > top) {
            const int skip = std::max(0, top - bandTop);
            const int last = std::min(bandTop + rows - 1, bottom);
            show(QImage(bandBits + qsizetype(skip) * stride, width, last - bandTop - skip + 1, stride,
                        QImage::Format_RGB32),
                 bandTop + skip);
        }
        // Copied rather than filled: at -O2 the compiler leaves std::fill
        // one pixel at a time, memcpy is vectorised.
        const uchar *const backgroundRow = bandBits + qsizetype(bandRows) * stride;
        for (int row = 0; row < rows; ++row) {
            raster::ChangedColumns &changed = m_bandSpans[std::size_t(row)];
            for (const raster::Interval &run : changed.runs) {
                if (run.from <= run.to)
                    std::memcpy(bandBits + qsizetype(row) * stride + qsizetype(run.from) * 4,
                                backgroundRow + qsizetype(run.from) * 4, std::size_t(run.to - run.from + 1) * 4);
            }
            changed = raster::ChangedColumns{};
        }
    }
    if (!isPending()) {
        m_figures.clear();
        m_pens.clear();
    }
}
