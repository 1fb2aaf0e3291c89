// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A random-input soak of the main window: the test entry. SoakDriver.h
// tells what the soak does, PictureOracle.h how it judges the picture and
// ReachableValues.h which view values it accepts.
//
// KESTRAVO_SOAK_SEED replays a run; KESTRAVO_SOAK_COMMANDS makes it longer.

#include "ReachableValues.h"
#include "SoakDriver.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr quint64 kDefaultSeed = 20240617;
// The build chooses the default length: the full soak in the sanitizer
// build, where `make test` runs it, a short one elsewhere.
#ifndef KESTRAVO_SOAK_DEFAULT_COMMANDS
#define KESTRAVO_SOAK_DEFAULT_COMMANDS 30000
#endif
constexpr long kDefaultCommands = KESTRAVO_SOAK_DEFAULT_COMMANDS;

quint64 numberFromEnvironment(const char *name, quint64 fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const quint64 number = value.toULongLong(&ok, 0);
    return ok ? number : fallback;
}

soak::Soak *g_runningSoak = nullptr;

#if defined(__SANITIZE_ADDRESS__)
void printReplayHintOnDeath()
{
    if (g_runningSoak)
        g_runningSoak->printReplayHint();
}
#endif

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The soak closes and reopens its window; the test goes on regardless.
        QGuiApplication::setQuitOnLastWindowClosed(false);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(printReplayHintOnDeath);
#endif
    }

    void theValueSetsAreThoseOfTheViewCommands()
    {
        // The soak checks tilt and zoom against these sets: 23 tilts from
        // 1 down to just under 0.01, and zooms that stay within
        // 0.04 / 1.1^8 and 0.04 * 1.1^46 up to a few units in the last place.
        const std::set<double> tilts = soak::reachableTilts();
        QCOMPARE(tilts.size(), std::size_t(23));
        QCOMPARE(*tilts.begin(), 0.00999999999999969);
        QCOMPARE(*tilts.rbegin(), 1.0);

        const std::set<double> zooms = soak::reachableZooms();
        double lowest = 0.04, highest = 0.04;
        for (int i = 0; i < 8; ++i)
            lowest = lowest / 1.1;
        for (int i = 0; i < 46; ++i)
            highest = highest * 1.1;
        QVERIFY(zooms.count(lowest) && zooms.count(highest));
        QCOMPARE(*zooms.rbegin(), highest);
        QVERIFY(*zooms.begin() <= lowest && *zooms.begin() > lowest * (1 - 1e-15));
    }

    void randomCommandsKeepTheWindowSound()
    {
        const quint64 seed = numberFromEnvironment("KESTRAVO_SOAK_SEED", kDefaultSeed);
        const long commands = long(numberFromEnvironment("KESTRAVO_SOAK_COMMANDS", kDefaultCommands));
        qInfo("soak: seed %llu, %ld commands (KESTRAVO_SOAK_SEED, KESTRAVO_SOAK_COMMANDS)",
              static_cast<unsigned long long>(seed), commands);

        soak::Soak run(seed, commands);
        g_runningSoak = &run;
        run.run();
        g_runningSoak = nullptr;
        qInfo("soak: %s", qPrintable(run.summary()));
        if (run.failed())
            std::fprintf(stderr, "soak: %s\n", qPrintable(run.failure())); // in full: QVERIFY2 cuts it short
        QVERIFY2(!run.failed(), qPrintable(run.failure()));
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
