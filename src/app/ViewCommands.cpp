/*
 * Runs the window's view commands on state it shares by reference and does not own: the view, the
 * animation state, the surface, the scene and the buttons. Each command checks its guard before
 * touching anything, changes the view, clears the surface with Cls and redraws the whole scene
 * through redraw(). Only the restore command also stops the animation, sets its time to zero and
 * switches which of the start and stop buttons is enabled.
 */
#include "ViewCommands.h"

#include "StartStopButtons.h"
#include "ViewState.h"
#include "animation/AnimationState.h"
#include "scene/Scene.h"
#include "surface/XorSurface.h"

ViewCommands::ViewCommands(XorSurface &surface, ViewState &view, AnimationState &animation, Scene &scene,
                           StartStopButtons &buttons)
    : m_surface(surface)
    , m_view(view)
    , m_animation(animation)
    , m_scene(scene)
    , m_buttons(buttons)
{
}

void ViewCommands::redraw()
{
    m_scene.DrawScene();
}

float ViewCommands::panStep() const
{
    // Recomputed each time, so a resize changes the step but not the pan.
    return m_view.UnitLen / 6.0f;
}

void ViewCommands::Out_Click()
{
    // The guard comes before the step, so a zoom of 2.9 still grows to 3.19; only the press after
    // that is refused.
    if (m_view.ViewZoom > kUpperZoomGuard)
        return;
    m_surface.Cls();
    m_view.ViewZoom = m_view.ViewZoom * kZoomFactor;
    redraw();
}

void ViewCommands::In_Click()
{
    if (m_view.ViewZoom < kLowerZoomGuard)
        return;
    m_surface.Cls();
    m_view.ViewZoom = m_view.ViewZoom / kZoomFactor;
    redraw();
}

void ViewCommands::All_View_Click()
{
    m_surface.Cls();
    m_view.ViewZoom = kWholeSystemZoom;
    redraw();
}

void ViewCommands::Near_View_Click()
{
    m_surface.Cls();
    m_view.ViewZoom = kNearZoom;
    redraw();
}

void ViewCommands::Down_Click()
{
    if (!(m_view.Tilt > kLowerTiltGuard))
        return;
    m_view.Tilt = m_view.Tilt - kTiltStep;
    m_surface.Cls();
    redraw();
}

void ViewCommands::Up_Click()
{
    // Likewise a tilt of 0.98 passes the guard and becomes 1.025, past the top view's 1.
    if (!(m_view.Tilt < kUpperTiltGuard))
        return;
    m_view.Tilt = m_view.Tilt + kTiltStep;
    m_surface.Cls();
    redraw();
}

void ViewCommands::Left_Click()
{
    m_surface.Cls();
    m_view.PanX = m_view.PanX - panStep();
    redraw();
}

void ViewCommands::Right_Click()
{
    m_surface.Cls();
    m_view.PanX = m_view.PanX + panStep();
    redraw();
}

void ViewCommands::UpS_Click()
{
    m_surface.Cls();
    m_view.PanY = m_view.PanY - double(panStep());
    redraw();
}

void ViewCommands::DownS_Click()
{
    m_surface.Cls();
    m_view.PanY = m_view.PanY + double(panStep());
    redraw();
}

void ViewCommands::Command13_Click()
{
    m_surface.Cls();
    redraw();
}

// The zoom stays as it is; only the tilt, the time and the pan are restored.
void ViewCommands::Command14_Click()
{
    m_buttons.setStartEnabled(true);
    m_buttons.setStopEnabled(false);
    m_animation.KeepRunning = false;
    m_view.Tilt = 1;
    m_animation.SimTime = 0;
    m_animation.SavedTime = 0;
    m_view.PanX = 0;
    m_view.PanY = 0;
    m_animation.Animating = kFalse;
    m_surface.Cls();
    redraw();
}
