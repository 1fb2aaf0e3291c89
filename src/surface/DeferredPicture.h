// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Figure.h"
#include "Raster.h"
#include "RetainedImage.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

// The picture a clear starts, drawn only when its rows are asked for. The
// figures drawn after the clear are kept here; then they are sorted into
// bands of rows and the picture is drawn a band at a time in a buffer that
// stays in the processor's cache, each band going to the picture and to
// whoever asked for the rows. The pixels are exactly those of drawing every
// figure at once.
class DeferredPicture
{
public:
    // `band` holds rows firstRow to firstRow + band.height() - 1 of the
    // picture, full width, and is valid during the call only (the same type
    // as DrawingSurface::ShowBand).
    using ShowBand = std::function<void(const QImage &band, int firstRow)>;

    // A new picture in `picture`, of the background only: every row is still
    // to be drawn into it. The figures kept so far are dropped. The picture
    // is drawn into until the next start, and keeps its size until then.
    void start(RetainedImage &picture);
    // The rows of a band for pixel rows `stride` bytes long: 256 KiB at most,
    // which stays in the cache, and between 8 and 256 rows.
    static int bandRows(qsizetype stride);

    // Rows are still to be drawn.
    bool isPending() const { return m_readyRows < m_rows; }
    // The rows from the top that are drawn, and the rows below still hold
    // the old picture.
    int readyRows() const { return m_readyRows; }

    // Keeps a figure, to be drawn with `pen` after those kept before it.
    void add(const raster::Figure &figure, const raster::Pen &pen);

    // Draws into the picture, a band at a time, the rows still to be drawn
    // down to `bottom` on the background `background` (0x00RRGGBB), and
    // hands those of them in [top, bottom] to `show`, a band at a time while
    // the band is in the cache. The picture's pixels are separated from any
    // copy of it handed out.
    void drawRows(std::uint32_t background, int top, int bottom, const ShowBand &show);

private:
    struct KeptFigure
    {
        raster::Figure figure;
        int pen; // index in m_pens
    };
    // The figures of each band from firstBand to lastBand, in drawing order,
    // into m_bandStart and m_bandFigures.
    void sortIntoBands(int bandRows, int firstBand, int lastBand);

    RetainedImage *m_picture = nullptr;
    int m_rows = 0;
    int m_readyRows = 0;
    std::vector<KeptFigure> m_figures;
    std::vector<raster::Pen> m_pens;
    // The band being drawn: between bands it holds the background only.
    std::vector<std::uint32_t> m_band;
    std::uint32_t m_bandBackground = 0;
    std::vector<raster::ChangedColumns> m_bandSpans; // what the figures changed in each row of the band
    std::vector<int> m_bandStart;   // where each band's figures start in m_bandFigures
    std::vector<int> m_bandFigures; // the figures of each band in drawing order
    std::vector<int> m_bandFillAt;
};
