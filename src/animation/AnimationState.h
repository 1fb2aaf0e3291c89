#pragma once

// Flags hold -1 for true and 0 for false.
constexpr int kTrue = -1;
constexpr int kFalse = 0;

// The state of the planets' motion, shared with the scene and the window.
struct AnimationState
{
    bool KeepRunning = false; // false: a stop was requested and not yet acted on
    int Animating = kFalse;   // kTrue from a loop's run-up until that loop ends
    double SimTime = 0;       // time of the step being drawn; also the snapshot's time
    double SavedTime = 0;     // time of the last step whose erase pass finished

    // Frozen once per step, after its first event pass.
    double StepRadius = 0;
    float StepCenterX = 0;
    double StepCenterY = 0;
};
