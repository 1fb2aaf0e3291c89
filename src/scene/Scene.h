#pragma once

struct ViewState;
struct AnimationState;
class XorSurface;
class RandomSource;

// Draws the picture: the static scene (orbits, Sun, belt, Pluto's orbit) and
// the snapshot of the nine planets. All figures go to the surface by XOR, so
// drawing the snapshot twice removes it again.
class Scene
{
public:
    Scene(XorSurface &surface, ViewState &view, AnimationState &animation, RandomSource &random);

    // The one full redraw of the static picture; ends with the snapshot when
    // no animation runs. Callers clear the surface first.
    void DrawScene();
    // 101 times two grey points between the fourth and fifth orbit.
    void DrawBelt();
    // The nine planets at SavedTime; also sets SimTime to it.
    void DrawPlanets();

private:
    XorSurface &m_surface;
    ViewState &m_view;
    AnimationState &m_animation;
    RandomSource &m_random;
    double m_traceAngle = 0;
};
