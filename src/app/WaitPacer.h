#pragma once

#include <chrono>

// Decides when a wait of the thread ends.
//
// The animation draws, waits 50 ms and erases, step after step. A plain sleep
// adds to each step whatever the step's own work costs and however late the
// system wakes the thread (about half a millisecond together on a 4K screen),
// and the planets' clock falls behind its one unit per second. So waits that
// follow each other closely are paced: each one ends its length after the
// previous one was due to end. The rhythm never runs faster than one wait
// per length; a wait is never cut by more than a tenth, so the planets stay
// on the screen nearly the whole wait; and a wait that comes after a longer
// pause (a redraw of the whole picture, a question box) simply lasts its
// full length.
class WaitPacer
{
public:
    using Clock = std::chrono::steady_clock;

    Clock::time_point endOfWait(Clock::time_point now, Clock::duration length)
    {
        Clock::time_point end = m_previousEnd + length;
        if (!m_started || length != m_previousLength || end - now < length - length / 10 || end > now + length)
            end = now + length;
        m_started = true;
        m_previousEnd = end;
        m_previousLength = length;
        return end;
    }

private:
    bool m_started = false;
    Clock::time_point m_previousEnd{};
    Clock::duration m_previousLength{};
};
