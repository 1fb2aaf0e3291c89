#pragma once

#include "surface/WindowRuntime.h"

#include <QString>

#include <functional>

// Stands in for the window runtime in tests: no real waiting, no real dialog.
// Each event pass calls onEventPass with its number (1, 2, ...), so a test can
// act at a chosen pass of a chosen step: step n's first pass is 2n - 1 and its
// second pass 2n when nothing nests.
class FakeRuntime : public WindowRuntime
{
public:
    std::function<void(int pass)> onEventPass;
    // Answers the question box; Cancel unless set.
    std::function<int(const QString &prompt, int style)> answerBox;

    int passes = 0;
    int sleeps = 0;
    int sleptMs = 0;
    int boxes = 0;
    QString lastPrompt;
    int lastStyle = 0;

    void DoEvents() override
    {
        ++passes;
        if (onEventPass)
            onEventPass(passes);
    }

    void Sleep(int milliseconds) override
    {
        ++sleeps;
        sleptMs += milliseconds;
    }

    int MsgBox(const QString &prompt, int style) override
    {
        ++boxes;
        lastPrompt = prompt;
        lastStyle = style;
        return answerBox ? answerBox(prompt, style) : MsgBoxResult::Cancel;
    }
};
