// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "animation/WindowServices.h"
#include "engine/Orrery.h"

#include <QSize>
#include <QString>

#include <functional>

// Stands in for the window services in tests: no real waiting, no real
// dialog. Each event pass calls onEventPass with its number (1, 2, ...), so a
// test can act at a chosen pass of a chosen step: step n's first pass is
// 2n - 1 and its second pass 2n when nothing nests.
class FakeServices : public WindowServices
{
public:
    std::function<void(int pass)> onEventPass;
    // Answers the question box; Cancel unless set.
    std::function<Answer(const QString &question)> answerBox;

    int passes = 0;
    int sleeps = 0;
    int sleptMs = 0;
    int boxes = 0;
    QString lastPrompt;

    void processEvents() override
    {
        ++passes;
        if (onEventPass)
            onEventPass(passes);
    }

    void wait(int milliseconds) override
    {
        ++sleeps;
        sleptMs += milliseconds;
    }

    Answer ask(const QString &question) override
    {
        ++boxes;
        lastPrompt = question;
        return answerBox ? answerBox(question) : Answer::Cancel;
    }
};

// The orrery on a drawing area of the window's designed size (750 x 539
// pixels at 96 DPI), loaded, with fake window services: what the window
// holds before it is first shown.
struct LoadedOrrery
{
    static constexpr QSize kDesignSize{750, 539};

    FakeServices services;
    Orrery orrery{services};

    explicit LoadedOrrery(QSize size = kDesignSize)
    {
        orrery.surface().resize(size);
        orrery.load();
    }
};
