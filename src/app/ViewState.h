#pragma once

// Where and how the picture is seen. Lengths are twips. The precision of each
// value is part of its behaviour: the centre, the unit length and the
// horizontal pan are single precision, and sums of them round as such.
// Every value is zero until the window has loaded.
struct ViewState
{
    double ViewZoom = 0;   // orbit factor R is drawn R * ViewZoom * UnitLen wide
    double Tilt = 0;       // height-to-width ratio of every orbit; 1 is the view from above
    float CenterX = 0;     // centre of the picture before panning
    float CenterY = 0;
    float UnitLen = 0;     // one orbit unit at ViewZoom 1
    float PanX = 0;
    double PanY = 0;
    double Pi = 0;         // 3.1415926536 once loaded, not the full constant
    double PlutoPhase = 0; // Tilt * Pi / 2, stored by each scene redraw

    // The view the window loads with, for a drawing area of the given size in
    // twips: near view, seen from above, centred, not panned.
    static ViewState atLoad(float scaleWidth, float scaleHeight)
    {
        ViewState view;
        view.Pi = 3.1415926536;
        view.ViewZoom = 0.5;
        view.CenterX = scaleWidth / 2;
        view.CenterY = scaleHeight / 2;
        view.UnitLen = scaleHeight / 3;
        view.Tilt = 1;
        return view;
    }
};
