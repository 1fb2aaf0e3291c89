// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeServices.h"
#include "app/MainWindow.h"
#include "surface/SurfaceView.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// The main window opened afresh for every test function, with fake window
// services so that a start returns. A test class derives from it next to
// QObject, opens the window in init() and closes it in cleanup().
class FreshWindow
{
protected:
    std::unique_ptr<FakeServices> m_runtime;
    std::unique_ptr<MainWindow> m_window;

    DrawingSurface &surface() { return m_window->orrery().surface(); }
    SurfaceView *area() { return m_window->drawingArea(); }

    // Handles what is posted, above all the repaint of the changed areas.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Shows a new window; false if it never comes onto the screen.
    bool openWindow()
    {
        m_runtime = std::make_unique<FakeServices>();
        m_window = std::make_unique<MainWindow>(m_runtime.get());
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    void closeWindow()
    {
        m_window.reset();
        m_runtime.reset();
    }
};
