#pragma once

#include "animation/AnimationState.h"
#include "app/ViewState.h"
#include "scene/Scene.h"
#include "surface/RandomSource.h"
#include "surface/XorSurface.h"

#include <QSize>

// The drawing pieces of the main window on a 3840 x 2160 surface, with the view
// state and pen settings the window sets when it loads.
//
// The drawing benchmarks share one: how fast a clear and a redraw are
// depends on the memory behind the picture (large pages or small), so
// figures compared with each other come from the same picture.
struct SurfaceFixture
{
    static constexpr QSize kSize{3840, 2160};

    XorSurface surface;
    RandomSource random;
    ViewState view;
    AnimationState animation;
    Scene scene{surface, view, animation, random};

    static SurfaceFixture &shared()
    {
        static SurfaceFixture fixture;
        return fixture;
    }

    // The state right after the window has loaded: near view, no tilt or pan,
    // the planets standing at time 0, the scene drawn.
    void load()
    {
        surface.DrawWidth(3);
        surface.DrawMode(XorSurface::XorPen);
        view = ViewState::atLoad(surface.ScaleWidth(), surface.ScaleHeight());
        animation = AnimationState{};
        animation.KeepRunning = true;
        animation.Animating = kFalse;
        surface.Cls();
        scene.DrawScene();
    }

private:
    SurfaceFixture() { surface.resize(kSize, 1.0, 96.0); }
};
