// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Speed goals are ratios between figures of the same run: a drawing against a
// fill of the whole surface, an animation step against its 50 ms wait.
struct RatioGoal
{
    std::string benchmark; // name given to the benchmark, without its arguments
    std::string reference; // another benchmark's name, or empty for referenceSeconds
    double referenceSeconds = 0;
    std::string referenceLabel;
    double goal = 0; // the ratio must not exceed this; 0: shown for comparison only
    std::string counter; // when set, the ratio is this user counter of the benchmark
};

// Shows every run as the console reporter does and remembers the time per
// iteration of each, for the ratio table printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override;

    // Prints one line per goal; returns false if a goal was missed.
    bool printRatios(const std::vector<RatioGoal> &goals) const;

private:
    std::map<std::string, double> m_seconds; // per iteration
    std::map<std::string, double> m_counters; // "benchmark#counter"
};
