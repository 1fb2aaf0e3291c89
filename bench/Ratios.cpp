// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Ratios.h"

#include <cstdio>

namespace {
// Scales a figure from the run's own time unit to seconds, e.g. 250 in kMicrosecond gives 0.00025,
// so figures reported in different units compare directly.
double toSeconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value * 1e-9;
    case benchmark::kMicrosecond: return value * 1e-6;
    case benchmark::kMillisecond: return value * 1e-3;
    case benchmark::kSecond: return value;
    }
    // A unit not listed above leaves the value unscaled.
    return value;
}
} // namespace

void RatioReporter::ReportRuns(const std::vector<Run> &reports)
{
    for (const Run &run : reports) {
        // A benchmark repeated several times is judged by its median, which
        // a burst of other work on the machine moves least.
        const bool repeated = run.repetitions > 1;
        // With repetitions only the "median" aggregate row counts; without them only the plain
        // iteration row, so each benchmark name is stored once per run.
        const bool wanted = repeated ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                                     : run.run_type == Run::RT_Iteration;
        if (run.error_occurred || !wanted)
            continue;
        // Benchmarks that time themselves report the wall time of what they
        // measure; the others are judged by the CPU time they took, which other
        // work on a shared machine disturbs less.
        const bool manual = run.run_name.time_type == "manual_time";
        // Keyed by the function name without arguments; a later run under the same name overwrites
        // the earlier figure.
        m_seconds[run.run_name.function_name] =
            toSeconds(manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime(), run.time_unit);
        // Stored under "benchmark#counter", the same key printRatios builds for counter goals.
        for (const auto &[name, counter] : run.counters)
            m_counters[run.run_name.function_name + "#" + name] = counter.value;
    }
    // Every run still reaches the console, including those skipped above.
    ConsoleReporter::ReportRuns(reports);
}

bool RatioReporter::printRatios(const std::vector<RatioGoal> &goals) const
{
    bool allMet = true;
    std::printf("\n%-44s %12s  %-22s %8s\n", "ratio", "value", "of", "goal");
    for (const RatioGoal &goal : goals) {
        std::string label = goal.referenceLabel;
        const std::string name = goal.counter.empty() ? goal.benchmark : goal.benchmark + " (" + goal.counter + ")";
        if (!goal.counter.empty()) {
            // A counter goal compares the counter's value itself with the goal; nothing is divided
            // by a reference.
            const auto found = m_counters.find(goal.benchmark + "#" + goal.counter);
            if (found == m_counters.end()) {
                std::printf("%-44s %12s  %-22s %8s\n", name.c_str(), "not run", label.c_str(), "");
                continue;
            }
            const bool met = found->second <= goal.goal;
            allMet = allMet && met;
            std::printf("%-44s %12.4f  %-22s <= %-5g %s\n", name.c_str(), found->second, label.c_str(), goal.goal,
                        met ? "met" : "MISSED");
            continue;
        }
        const auto measured = m_seconds.find(goal.benchmark);
        double reference = goal.referenceSeconds;
        if (!goal.reference.empty()) {
            const auto found = m_seconds.find(goal.reference);
            // A reference that was not run becomes 0, which the check below reports as "not run"
            // instead of dividing by it.
            reference = found == m_seconds.end() ? 0 : found->second;
            if (label.empty())
                label = goal.reference;
        }
        if (measured == m_seconds.end() || reference <= 0) {
            std::printf("%-44s %12s  %-22s %8s\n", goal.benchmark.c_str(), "not run", label.c_str(), "");
            continue;
        }
        // E.g. 6 ms measured against a 5 ms fill gives 1.2, which a goal of 1.5 meets.
        const double ratio = measured->second / reference;
        // A goal of 0 or less only shows the ratio and never counts as missed.
        if (goal.goal <= 0) {
            std::printf("%-44s %12.4f  %-22s %8s\n", goal.benchmark.c_str(), ratio, label.c_str(), "(none)");
            continue;
        }
        const bool met = ratio <= goal.goal;
        allMet = allMet && met;
        std::printf("%-44s %12.4f  %-22s <= %-5g %s\n", goal.benchmark.c_str(), ratio, label.c_str(), goal.goal,
                    met ? "met" : "MISSED");
    }
    std::fflush(stdout);
    // Goals reported as "not run" leave this true; only a measured figure above a positive goal
    // makes it false.
    return allMet;
}
