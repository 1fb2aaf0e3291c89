// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the soak judges the window's picture while no loop runs.
//
//  - Against the program itself: the picture must equal a clear and a full
//    redraw of the current view made by the scene code on a surface of its
//    own, belt included (see compareWithFreshRedraw), and drawing the
//    snapshot twice must leave it unchanged.
//  - Against the rules written out independently in ReferenceBodies.h, which
//    sees what a fault of the scene code would make wrong in both pictures
//    alike: the nine planets of the snapshot must be exactly the rings of the
//    rules at the saved time (place, colour, circle radius, pen width), and
//    every pixel of the belt must lie between 3 and 4 orbit units from the Sun.

#include "ReferencePicture.h"
#include "scene/ViewState.h"
#include "scene/RandomSource.h"
#include "surface/DrawingSurface.h"

#include <QString>

#include <cstdint>
#include <vector>

class MainWindow;

namespace soak {

class PictureOracle
{
public:
    // A new window: its random source starts afresh and no picture is known yet.
    void reset();

    // Judges the idle window's picture. `snapshotHidden`: clicks have hidden
    // the snapshot; `turnedOverOrCleared`: a click or a clear since the last
    // check, so that the picture may differ from the one last found right.
    // Returns what is wrong, or nothing.
    QString checkIdle(MainWindow &window, bool snapshotHidden, bool turnedOverOrCleared);

    long checksAgainstTheRules() const { return m_checksAgainstTheRules; }

private:
    QString compareWithFreshRedraw(MainWindow &window, bool snapshotHidden);
    // The planets: the picture held in m_picture XORed with the surface, whose
    // snapshot has been turned over once, against the rings of the rules.
    QString planetsAgainstTheRules(MainWindow &window);
    // The belt found by compareWithFreshRedraw, in m_expectedBelt.
    QString beltAgainstItsBand(MainWindow &window, std::uint32_t background) const;

    static bool sameView(const ViewState &a, const ViewState &b);
    static void copyPixels(const QImage &image, std::vector<std::uint32_t> &out);
    static void xorPixels(const QImage &image, std::vector<std::uint32_t> &into);
    static bool samePixels(const QImage &image, const std::vector<std::uint32_t> &pixels);

    RandomSource m_beltRandom; // where the window's belts have got to, or earlier
    DrawingSurface m_reference;
    reference::Planets m_rulePlanets;
    std::vector<std::uint32_t> m_expectedBelt;
    std::vector<std::uint32_t> m_picture;
    // The last picture found equal to a fresh redraw, and what it showed.
    std::vector<std::uint32_t> m_verifiedPicture;
    ViewState m_verifiedView;
    double m_verifiedSavedTime = 0;
    bool m_verifiedValid = false;
    long m_checksAgainstTheRules = 0;
};

} // namespace soak
