// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the benchmarks under the offscreen platform on a 3840 x 2160 screen and
// ends with the speed goals as ratios of figures from this same run.

#include "Ratios.h"
#include "animation/AnimationLoop.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// A screen of the size the figures are quoted for, so that the maximized
// window has the same drawing area as on a 3840 x 2160 desktop.
constexpr const char *kScreenConfig = R"({
    "synchronousWindowSystemEvents": false,
    "windowFrameMargins": false,
    "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 3840, "height": 2160,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ]
})";
} // namespace

int main(int argc, char **argv)
{
    QTemporaryFile screenConfig(QDir::tempPath() + QStringLiteral("/kestravo-bench-XXXXXX.json"));
    if (!screenConfig.open())
        return 1;
    screenConfig.write(kScreenConfig);
    screenConfig.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig.fileName()));
    QApplication app(argc, argv);

    // Each figure is the median of a few repetitions unless the command line
    // asks otherwise: other work on a shared machine then disturbs it least.
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.2";
    args.insert(args.begin() + 1, {repetitions, aggregatesOnly, minTime});
    int benchArgc = int(args.size());
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double wait = AnimationLoop::kStepWaitMs / 1000.0;
    auto ofFill = [](const char *name, double goal) {
        return RatioGoal{name, "Fill", 0, "full-surface fill", goal, {}};
    };
    auto ofStreamingFill = [](const char *name, double goal) {
        return RatioGoal{name, "Fill/Streaming", 0, "streaming fill (cold)", goal, {}};
    };
    reporter.printRatios({
        ofFill("Fill/QImage::fill", 0),
        ofFill("Fill/Streaming", 0),
        ofFill("Redraw/NearView", 1.5),
        ofFill("Redraw/WholeSystem", 1.5),
        ofFill("Redraw/LargestZoom", 1.5),
        ofFill("Redraw/FarPan", 1.5),
        ofStreamingFill("Redraw/Cold/NearView", 1.3),
        ofStreamingFill("Redraw/Cold/WholeSystem", 1.3),
        ofStreamingFill("Redraw/Cold/LargestZoom", 1.3),
        ofStreamingFill("Redraw/Cold/FarPan", 1.3),
        ofFill("Planets", 0.05),
        {"AnimationStep", {}, wait, "50 ms wait (wall)", 0.01, {}},
        {"AnimationStep", {}, 0, "50 ms wait (CPU)", 0.01, "cpu_per_wait"},
    });
    return 0;
}
