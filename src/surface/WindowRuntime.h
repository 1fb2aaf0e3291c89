#pragma once

#include <QString>

// The services of the window system that the program waits on: the event
// pass, the wait between animation steps and the modal question box.
//
// Everything that lets time pass or lets other handlers run goes through
// here, so that tests can replace it and drive the animation step by step.
class WindowRuntime
{
public:
    virtual ~WindowRuntime() = default;

    // Handles every pending event, running its handler inside the call.
    virtual void DoEvents() = 0;
    // The thread waits and handles no events.
    virtual void Sleep(int milliseconds) = 0;
    // A modal box with the given button style; returns 1 for OK, 2 for Cancel.
    virtual int MsgBox(const QString &prompt, int style) = 0;
};

// Message box styles and answers used by the program.
namespace MsgBoxStyle {
constexpr int OkCancel = 0x1;
constexpr int Question = 0x20;
constexpr int DefaultButton2 = 0x100;
} // namespace MsgBoxStyle

namespace MsgBoxResult {
constexpr int Ok = 1;
constexpr int Cancel = 2;
} // namespace MsgBoxResult
