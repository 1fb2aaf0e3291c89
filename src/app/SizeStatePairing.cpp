// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SizeStatePairing.h"

#include <utility>

void SizeStatePairing::sizeChanged(quint64 clears)
{
    // The resize that a state change waited for is its pair; any other can
    // answer for a state change after it.
    if (std::exchange(m_stateAwaitsResize, false))
        m_clearsAfterResize.reset();
    else
        m_clearsAfterResize = clears;
}

bool SizeStatePairing::stateChangeDraws(bool resizeOnItsWay, quint64 clears)
{
    // A resize answers for one state change, and only while its picture is
    // still the one on the surface.
    const bool resizeHasDrawn = m_clearsAfterResize == clears;
    m_clearsAfterResize.reset();
    // A later state change replaces an earlier one whose resize never came.
    m_stateAwaitsResize = resizeOnItsWay;
    return !resizeOnItsWay && !resizeHasDrawn;
}

void SizeStatePairing::eventPassEnded()
{
    m_clearsAfterResize.reset();
}
