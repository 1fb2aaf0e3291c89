// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "QtWindowServices.h"
#include "SizeStatePairing.h"
#include "engine/Orrery.h"

#include <QMainWindow>

class QAction;
class QPushButton;
class SurfaceView;

// The program's one window: the picture with fourteen buttons along its top,
// four menus above it, the arrow keys, a click that hides or shows the
// planets, and a close request that is refused while the planets move. All
// it does is hand each of these to the orrery.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Without services of its own the window uses the real event pass, wait
    // and question box.
    explicit MainWindow(WindowServices *services = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Where the button row ends, in twips from the window's left edge: what
    // must fit across the screen. The menu bar is narrower.
    static int buttonRowWidthTwips();

    Orrery &orrery() { return m_orrery; }
    SurfaceView *drawingArea() const { return m_drawingArea; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createButtons();
    void createMenus();
    // F11 for full screen, Esc to leave it, Ctrl+C to copy the picture.
    void createClassroomKeys();
    // The start or stop button enabled or disabled, as the orrery says; the
    // keyboard focus goes with the motion.
    void setMotionButtonEnabled(QPushButton *button, bool enabled);
    void toggleFullScreen();
    void copyPicture();
    // The window system has a new size for the window, whose resize is
    // still on its way to it.
    bool resizeOnItsWay() const;
    void sizeChanged();

    QtWindowServices m_qtServices;
    Orrery m_orrery;
    SurfaceView *m_drawingArea = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    // The start or stop button that takes the focus once it is enabled.
    QPushButton *m_focusAwaits = nullptr;
    QAction *m_leaveFullScreen = nullptr;
    Qt::WindowStates m_stateBeforeFullScreen = Qt::WindowMaximized;
    // A size change and a state change that come together draw once.
    SizeStatePairing m_sizeStatePairing;
};
