// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The state of the planets' motion, which the scene reads to decide whether
// the standing planets belong in the picture.
struct MotionState
{
    bool keepRunning = false; // false: a stop was requested and not yet acted on
    bool animating = false;   // from a loop's run-up until that loop ends
    double simTime = 0;       // time of the step being drawn; also the snapshot's time
    double savedTime = 0;     // time of the last step whose erase pass finished
};
