// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the animation needs from the window system: the event pass, the wait
// between steps and the question box of a close request.
//
// Everything that lets time pass or lets other handlers run goes through
// here, so that tests can replace it and drive the animation step by step.
class WindowServices
{
public:
    enum class Answer { Ok, Cancel };

    virtual ~WindowServices() = default;

    // Handles every pending event, running its handler inside the call.
    virtual void processEvents() = 0;
    // The thread waits and handles no events.
    virtual void wait(int milliseconds) = 0;
    // A modal question with OK and Cancel, a question icon and Cancel as the
    // default button.
    virtual Answer ask(const QString &question) = 0;
};
