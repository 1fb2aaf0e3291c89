// The pacing of the real runtime's waits, on a clock the test moves by hand.

#include "app/WaitPacer.h"

#include <QTest>

using namespace std::chrono_literals;

class TestWaitPacer : public QObject
{
    Q_OBJECT

    using TimePoint = WaitPacer::Clock::time_point;

private slots:
    void stepsKeepTheirRhythmDespiteWorkAndLateWakeUps()
    {
        WaitPacer pacer;
        TimePoint now{};
        TimePoint previousEnd = pacer.endOfWait(now, 50ms);
        QCOMPARE(previousEnd - now, WaitPacer::Clock::duration(50ms));
        for (int step = 0; step < 1000; ++step) {
            now = previousEnd + 150us /* woken late */ + 600us /* the step's own work */;
            const TimePoint end = pacer.endOfWait(now, 50ms);
            QCOMPARE(end - previousEnd, WaitPacer::Clock::duration(50ms));
            previousEnd = end;
        }
        // A thousand steps take a thousand waits, not a thousand waits and the overheads.
        QCOMPARE(previousEnd - TimePoint{}, WaitPacer::Clock::duration(1001 * 50ms));
    }

    void longPausesAndLongWorkGetAFullWait_data()
    {
        QTest::addColumn<int>("gapUs"); // from the end of the previous wait to the next one
        QTest::addRow("a question box was open") << 3'000'000;
        QTest::addRow("the whole picture was redrawn") << 12'000;
        QTest::addRow("just over a tenth") << 5'001;
    }

    void longPausesAndLongWorkGetAFullWait()
    {
        QFETCH(int, gapUs);
        WaitPacer pacer;
        const TimePoint first = pacer.endOfWait(TimePoint{}, 50ms);
        const TimePoint now = first + std::chrono::microseconds(gapUs);
        QCOMPARE(pacer.endOfWait(now, 50ms) - now, WaitPacer::Clock::duration(50ms));
    }

    void aWaitNeverLastsLongerThanItsLength()
    {
        WaitPacer pacer;
        const TimePoint first = pacer.endOfWait(TimePoint{}, 50ms);
        // Asked before the previous wait was due to end (its sleep was cut short).
        const TimePoint now = first - 10ms;
        QCOMPARE(pacer.endOfWait(now, 50ms) - now, WaitPacer::Clock::duration(50ms));
    }

    void anotherLengthStartsAfresh()
    {
        WaitPacer pacer;
        const TimePoint first = pacer.endOfWait(TimePoint{}, 50ms);
        const TimePoint now = first + 1ms;
        QCOMPARE(pacer.endOfWait(now, 20ms) - now, WaitPacer::Clock::duration(20ms));
    }
};

QTEST_APPLESS_MAIN(TestWaitPacer)
#include "tst_waitpacer.moc"
