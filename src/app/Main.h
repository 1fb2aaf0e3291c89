#pragma once

#include "StartStopButtons.h"
#include "ViewState.h"
#include "animation/AnimationLoop.h"
#include "animation/AnimationState.h"
#include "scene/Scene.h"
#include "surface/RandomSource.h"
#include "surface/XorSurface.h"
#include "app/ViewCommands.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QPushButton;
class SurfaceView;
class WindowRuntime;

// The program's one window: a black drawing area with fourteen buttons along
// its top, four menus above it, the arrow keys, a click that hides or shows
// the planets, and a close request that is refused while the planets move.
class Main : public QMainWindow, private StartStopButtons
{
    Q_OBJECT

public:
    static constexpr const char *kCloseQuestion = "请您暂停动画，然后再关闭窗口！停止吗？";

    // Without a runtime the window uses the real event pass, wait and message box.
    explicit Main(WindowRuntime *runtime = nullptr, QWidget *parent = nullptr);
    ~Main() override;

    // Handlers, named after their control or menu item and event.
    void Form_Load();
    void Form_Resize();
    void Form_Click();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Unload(int &Cancel);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();

    // State and pieces, for the program's own tests.
    ViewState &view() { return m_view; }
    AnimationState &animation() { return m_animation; }
    XorSurface &surface() { return m_surface; }
    Scene &scene() { return m_scene; }
    ViewCommands &commands() { return m_commands; }
    AnimationLoop &animationLoop() { return m_loop; }
    SurfaceView *drawingArea() const { return m_drawingArea; }
    QPushButton *button(int number) const; // Command1 ... Command14
    QAction *menuItem(const QString &name) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createButtons();
    void createMenus();
    void onDrawingAreaResized();
    void setStartEnabled(bool enabled) override;
    void setStopEnabled(bool enabled) override;

    std::unique_ptr<WindowRuntime> m_ownRuntime;
    WindowRuntime &m_runtime;

    XorSurface m_surface;
    RandomSource m_random;
    ViewState m_view;
    AnimationState m_animation;
    Scene m_scene;
    AnimationLoop m_loop;
    ViewCommands m_commands;

    SurfaceView *m_drawingArea = nullptr;
    QPushButton *m_buttons[15] = {};
    bool m_loaded = false;
    bool m_resizePending = false;
};
