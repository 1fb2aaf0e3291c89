// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AnimationLoop.h"

#include "WindowServices.h"
#include "scene/Scene.h"

#include <utility>

namespace {
// Marks the loop as running for as long as run() lasts, however it returns.
struct RunningFlag
{
    explicit RunningFlag(bool &running) : m_running(running) { m_running = true; }
    ~RunningFlag() { m_running = false; }
    bool &m_running;
};
} // namespace

AnimationLoop::AnimationLoop(Scene &scene, WindowServices &services)
    : m_scene(scene)
    , m_services(services)
{
}

void AnimationLoop::requestStop()
{
    m_scene.motion().keepRunning = false;
}

bool AnimationLoop::isStopping() const
{
    return m_running && !m_scene.motion().keepRunning;
}

void AnimationLoop::run()
{
    if (m_windowClosed)
        return;
    if (m_running) {
        startWhileRunning();
        return;
    }
    RunningFlag running(m_running);
    m_shownStep.reset();
    m_restarted = false;
    DrawingSurface &surface = m_scene.surface();
    MotionState &motion = m_scene.motion();

    runUp();
    bool stopRequested = false;
    for (motion.simTime = motion.savedTime + 0.1; motion.simTime <= kEndBound;) {
        m_services.processEvents();
        if (m_windowClosed)
            return;
        // A start after a reset in this pass has run the run-up again: the
        // loop goes on as from a new start, from the bound check.
        if (std::exchange(m_restarted, false))
            continue;

        m_step = StepFrame::of(m_scene.view());
        drawStepFigures();
        m_shownStep = ShownPlanets{motion.simTime, m_step};
        m_clearsWhenShown = surface.clearCount();
        planetsMoved();

        const quint64 clearsBefore = surface.clearCount();
        m_services.processEvents();
        if (m_windowClosed)
            return;

        if (!motion.keepRunning) {
            // This step's figures stay until the final clear; savedTime keeps
            // the step before.
            stopRequested = true;
            break;
        }
        // Restarted in this pass: its run-up took this step's figures away.
        if (std::exchange(m_restarted, false))
            continue;
        m_services.wait(kStepWaitMs);

        // A clear in the second event pass already took this step's figures
        // away; drawing them again would leave them behind on the new picture.
        if (surface.clearCount() == clearsBefore)
            drawStepFigures();
        motion.savedTime = motion.simTime;
        motion.simTime = motion.simTime + kTimeStep;
    }

    if (stopRequested)
        motion.keepRunning = true;
    motion.animating = false;
    surface.setPenWidth(kScenePenWidth);

    surface.clear();
    m_scene.drawScene();
    planetsMoved();
}

std::optional<ShownPlanets> AnimationLoop::shownStep() const
{
    if (m_scene.surface().clearCount() != m_clearsWhenShown)
        return std::nullopt;
    return m_shownStep;
}

void AnimationLoop::runUp()
{
    // The scene ends with the snapshot when idle; drawing the snapshot once
    // more removes it, so the loop starts on a picture without planets.
    MotionState &motion = m_scene.motion();
    m_scene.surface().clear();
    m_scene.drawScene();
    m_scene.drawSnapshot();
    motion.animating = true;
    motion.keepRunning = true;
    planetsMoved();
}

void AnimationLoop::startWhileRunning()
{
    MotionState &motion = m_scene.motion();
    // Running and not asked to stop: one loop at a time, nothing to do.
    if (motion.keepRunning)
        return;
    // Asked to stop, and the stop check has not yet come: the start, asked
    // for last, wins. After a stop request alone the loop goes on as it was.
    if (motion.animating) {
        motion.keepRunning = true;
        return;
    }
    // The reset has also made the program idle, with the planets standing at
    // time 0: the run-up once more, and the steps from savedTime + 0.1 as
    // after any start.
    runUp();
    motion.simTime = motion.savedTime + 0.1;
    m_restarted = true;
}

void AnimationLoop::drawStepFigures()
{
    const ViewState &view = m_scene.view();
    const double t = m_scene.motion().simTime;
    m_scene.drawPlanets([&](Planet planet) { return planetPlaceInStep(planet, t, m_step, view); });
}
