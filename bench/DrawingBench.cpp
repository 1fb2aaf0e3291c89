// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What one full redraw costs on a 3840 x 2160 surface, against the fill that
// every redraw starts with.

#include "SurfaceFixture.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

struct ViewCase
{
    double zoom;
    float panX;
    double panY;
};

// 0.04 enlarged 46 times by 1.1, as the enlarge command reaches it.
double largestZoom()
{
    double zoom = 0.04;
    for (int i = 0; i < 46; ++i)
        zoom = zoom * 1.1;
    return zoom;
}

void BM_Fill(benchmark::State &state)
{
    SurfaceFixture &f = SurfaceFixture::shared();
    f.load();
    for (auto _ : state) {
        f.surface.clear();
        benchmark::DoNotOptimize(f.surface.image().constBits());
    }
}
BENCHMARK(BM_Fill)->Name("Fill")->Unit(benchmark::kMillisecond);

// Qt's own fill of an image of the same size, to show that the surface's
// clear is no slower: every ratio below is taken against the clear.
void BM_QImageFill(benchmark::State &state)
{
    QImage image(SurfaceFixture::kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(QRgb(0xff000000u));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QImageFill)->Name("Fill/QImage::fill")->Unit(benchmark::kMillisecond);

// A view command's work: clear, then the static scene with the snapshot.
void BM_Redraw(benchmark::State &state, ViewCase viewCase)
{
    SurfaceFixture &f = SurfaceFixture::shared();
    f.load();
    f.view.zoom = viewCase.zoom;
    f.view.panX = viewCase.panX;
    f.view.panY = viewCase.panY;
    for (auto _ : state) {
        f.surface.clear();
        f.scene.drawScene();
        benchmark::DoNotOptimize(f.surface.image().constBits());
    }
}
BENCHMARK_CAPTURE(BM_Redraw, NearView, ViewCase{0.5, 0, 0})->Name("Redraw/NearView")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, WholeSystem, ViewCase{0.04, 0, 0})
    ->Name("Redraw/WholeSystem")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, LargestZoom, ViewCase{largestZoom(), 0, 0})
    ->Name("Redraw/LargestZoom")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, FarPan, ViewCase{0.5, 10000000.0f, 10000000.0})
    ->Name("Redraw/FarPan")
    ->Unit(benchmark::kMillisecond);

// The nine planets once, in the near view; every second pass takes them away.
void BM_Planets(benchmark::State &state)
{
    SurfaceFixture &f = SurfaceFixture::shared();
    f.load();
    for (auto _ : state) {
        f.scene.drawSnapshot();
        benchmark::DoNotOptimize(f.surface.image().constBits());
    }
}
BENCHMARK(BM_Planets)->Name("Planets")->Unit(benchmark::kMicrosecond);

} // namespace
