// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The wait between animation steps when a signal interrupts it: it ends at
// its deadline all the same, neither before it nor a whole wait after the
// signal.

#include "animation/AnimationLoop.h"
#include "app/PreciseWait.h"

#include <QScopeGuard>
#include <QTest>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>

namespace {

using Nanoseconds = std::int64_t;
constexpr Nanoseconds kMillisecond = 1000000;

// clock_gettime rather than steady_clock::now(): the signal handler reads
// the time, and only the former is async-signal-safe.
Nanoseconds monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Nanoseconds(now.tv_sec) * 1000 * kMillisecond + now.tv_nsec;
}

// When the signal reached the waiting thread; 0 before it did.
std::atomic<Nanoseconds> signalledAt{0};
static_assert(std::atomic<Nanoseconds>::is_always_lock_free, "written from a signal handler");

extern "C" void noteSignal(int)
{
    signalledAt = monotonicNow();
}

// The same clock as monotonicNow(), which is also steady_clock's on Linux.
void sleepUntilMonotonic(Nanoseconds when)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(when)));
}

} // namespace

class TestPreciseWait : public QObject
{
    Q_OBJECT

private slots:
    void interruptedWaitEndsAtItsDeadline()
    {
        // A handler that does nothing, without SA_RESTART: the sleep
        // returns with EINTR when the signal arrives.
        struct sigaction noOp{};
        noOp.sa_handler = noteSignal;
        sigemptyset(&noOp.sa_mask);
        noOp.sa_flags = 0;
        struct sigaction previous{};
        QCOMPARE(sigaction(SIGUSR1, &noOp, &previous), 0);
        const auto restore = qScopeGuard([&previous] { sigaction(SIGUSR1, &previous, nullptr); });

        const Nanoseconds length = AnimationLoop::kStepWaitMs * kMillisecond;
        const Nanoseconds signalAfter = 40 * kMillisecond;
        const pthread_t waiter = pthread_self();
        // A signal must land inside the wait to say anything. On a busy
        // machine, or under an emulator, the sending thread may be late: it
        // signals every millisecond from 40 ms on until the deadline, and the
        // handler keeps the time of the last one. A wait begun again from a
        // signal would still end a whole wait after the last, far past the
        // deadline.
        for (int attempt = 0; attempt < 10; ++attempt) {
            signalledAt = 0;
            const Nanoseconds start = monotonicNow();
            const Nanoseconds deadline = start + length;
            std::thread sender([&] {
                for (Nanoseconds at = start + signalAfter; monotonicNow() < deadline; at += kMillisecond) {
                    sleepUntilMonotonic(at);
                    if (monotonicNow() < deadline)
                        pthread_kill(waiter, SIGUSR1);
                }
            });
            sleepUntil(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline)));
            const Nanoseconds end = monotonicNow();
            sender.join();
            const Nanoseconds signalled = signalledAt;
            if (signalled == 0 || signalled >= deadline)
                continue;

            QVERIFY2(end >= deadline, qPrintable(QStringLiteral("the wait ended %1 us before its deadline, %2 us after "
                                                                "the signal")
                                                     .arg((deadline - end) / 1000)
                                                     .arg((end - signalled) / 1000)));
            // Begun again from the signal, the wait would end a whole
            // wait after it, 40 ms past the deadline: no scheduling delay
            // of a sound wait comes near that.
            QVERIFY2(end < signalled + length,
                     qPrintable(QStringLiteral("the wait ended %1 us after its deadline, %2 us after the signal")
                                    .arg((end - deadline) / 1000)
                                    .arg((end - signalled) / 1000)));
            return;
        }
        QSKIP("the signal never arrived while the wait was running");
    }
};

QTEST_GUILESS_MAIN(TestPreciseWait)
#include "tst_precisewait.moc"
