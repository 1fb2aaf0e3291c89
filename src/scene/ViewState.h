// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where and how the picture is seen. Lengths are twips. The precision of each
// value belongs to its behaviour: the centre, the unit length and the
// horizontal pan are single precision, and sums of them round as such.
// Every value is zero until the picture has loaded.
struct ViewState
{
    double zoom = 0;       // orbit factor R is drawn R * zoom * unitLength wide
    double tilt = 0;       // height-to-width ratio of every orbit; 1 is the view from above
    float centerX = 0;     // centre of the picture before panning
    float centerY = 0;
    float unitLength = 0;  // one orbit unit at zoom 1
    float panX = 0;
    double panY = 0;
    double pi = 0;         // 3.1415926536 once loaded, not the full constant
    double plutoPhase = 0; // tilt * pi / 2, stored by each scene redraw

    // The view the picture loads with, for a drawing area of the given size
    // in twips: near view, seen from above, centred, not panned.
    static ViewState atLoad(float widthTwips, float heightTwips)
    {
        ViewState view;
        view.pi = 3.1415926536;
        view.zoom = 0.5;
        view.centerX = widthTwips / 2;
        view.centerY = heightTwips / 2;
        view.unitLength = heightTwips / 3;
        view.tilt = 1;
        return view;
    }
};
