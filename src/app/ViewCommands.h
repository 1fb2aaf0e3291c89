#pragma once

struct ViewState;
struct AnimationState;
class XorSurface;
class Scene;
class StartStopButtons;

// The twelve commands that change how the scene is seen. Each one follows the
// same pattern: an optional guard that returns before anything is touched, a
// change of the view state, a clear and a full redraw.
class ViewCommands
{
public:
    static constexpr double kZoomFactor = 1.1;
    static constexpr int kUpperZoomGuard = 3;
    static constexpr double kLowerZoomGuard = 0.02;
    static constexpr double kWholeSystemZoom = 0.04;
    static constexpr double kNearZoom = 0.5;
    static constexpr double kTiltStep = 0.045;
    static constexpr double kLowerTiltGuard = 0.01;
    static constexpr double kUpperTiltGuard = 0.99;

    ViewCommands(XorSurface &surface, ViewState &view, AnimationState &animation, Scene &scene,
                 StartStopButtons &buttons);

    void Out_Click();       // enlarge
    void In_Click();        // shrink
    void All_View_Click();  // whole solar system in view
    void Near_View_Click(); // near the Earth
    void Down_Click();      // toward a side view
    void Up_Click();        // toward a top view
    void Left_Click();
    void Right_Click();
    void UpS_Click();
    void DownS_Click();
    void Command13_Click(); // refresh
    void Command14_Click(); // restore

private:
    void redraw();
    float panStep() const;

    XorSurface &m_surface;
    ViewState &m_view;
    AnimationState &m_animation;
    Scene &m_scene;
    StartStopButtons &m_buttons;
};
