// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Orrery.h"

Orrery::Orrery(WindowServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    m_loop.setPlanetsMovedListener([this] { emit bodiesMoved(); });
}

void Orrery::load()
{
    m_surface.setPenWidth(kScenePenWidth);
    m_surface.setPenMode(DrawingSurface::PenMode::Xor);
    m_scene.setLoadView();
    MotionState &motion = m_scene.motion();
    motion.simTime = 0;
    motion.savedTime = 0;
    m_scene.drawScene();
    motion.keepRunning = true;
    motion.animating = false;

    m_loaded = true;
    emit bodiesMoved();
}

void Orrery::resize()
{
    // Before the load there is no picture yet; the load fits the view to
    // the surface as large as it is then.
    if (!m_loaded)
        return;
    m_surface.clear();
    m_scene.fitViewToSurface();
    m_scene.drawScene();
    emit bodiesMoved();
}

template<typename Change>
void Orrery::changeView(Change &&change)
{
    if (!change(m_scene.view()))
        return;
    // Clearing reads no view value, so it may follow the change.
    m_surface.clear();
    m_scene.drawScene();
    emit bodiesMoved();
}

float Orrery::panStep() const
{
    // Recomputed each time, so a resize changes the step but not the pan.
    return m_scene.view().unitLength / 6.0f;
}

void Orrery::zoomIn()
{
    changeView([](ViewState &v) {
        if (v.zoom > kUpperZoomGuard)
            return false;
        v.zoom = v.zoom * kZoomFactor;
        return true;
    });
}

void Orrery::zoomOut()
{
    changeView([](ViewState &v) {
        if (v.zoom < kLowerZoomGuard)
            return false;
        v.zoom = v.zoom / kZoomFactor;
        return true;
    });
}

void Orrery::showWholeSystem()
{
    changeView([](ViewState &v) {
        v.zoom = kWholeSystemZoom;
        return true;
    });
}

void Orrery::showNearEarth()
{
    changeView([](ViewState &v) {
        v.zoom = kNearZoom;
        return true;
    });
}

void Orrery::tiltTowardSide()
{
    changeView([](ViewState &v) {
        if (!(v.tilt > kLowerTiltGuard))
            return false;
        v.tilt = v.tilt - kTiltStep;
        return true;
    });
}

void Orrery::tiltTowardTop()
{
    changeView([](ViewState &v) {
        if (!(v.tilt < kUpperTiltGuard))
            return false;
        v.tilt = v.tilt + kTiltStep;
        return true;
    });
}

void Orrery::panLeft()
{
    const float step = panStep();
    changeView([step](ViewState &v) {
        v.panX = v.panX - step;
        return true;
    });
}

void Orrery::panRight()
{
    const float step = panStep();
    changeView([step](ViewState &v) {
        v.panX = v.panX + step;
        return true;
    });
}

void Orrery::panUp()
{
    const float step = panStep();
    changeView([step](ViewState &v) {
        v.panY = v.panY - double(step);
        return true;
    });
}

void Orrery::panDown()
{
    const float step = panStep();
    changeView([step](ViewState &v) {
        v.panY = v.panY + double(step);
        return true;
    });
}

void Orrery::refresh()
{
    changeView([](ViewState &) { return true; });
}

void Orrery::reset()
{
    emit startButtonEnabledChanged(true);
    emit stopButtonEnabledChanged(false);
    MotionState &motion = m_scene.motion();
    motion.keepRunning = false;
    changeView([&motion](ViewState &v) {
        v.tilt = 1;
        motion.simTime = 0;
        motion.savedTime = 0;
        v.panX = 0;
        v.panY = 0;
        motion.animating = false;
        return true;
    });
}

void Orrery::start()
{
    // A start that keeps a stopping loop running, from the menu too: the
    // stop that changed the buttons is undone, and the planets move on with
    // the stop button ready.
    const bool keepsTheLoop = m_loop.isStopping();
    m_loop.run();
    if (keepsTheLoop)
        emit stopButtonEnabledChanged(true);
}

void Orrery::requestStop()
{
    m_loop.requestStop();
}

void Orrery::startFromButton()
{
    emit startButtonEnabledChanged(false);
    emit stopButtonEnabledChanged(true);
    start();
}

void Orrery::stopFromButton()
{
    emit startButtonEnabledChanged(true);
    emit stopButtonEnabledChanged(false);
    requestStop();
}

void Orrery::togglePlanets()
{
    if (m_scene.motion().animating)
        return;
    m_scene.drawSnapshot();
    emit bodiesMoved();
}

std::optional<Orrery::BodyUnderPoint> Orrery::bodyAt(QPointF position) const
{
    const double twipsPerPixel = m_surface.twipsPerLogicalPixel();
    const FigurePoint point{float(position.x() * twipsPerPixel), float(position.y() * twipsPerPixel)};
    std::optional<ShownPlanets> planets;
    if (m_scene.motion().animating)
        planets = m_loop.shownStep();
    else if (m_scene.snapshotShown())
        planets = ShownPlanets{m_scene.motion().savedTime, std::nullopt};
    const std::optional<BodyHit> hit = bodyAtPoint(point, twipsPerPixel, m_scene.view(), planets);
    if (!hit)
        return std::nullopt;
    const QPointF centre(double(hit->centre.x) / twipsPerPixel, double(hit->centre.y) / twipsPerPixel);
    const QPointF half(hit->halfWidth / twipsPerPixel, hit->halfHeight / twipsPerPixel);
    return BodyUnderPoint{hit->body, QRectF(centre - half, centre + half)};
}

bool Orrery::closeRequested()
{
    if (!m_scene.motion().animating)
        return true;
    if (m_services.ask(QString::fromUtf8(kCloseQuestion)) == WindowServices::Answer::Ok) {
        requestStop();
        emit startButtonEnabledChanged(true);
        emit stopButtonEnabledChanged(false);
    }
    return false;
}

void Orrery::windowClosed()
{
    // A loop may still run here (between a reset and its next stop check):
    // it must end without drawing on the closed window.
    m_loop.windowClosed();
}
