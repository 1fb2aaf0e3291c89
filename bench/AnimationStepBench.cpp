// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One animation step on a shown 3840 x 2160 main window with the wait taken
// out: both event passes, the draw and erase passes and the repaints of what
// they changed. Judged against the 50 ms the step waits.

#include "animation/AnimationLoop.h"
#include "app/MainWindow.h"
#include "surface/SurfaceView.h"
#include "animation/WindowServices.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The real event pass without the wait. It times the steps between the first
// and the last it is asked for and then requests the stop, so that the loop's
// run-up and final redraw stay out of the figures.
class NoWaitServices : public WindowServices
{
public:
    std::function<void()> requestStop;

    void measureSteps(int steps)
    {
        m_steps = steps;
        m_passes = 0;
    }
    int measuredSteps() const { return m_steps - 1; }
    double wallPerStep() const { return (m_wallEnd - m_wallStart) / measuredSteps(); }
    double cpuPerStep() const { return (m_cpuEnd - m_cpuStart) / measuredSteps(); }

    void processEvents() override
    {
        ++m_passes;
        // Step k's first pass is 2k - 1: timing runs from the start of step 2
        // (the run-up's repaint is done by then) to the start of step m_steps + 1.
        if (m_passes == 3) {
            m_wallStart = wallSeconds();
            m_cpuStart = processCpuSeconds();
        }
        if (m_passes == 2 * m_steps + 1) {
            m_wallEnd = wallSeconds();
            m_cpuEnd = processCpuSeconds();
            requestStop();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    void wait(int) override {}
    Answer ask(const QString &) override { return Answer::Cancel; }

private:
    int m_steps = 0;
    int m_passes = 0;
    double m_wallStart = 0, m_wallEnd = 0, m_cpuStart = 0, m_cpuEnd = 0;
};

void BM_AnimationStep(benchmark::State &state)
{
    NoWaitServices runtime;
    MainWindow window(&runtime);
    runtime.requestStop = [&window] { window.orrery().requestStop(); };
    window.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);

    const int steps = int(state.range(0));
    double cpu = 0;
    for (auto _ : state) {
        runtime.measureSteps(steps);
        window.orrery().start();
        state.SetIterationTime(runtime.wallPerStep());
        cpu += runtime.cpuPerStep();
    }
    const double wait = AnimationLoop::kStepWaitMs / 1000.0;
    state.counters["cpu_per_wait"] = benchmark::Counter(cpu / double(state.iterations()) / wait);
    state.counters["drawing_w"] = double(window.drawingArea()->width());
    state.counters["drawing_h"] = double(window.drawingArea()->height());
}
BENCHMARK(BM_AnimationStep)
    ->Name("AnimationStep")
    ->Arg(400)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
