// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "animation/WindowServices.h"
#include "engine/Orrery.h"

#include <QSize>

// The orrery on a 3840 x 2160 surface, loaded as the window loads it.
//
// The drawing benchmarks share one: how fast a clear and a redraw are
// depends on the memory behind the picture (large pages or small), so
// figures compared with each other come from the same picture.
struct SurfaceFixture
{
    static constexpr QSize kSize{3840, 2160};

    // Nothing here runs the animation or asks a question.
    struct NoServices : WindowServices
    {
        void processEvents() override {}
        void wait(int) override {}
        Answer ask(const QString &) override { return Answer::Cancel; }
    };

    NoServices services;
    Orrery orrery{services};
    DrawingSurface &surface = orrery.surface();
    Scene &scene = orrery.scene();
    ViewState &view = orrery.view();

    static SurfaceFixture &shared()
    {
        static SurfaceFixture fixture;
        return fixture;
    }

    // The state right after the window has loaded: near view, no tilt or pan,
    // the planets standing at time 0, the scene drawn.
    void load()
    {
        surface.clear();
        orrery.load();
    }

private:
    SurfaceFixture() { surface.resize(kSize, 1.0, 96.0); }
};
