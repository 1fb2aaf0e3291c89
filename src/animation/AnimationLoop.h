#pragma once

struct ViewState;
struct AnimationState;
class XorSurface;
class Scene;
class WindowRuntime;

// Sets the planets moving: Start_Click runs the whole animation inside its own
// handler, letting the window handle pending events twice per step. Every
// other command therefore runs inside those event passes and the loop carries
// on with whatever values it left.
class AnimationLoop
{
public:
    // The last time a step may be drawn at, inclusive.
    static constexpr double kEndBound = 1005058.3365839999;
    static constexpr double kTimeStep = 0.05;
    static constexpr int kStepWaitMs = 50;
    // Starts requested from inside running loops nest; beyond this many a
    // start request does nothing, so the thread's stack stays bounded.
    static constexpr int kMaxNestedLoops = 16;

    AnimationLoop(XorSurface &surface, ViewState &view, AnimationState &animation, Scene &scene,
                  WindowRuntime &runtime);

    void Start_Click();
    void Pau_Click();

    // The window has closed: every running loop ends at its next event pass
    // without drawing again, and no new one starts.
    void windowClosed() { m_windowClosed = true; }
    bool isWindowClosed() const { return m_windowClosed; }
    int runningLoops() const { return m_runningLoops; }

private:
    // The nine planets of the current step, at SimTime; drawn once to show
    // them and once more to erase them.
    void drawStepFigures();

    XorSurface &m_surface;
    ViewState &m_view;
    AnimationState &m_animation;
    Scene &m_scene;
    WindowRuntime &m_runtime;
    int m_runningLoops = 0;
    bool m_windowClosed = false;
};
