#include "AnimationLoop.h"

#include "AnimationState.h"
#include "app/ViewState.h"
#include "scene/Bodies.h"
#include "scene/Placement.h"
#include "scene/Scene.h"
#include "surface/WindowRuntime.h"
#include "surface/XorSurface.h"

namespace {
struct LoopCounter
{
    explicit LoopCounter(int &count) : m_count(count) { ++m_count; }
    ~LoopCounter() { --m_count; }
    int &m_count;
};
} // namespace

AnimationLoop::AnimationLoop(XorSurface &surface, ViewState &view, AnimationState &animation, Scene &scene,
                             WindowRuntime &runtime)
    : m_surface(surface)
    , m_view(view)
    , m_animation(animation)
    , m_scene(scene)
    , m_runtime(runtime)
{
}

void AnimationLoop::Pau_Click()
{
    m_animation.KeepRunning = false;
}

void AnimationLoop::Start_Click()
{
    if (m_windowClosed || m_runningLoops >= kMaxNestedLoops)
        return;
    LoopCounter counter(m_runningLoops);

    // Run-up: the scene ends with the snapshot when idle; drawing the snapshot
    // once more removes it, so the loop starts on a picture without planets.
    m_surface.Cls();
    m_scene.DrawScene();
    m_scene.DrawPlanets();
    m_animation.Animating = kTrue;
    m_animation.KeepRunning = true;

    bool stopRequested = false;
    for (m_animation.SimTime = m_animation.SavedTime + 0.1; m_animation.SimTime <= kEndBound;) {
        m_runtime.DoEvents();
        if (m_windowClosed)
            return;

        m_animation.StepRadius = m_view.ViewZoom * double(m_view.UnitLen);
        m_animation.StepCenterX = m_view.CenterX + m_view.PanX;
        m_animation.StepCenterY = double(m_view.CenterY) + m_view.PanY;
        drawStepFigures();

        const quint64 clearsBefore = m_surface.clearCount();
        m_runtime.DoEvents();
        if (m_windowClosed)
            return;

        if (!m_animation.KeepRunning) {
            // This step's figures stay until the final clear; SavedTime keeps
            // the step before.
            stopRequested = true;
            break;
        }
        m_runtime.Sleep(kStepWaitMs);

        // A clear in the second event pass already took this step's figures
        // away; drawing them again would leave them behind on the new picture.
        if (m_surface.clearCount() == clearsBefore)
            drawStepFigures();
        m_animation.SavedTime = m_animation.SimTime;
        m_animation.SimTime = m_animation.SimTime + kTimeStep;
    }

    if (stopRequested)
        m_animation.KeepRunning = true;
    m_animation.Animating = kFalse;
    m_surface.DrawWidth(3);

    m_surface.Cls();
    m_scene.DrawScene();
}

void AnimationLoop::drawStepFigures()
{
    const auto &planets = planetTable();
    m_surface.DrawWidth(5);
    for (int i = Mercury; i <= Neptune; ++i) {
        if (i == Jupiter)
            m_surface.DrawWidth(10);
        const FigurePoint p = planetPositionInStep(planets[i].R, planets[i].angle(m_animation.SimTime, m_view.Pi),
                                                   m_animation.StepRadius, m_animation.StepCenterX,
                                                   m_animation.StepCenterY, m_view.Tilt);
        m_surface.Circle(p.x, p.y, planets[i].radius, planets[i].colour);
    }
    const FigurePoint pluto = plutoPositionInStep(planets[Pluto].angle(m_animation.SimTime, m_view.Pi),
                                                  m_animation.StepCenterX, m_animation.StepCenterY, m_view);
    m_surface.Circle(pluto.x, pluto.y, planets[Pluto].radius, planets[Pluto].colour);
}
