// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>

// Reading a screenshot: where a colour lies, and where two screenshots differ.
// A pixel (i, j) covers [i, i + 1) x [j, j + 1), so its centre is (i + 0.5, j + 0.5).
namespace picture {

struct Blob
{
    int pixels = 0;
    QPointF centre; // mean of the pixel centres
    QRectF bounds;  // pixel-edge bounds
};

struct Disc
{
    QPointF centre;
    double radius = 0;
};

// The pixels of exactly this colour in an area, or in a disc.
Blob findColour(const QImage &image, QRgb colour, const QRectF &area);
Blob findColour(const QImage &image, QRgb colour, const Disc &disc);

// The first pixel at which two screenshots of the same size differ, outside
// every disc given (and inside `within` if that is not null).
std::optional<QPoint> firstDifference(const QImage &a, const QImage &b, const QList<Disc> &except = {},
                                      const QRect &within = {});

// The window's drawing area: its client area below the menu bar, whose rows
// are mostly background on the right, where no button stands.
std::optional<QRect> findDrawingArea(const QImage &screenshot, const QRect &client, QRgb background);

} // namespace picture
