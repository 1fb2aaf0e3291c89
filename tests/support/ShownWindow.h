// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeServices.h"
#include "ReferenceBodies.h"
#include "app/MainWindow.h"
#include "surface/SurfaceView.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

// The window as the user has it: shown, active, the picture loaded, with
// fake window services so that a start returns.
struct ShownWindow
{
    FakeServices runtime;
    MainWindow window{&runtime};

    ShownWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    Orrery &orrery() { return window.orrery(); }
    SurfaceView *area() { return window.drawingArea(); }
    QPushButton *button(const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); }
    // The timer after which a still finger on the picture is held.
    QTimer *fingerHold() { return area()->findChild<QTimer *>(QStringLiteral("fingerHold")); }
    // A tap is a finger lifted before it is held; on a busy machine half a
    // second can pass between two events, which would make a tap a hold.
    // Tests of taps let a finger be held only after an hour.
    bool holdOnlyAfterAnHour()
    {
        QTimer *hold = fingerHold();
        if (!hold)
            return false;
        hold->setInterval(std::chrono::hours(1));
        return true;
    }

    // The view the rules are evaluated with: the load view of this drawing
    // area, with the zoom, tilt and pan given to both.
    reference::View referenceView() { return reference::View::atLoad(area()->width(), area()->height()); }
    // Gives the window the zoom, tilt and pan of `v` and draws it afresh.
    void setView(const reference::View &v)
    {
        ViewState &view = orrery().view();
        view.zoom = v.zoom;
        view.tilt = v.tilt;
        view.panX = v.panX;
        view.panY = v.panY;
        orrery().refresh();
    }
};
