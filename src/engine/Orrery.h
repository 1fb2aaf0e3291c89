// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "animation/AnimationLoop.h"
#include "animation/WindowServices.h"
#include "scene/BodyAtPoint.h"
#include "scene/Scene.h"
#include "surface/DrawingSurface.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <optional>

// The moving picture of the solar system without any widget: it owns the
// drawing surface, the scene with its view and motion state, and the
// animation loop, and offers one method per thing a user can ask for. The
// window only maps its buttons, menus and keys onto these methods and shows
// the surface; it hears back through the two signals which of the start and
// stop buttons may be pressed, and through bodiesMoved() when the bodies may
// stand elsewhere in the picture.
class Orrery : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kCloseQuestion = "请您暂停动画，然后再关闭窗口！停止吗？";

    static constexpr double kZoomFactor = 1.1;
    static constexpr int kUpperZoomGuard = 3;
    static constexpr double kLowerZoomGuard = 0.02;
    static constexpr double kWholeSystemZoom = 0.04;
    static constexpr double kNearZoom = 0.5;
    static constexpr double kTiltStep = 0.045;
    static constexpr double kLowerTiltGuard = 0.01;
    static constexpr double kUpperTiltGuard = 0.99;

    explicit Orrery(WindowServices &services, QObject *parent = nullptr);

    // The first picture, on the surface as large as it is now: the XOR pen,
    // the load view and time 0.
    void load();
    // The surface has a new size: the picture is centred and scaled to it
    // and drawn anew; zoom, tilt, pan and time stay. Before the load it does
    // nothing, as the load takes the size it finds.
    void resize();

    // The view commands. Each either refuses at its guard and touches
    // nothing, or changes the view, clears the surface and redraws.
    void zoomIn();
    void zoomOut();
    void showWholeSystem();
    void showNearEarth();
    void tiltTowardSide();
    void tiltTowardTop();
    void panLeft();
    void panRight();
    void panUp();
    void panDown();
    void refresh();
    // Back to the top view, the centred picture and time 0, idle; the zoom stays.
    void reset();

    // Sets the planets moving; returns when they stop. While they move it
    // only keeps them moving if a stop has been asked for (see AnimationLoop::run()).
    void start();
    // Asks the moving planets to stop.
    void requestStop();
    // The start and stop buttons: each also switches which of the two may be pressed.
    void startFromButton();
    void stopFromButton();

    // Hides or shows the standing planets; does nothing while they move.
    void togglePlanets();

    // A body under a point, and the rectangle around everything that names
    // it, in the drawing area's logical pixels.
    struct BodyUnderPoint
    {
        Body body;
        QRectF reach;
    };
    // The body the picture shows at `position`, in the drawing area's
    // logical pixels: the Sun, or a planet standing or moving where it is
    // drawn now; a hidden planet is not there. A body is found within its
    // drawn figure or within a fingertip of its centre (kFingerReachPixels),
    // whichever reaches further; the nearest centre wins where they overlap.
    std::optional<BodyUnderPoint> bodyAt(QPointF position) const;
    // How far one pan command moves the picture, in twips: a sixth of the unit length.
    float panStep() const;

    // Whether the window may close now. While the planets move it may not,
    // and the user is asked whether to stop them.
    bool closeRequested();
    // The window is gone: a loop still running ends without drawing.
    void windowClosed();

    DrawingSurface &surface() { return m_surface; }
    Scene &scene() { return m_scene; }
    ViewState &view() { return m_scene.view(); }
    MotionState &motion() { return m_scene.motion(); }
    AnimationLoop &loop() { return m_loop; }

signals:
    void startButtonEnabledChanged(bool enabled);
    void stopButtonEnabledChanged(bool enabled);
    // The bodies may stand elsewhere in the picture, or have left it: after
    // each animation step and every redraw, and when the standing planets are
    // hidden or shown.
    void bodiesMoved();

private:
    // The one shape of every view command: unless `change` refuses (returns
    // false) it has changed the view, and the picture is cleared and redrawn.
    template<typename Change>
    void changeView(Change &&change);

    WindowServices &m_services;
    DrawingSurface m_surface;
    Scene m_scene{m_surface};
    AnimationLoop m_loop{m_scene, m_services};
    bool m_loaded = false;
};
