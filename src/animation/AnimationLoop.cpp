// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AnimationLoop.h"

#include "WindowServices.h"
#include "scene/Scene.h"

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

void AnimationLoop::run()
{
    if (m_windowClosed || m_running)
        return;
    RunningFlag running(m_running);
    m_shownStep.reset();
    DrawingSurface &surface = m_scene.surface();
    MotionState &motion = m_scene.motion();

    // Run-up: the scene ends with the snapshot when idle; drawing the snapshot
    // once more removes it, so the loop starts on a picture without planets.
    surface.clear();
    m_scene.drawScene();
    m_scene.drawSnapshot();
    motion.animating = true;
    motion.keepRunning = true;

    bool stopRequested = false;
    for (motion.simTime = motion.savedTime + 0.1; motion.simTime <= kEndBound;) {
        m_services.processEvents();
        if (m_windowClosed)
            return;

        m_step = StepFrame::of(m_scene.view());
        drawStepFigures();
        m_shownStep = ShownPlanets{motion.simTime, m_step};
        m_clearsWhenShown = surface.clearCount();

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
}

std::optional<ShownPlanets> AnimationLoop::shownStep() const
{
    if (m_scene.surface().clearCount() != m_clearsWhenShown)
        return std::nullopt;
    return m_shownStep;
}

void AnimationLoop::drawStepFigures()
{
    const ViewState &view = m_scene.view();
    const double t = m_scene.motion().simTime;
    m_scene.drawPlanets([&](const PlanetRow &row, Planet planet) {
        const double angle = row.angle(t, view.pi);
        return planet == Pluto ? plutoPositionInStep(angle, m_step, view)
                               : planetPositionInStep(row.R, angle, m_step, view.tilt);
    });
}
