// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "scene/BodyAtPoint.h"
#include "scene/Placement.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

class Scene;
class WindowServices;

// Sets the planets moving: run() holds the thread for the whole animation,
// letting the window handle pending events twice per step. Every other
// command therefore runs inside those event passes, and the loop carries on
// with whatever values it left.
class AnimationLoop
{
public:
    // The last time a step may be drawn at, inclusive.
    static constexpr double kEndBound = 1005058.3365839999;
    static constexpr double kTimeStep = 0.05;
    static constexpr int kStepWaitMs = 50;

    AnimationLoop(Scene &scene, WindowServices &services);

    // Removes the standing planets and runs steps until a stop request, the
    // end bound or the window's close; then draws the picture anew.
    //
    // One loop at a time: a start requested while the planets move (from an
    // event pass of the running loop) does not start a second loop, which
    // would leave a standing copy of the planets beside the moving ones and
    // take two stops to end. It does nothing unless the running loop has
    // been asked to stop and has not yet reached its stop check: then the
    // start, asked for last, cancels the request and the loop goes on. After
    // a reset, which has made the program idle at time 0, it goes on as from
    // a new start: the run-up again, the first step at savedTime + 0.1.
    void run();
    // Whether a loop runs and has been asked to stop at its next stop check.
    bool isStopping() const;
    // Asks the running loop to stop at its next stop check.
    void requestStop();

    // The window has closed: every running loop ends at its next event pass
    // without drawing again, and no new one starts.
    void windowClosed() { m_windowClosed = true; }
    bool isWindowClosed() const { return m_windowClosed; }
    bool isRunning() const { return m_running; }

    // The planets of the step last drawn, which the picture shows while they
    // move (between two steps they are off the picture for a moment only);
    // none before the first step of a run, nor once a clear has taken them
    // away until the next step draws them.
    std::optional<ShownPlanets> shownStep() const;
    // Called whenever the planets in the picture have moved: after each
    // step's draw pass, after the run-up has taken the standing planets away
    // and after the final redraw has put them back.
    void setPlanetsMovedListener(std::function<void()> listener) { m_planetsMoved = std::move(listener); }

private:
    // Clears, draws the scene without planets, and marks the motion running.
    void runUp();
    // A start while this loop runs.
    void startWhileRunning();
    // The nine planets of the current step, at simTime; drawn once to show
    // them and once more to erase them.
    void drawStepFigures();
    void planetsMoved() const
    {
        if (m_planetsMoved)
            m_planetsMoved();
    }

    Scene &m_scene;
    WindowServices &m_services;
    StepFrame m_step;
    std::optional<ShownPlanets> m_shownStep;
    quint64 m_clearsWhenShown = 0;
    bool m_running = false;
    // Set when a start in an event pass has run the run-up again.
    bool m_restarted = false;
    bool m_windowClosed = false;
    std::function<void()> m_planetsMoved;
};
