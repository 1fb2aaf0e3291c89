// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What one full redraw costs on a 3840 x 2160 surface, against the fill that
// every redraw starts with.

#include "SurfaceFixture.h"
#include "surface/tuning/StreamingStore.h"

#include <QImage>

#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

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

// Puts the surface's picture out of every cache, as it is in the window
// after the user has looked at it for a while.
void evictPicture(const QImage &image)
{
    const auto *bits = image.constBits();
    const qsizetype bytes = image.sizeInBytes();
#if defined(__SSE2__)
    for (qsizetype at = 0; at < bytes; at += 64)
        _mm_clflush(bits + at);
    _mm_mfence();
#else
    // Without an instruction for it: enough other memory written to push it out.
    static std::vector<char> other;
    other.assign(std::size_t(bytes) * 4, char(other.size() & 0x7f));
    benchmark::DoNotOptimize(other.data());
    (void)bits;
#endif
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

// Qt's own fill of an image of the same size, for comparison with the
// surface's clear (every warm ratio below is taken against the clear). The
// clear streams its bands to memory, so a picture that is still in the cache
// fills faster with Qt's plain stores; the window's picture is not.
void BM_QImageFill(benchmark::State &state)
{
    QImage image(SurfaceFixture::kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(QRgb(0xff000000u));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QImageFill)->Name("Fill/QImage::fill")->Unit(benchmark::kMillisecond);

// The same picture filled with streaming stores, from out of the cache:
// the floor for writing every pixel once, and the reference of the cold redraws.
void BM_StreamingFill(benchmark::State &state)
{
    SurfaceFixture &f = SurfaceFixture::shared();
    f.load();
    QImage &image = const_cast<QImage &>(f.surface.image());
    for (auto _ : state) {
        state.PauseTiming();
        evictPicture(image);
        state.ResumeTiming();
        tuning::streamFill(reinterpret_cast<std::uint32_t *>(image.bits()), std::size_t(image.sizeInBytes() / 4),
                           0xff000000u);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StreamingFill)->Name("Fill/Streaming")->Iterations(40)->Unit(benchmark::kMillisecond);

// A view command's work: clear, then the static scene with the snapshot.
// Cold: the picture out of the cache first, as in the window; a fixed
// number of iterations, as the flush before each is not timed but takes long.
void BM_Redraw(benchmark::State &state, ViewCase viewCase, bool cold)
{
    SurfaceFixture &f = SurfaceFixture::shared();
    f.load();
    f.view.zoom = viewCase.zoom;
    f.view.panX = viewCase.panX;
    f.view.panY = viewCase.panY;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictPicture(f.surface.image());
            state.ResumeTiming();
        }
        f.surface.clear();
        f.scene.drawScene();
        benchmark::DoNotOptimize(f.surface.image().constBits());
    }
}
#define KESTRAVO_REDRAW(view, ...)                                                                            \
    BENCHMARK_CAPTURE(BM_Redraw, view, ViewCase{__VA_ARGS__}, false)                                          \
        ->Name("Redraw/" #view)                                                                               \
        ->Unit(benchmark::kMillisecond);                                                                      \
    BENCHMARK_CAPTURE(BM_Redraw, view##Cold, ViewCase{__VA_ARGS__}, true)                                     \
        ->Name("Redraw/Cold/" #view)                                                                          \
        ->Iterations(40)                                                                                      \
        ->Unit(benchmark::kMillisecond)
KESTRAVO_REDRAW(NearView, 0.5, 0, 0);
KESTRAVO_REDRAW(WholeSystem, 0.04, 0, 0);
KESTRAVO_REDRAW(LargestZoom, largestZoom(), 0, 0);
KESTRAVO_REDRAW(FarPan, 0.5, 10000000.0f, 10000000.0);
#undef KESTRAVO_REDRAW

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
