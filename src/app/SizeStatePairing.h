// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <optional>

// Pairs a change of the window's size with a change of its state, so that
// the two draw the picture once between them.
//
// Minimized, restored, maximized or full screen, the window draws the
// picture anew, also when the drawing area keeps its size. When the size
// changes with the state, the resize draws (it has cleared the surface) and
// the state change need not draw again. The window system decides which of
// the two the window hears first:
//  - The state first, the window system already holding the new size: the
//    resize is on its way and draws for both.
//  - The resize first: it answers for one state change that follows in the
//    same event pass, provided nothing cleared the picture in between.
//
// An event pass is one round of the window's event handling: the window
// system reports a size and a state that belong together in one batch,
// handled in one pass. A state change in a later pass, such as a minimize
// long after the user dragged the window's edge, is a change of its own and
// draws. The window tells the end of the pass with eventPassEnded(), from a
// call it queues when the resize comes (no timer: "later" counts passes).
class SizeStatePairing
{
public:
    // The drawing area took a new size and the picture was drawn for it;
    // `clears` is the surface's count of clears right after that drawing.
    void sizeChanged(quint64 clears);
    // The window's state changed: whether this change draws the picture
    // itself. `resizeOnItsWay`: the window system has a new size for the
    // window whose resize has not reached it yet; `clears` is the surface's
    // count of clears now.
    [[nodiscard]] bool stateChangeDraws(bool resizeOnItsWay, quint64 clears);
    // The event pass in which a resize came is over: it answers for no
    // later state change.
    void eventPassEnded();

private:
    // A state change left its drawing to the resize still on its way.
    bool m_stateAwaitsResize = false;
    // The clear count right after a resize that drew, until a state change
    // or the end of its event pass takes it.
    std::optional<quint64> m_clearsAfterResize;
};
