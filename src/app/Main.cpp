/*
 * Builds the program's one window and hands each control to the pieces that hold its state. The
 * constructor creates a SurfaceView over the shared XorSurface, lays out fourteen buttons and four
 * menus from tables, and then calls Form_Load to set the view and draw the first scene. Buttons
 * and menu items call ViewCommands or AnimationLoop, through the Command*_Click members or
 * directly. Resizes that arrive before loading finishes are held back until the view exists. An
 * event filter on the window, the drawing area and every button turns arrow keys into panning.
 * Closing goes through Form_Unload, which refuses the close while the animation runs.
 */
#include "Main.h"

#include "surface/QtRuntime.h"
#include "surface/SurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <functional>
#include <map>

namespace {

// The drawing area's size as designed, in twips; the window opens maximized.
constexpr double kDesignWidthTwips = 11250;
constexpr double kDesignHeightTwips = 8085;
// Button size in twips; createButtons converts it to pixels at the drawing area's DPI.
constexpr int kButtonWidthTwips = 645;
constexpr int kButtonHeightTwips = 400;

// Each tabIndex from 0 to 13 appears exactly once in kButtons, so createButtons fills every slot
// of its tab-order array.
struct ButtonRow
{
    int number;
    int leftTwips;
    int tabIndex;
    const char *caption;
    // The Main member that the button's clicked signal is connected to.
    void (Main::*click)();
};

// Left to right; Command11 and Command12 stand before Command9 and Command10.
constexpr ButtonRow kButtons[] = {
    {1, 0, 1, "近日", &Main::Command1_Click},
    {2, 644, 2, "远日", &Main::Command2_Click},
    {3, 1288, 3, "放大", &Main::Command3_Click},
    {4, 1932, 4, "缩小", &Main::Command4_Click},
    {5, 2700, 5, "侧视", &Main::Command5_Click},
    {6, 3345, 6, "俯视", &Main::Command6_Click},
    {7, 4110, 0, "开始", &Main::Command7_Click},
    {8, 4755, 7, "停止", &Main::Command8_Click},
    {11, 5505, 8, "左", &Main::Command11_Click},
    {12, 6150, 9, "右", &Main::Command12_Click},
    {9, 6795, 10, "上", &Main::Command9_Click},
    {10, 7440, 11, "下", &Main::Command10_Click},
    {13, 8160, 12, "刷新", &Main::Command13_Click},
    {14, 8760, 13, "复原", &Main::Command14_Click},
};

// The menu bar: each menu's name and caption, then its items' names,
// captions and shortcuts (0: none).
struct MenuItemRow
{
    const char *name;
    const char *caption;
    // A value of n gives the shortcut F<n>; for example, 3 gives F3.
    int functionKey;
};

struct MenuRow
{
    const char *name;
    const char *caption;
    std::initializer_list<MenuItemRow> items;
};

// Key codes of the window's key-down handler.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

// Returns 0 for any key other than an arrow; eventFilter treats 0 as "not ours" and passes the
// event on.
int keyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return 0;
    }
}

// Packs Shift as 1, Ctrl as 2 and Alt as 4; for example, Ctrl+Shift gives 3.
int shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

Colour menuTextColour()
{
    const QColor c = QApplication::palette("QMenu").color(QPalette::Active, QPalette::WindowText);
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace

// Members are built in the order Main.h declares them: m_ownRuntime exists before m_runtime binds
// to it, and the scene, loop and commands come after the state they take.
Main::Main(WindowRuntime *runtime, QWidget *parent)
    : QMainWindow(parent)
    , m_ownRuntime(runtime ? nullptr : std::make_unique<QtRuntime>(this))
    , m_runtime(runtime ? *runtime : *m_ownRuntime)
    , m_scene(m_surface, m_view, m_animation, m_random)
    , m_loop(m_surface, m_view, m_animation, m_scene, m_runtime)
    , m_commands(m_surface, m_view, m_animation, m_scene, *this)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Kestravo"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kestravo-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/kestravo-32.png"), QSize(32, 32));
    setWindowIcon(icon);

    // The surface background is set before the SurfaceView that shows the surface is created.
    m_surface.BackColor(menuTextColour());
    m_drawingArea = new SurfaceView(m_surface, this);
    setCentralWidget(m_drawingArea);
    connect(m_drawingArea, &SurfaceView::resized, this, &Main::onDrawingAreaResized);
    connect(m_drawingArea, &SurfaceView::clicked, this, &Main::Form_Click);

    createButtons();
    createMenus();
    // The buttons get the same filter in createButtons.
    installEventFilter(this);
    m_drawingArea->installEventFilter(this);

    // There are 1440 twips per inch, so at 96 DPI one pixel is 15 twips and the 11250 × 8085
    // design becomes 750 × 539 pixels.
    const double twipsPerPixel = 1440.0 / m_drawingArea->logicalDpiX();
    const QSize designSize(qRound(kDesignWidthTwips / twipsPerPixel), qRound(kDesignHeightTwips / twipsPerPixel));
    m_drawingArea->resize(designSize);
    // The menu bar's height is added so that the drawing area itself keeps the design size.
    resize(designSize.width(), designSize.height() + menuBar()->sizeHint().height());
    // The surface takes this size before Form_Load reads ScaleWidth and ScaleHeight.
    m_drawingArea->syncSurfaceSize();

    Form_Load();
}

Main::~Main() = default;

void Main::createButtons()
{
    // At 96 DPI, left 644 becomes 43 (42.93 rounded), and a button is 43 × 27 pixels.
    const double twipsPerPixel = 1440.0 / m_drawingArea->logicalDpiX();
    auto pixels = [twipsPerPixel](int twips) { return qRound(twips / twipsPerPixel); };

    QPushButton *byTabIndex[std::size(kButtons)] = {};
    for (const ButtonRow &row : kButtons) {
        auto *button = new QPushButton(QString::fromUtf8(row.caption), m_drawingArea);
        button->setObjectName(QStringLiteral("Command%1").arg(row.number));
        button->setGeometry(pixels(row.leftTwips), 0, pixels(kButtonWidthTwips), pixels(kButtonHeightTwips));
        button->setAutoDefault(false);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, row.click);
        // Buttons are stored by their number, 1 to 14; slot 0 of the 15-slot array stays null.
        m_buttons[row.number] = button;
        byTabIndex[row.tabIndex] = button;
    }
    // Chains the buttons in tabIndex order; the start button, at index 0, comes first and takes
    // the focus.
    for (std::size_t i = 1; i < std::size(byTabIndex); ++i)
        setTabOrder(byTabIndex[i - 1], byTabIndex[i]);
    byTabIndex[0]->setFocus();
}

void Main::createMenus()
{
    const std::initializer_list<MenuRow> menus = {
        {"Zoom", "缩放", {{"Out", "放大", 1}, {"In", "缩小", 2}, {"All_View", "太阳系可视", 3}, {"Near_View", "近地球可视", 4}}},
        {"PPPP", "侧视", {{"Down", "侧视", 5}, {"Up", "俯视", 6}}},
        {"Mov", "运动", {{"Start", "开始", 7}, {"Pau", "停止", 8}}},
        {"AM", "移动", {{"Left", "向左(←)", 0}, {"Right", "向右(→)", 0}, {"UpS", "向上(↑)", 0}, {"DownS", "向下(↓)", 0}}},
    };
    // Looked up by item name; handlers.at throws std::out_of_range if a menu row names an item
    // that has no entry here.
    const std::map<QString, std::function<void()>> handlers = {
        {"Out", [this] { m_commands.Out_Click(); }},
        {"In", [this] { m_commands.In_Click(); }},
        {"All_View", [this] { m_commands.All_View_Click(); }},
        {"Near_View", [this] { m_commands.Near_View_Click(); }},
        {"Down", [this] { m_commands.Down_Click(); }},
        {"Up", [this] { m_commands.Up_Click(); }},
        {"Start", [this] { m_loop.Start_Click(); }},
        {"Pau", [this] { m_loop.Pau_Click(); }},
        {"Left", [this] { m_commands.Left_Click(); }},
        {"Right", [this] { m_commands.Right_Click(); }},
        {"UpS", [this] { m_commands.UpS_Click(); }},
        {"DownS", [this] { m_commands.DownS_Click(); }},
    };

    for (const MenuRow &menuRow : menus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(menuRow.caption));
        menu->setObjectName(QString::fromLatin1(menuRow.name));
        for (const MenuItemRow &item : menuRow.items) {
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            if (item.functionKey)
                action->setShortcut(QKeySequence(Qt::Key_F1 + item.functionKey - 1));
            connect(action, &QAction::triggered, this, handlers.at(QString::fromLatin1(item.name)));
        }
    }
}

QPushButton *Main::button(int number) const
{
    // Numbers outside 1–14 give nullptr instead of indexing the array.
    return number >= 1 && number <= 14 ? m_buttons[number] : nullptr;
}

QAction *Main::menuItem(const QString &name) const
{
    // Searches the menu bar's descendants by object name and returns nullptr if nothing matches.
    return menuBar()->findChild<QAction *>(name);
}

void Main::setStartEnabled(bool enabled)
{
    // Slot 7 is the start button and slot 8 the stop button; these overrides let StartStopButtons
    // users toggle them.
    m_buttons[7]->setEnabled(enabled);
}

void Main::setStopEnabled(bool enabled)
{
    m_buttons[8]->setEnabled(enabled);
}

void Main::Form_Load()
{
    m_surface.DrawWidth(3);
    // Maximizing can resize the drawing area; with m_loaded still false, onDrawingAreaResized only
    // records the resize.
    setWindowState(windowState() | Qt::WindowMaximized);
    m_surface.DrawMode(XorSurface::XorPen);
    m_view = ViewState::atLoad(m_surface.ScaleWidth(), m_surface.ScaleHeight());
    m_animation.SimTime = 0;
    m_animation.SavedTime = 0;
    m_scene.DrawScene();
    m_animation.KeepRunning = true;
    // Animating is compared with kFalse and kTrue rather than used as a bool.
    m_animation.Animating = kFalse;

    m_loaded = true;
    // A size change reported while loading is handled now that the view is set.
    if (m_resizePending) {
        m_resizePending = false;
        Form_Resize();
    }
}

void Main::onDrawingAreaResized()
{
    // Form_Resize needs the view that Form_Load builds, so any earlier resize is left pending.
    if (!m_loaded) {
        m_resizePending = true;
        return;
    }
    Form_Resize();
}

void Main::Form_Resize()
{
    // Recentres on half the scale size and sets the unit length to a third of the height; for
    // example, a height of 540 gives 180.
    m_surface.Cls();
    m_view.CenterX = m_surface.ScaleWidth() / 2;
    m_view.CenterY = m_surface.ScaleHeight() / 2;
    m_view.UnitLen = m_surface.ScaleHeight() / 3;
    m_scene.DrawScene();
}

void Main::Form_Click()
{
    // Only while no animation runs; the pen is XOR, so drawing the planets again either hides or
    // shows them.
    if (m_animation.Animating == kFalse)
        m_scene.DrawPlanets();
}

void Main::Form_KeyDown(int KeyCode, int /*Shift: modifiers do not matter*/)
{
    // Up and Down pan through UpS/DownS; Up_Click and Down_Click tilt the view instead.
    if (KeyCode == kKeyLeft)
        m_commands.Left_Click();
    if (KeyCode == kKeyUp)
        m_commands.UpS_Click();
    if (KeyCode == kKeyRight)
        m_commands.Right_Click();
    if (KeyCode == kKeyDown)
        m_commands.DownS_Click();
}

void Main::Form_Unload(int &Cancel)
{
    // The close is held back only when Animating equals kTrue.
    if (m_animation.Animating != kTrue)
        return;
    // Cancel is set before the question is asked, so this close is refused whatever the answer; Ok
    // only stops the loop and swaps the buttons, and the user must close again.
    Cancel = 1;
    const int answer = m_runtime.MsgBox(QString::fromUtf8(kCloseQuestion),
                                        MsgBoxStyle::OkCancel | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2);
    if (answer == MsgBoxResult::Ok) {
        m_animation.KeepRunning = false;
        setStartEnabled(true);
        setStopEnabled(false);
    }
}

void Main::closeEvent(QCloseEvent *event)
{
    int Cancel = 0;
    Form_Unload(Cancel);
    if (Cancel) {
        event->ignore();
        return;
    }
    event->accept();
    // A loop may still run here (after a reset or a finished nested loop):
    // it must end without drawing on the closed window.
    m_loop.windowClosed();
}

bool Main::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys pan whenever this window has the keyboard, also while a
    // button holds the focus, and never move the focus between buttons.
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A nonzero code means an arrow key; returning true consumes the event so the focus does
        // not move between buttons.
        if (const int code = keyCodeOf(keyEvent->key())) {
            Form_KeyDown(code, shiftStateOf(keyEvent->modifiers()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// These map to the same commands as the menu shortcuts: Command1 matches F4, Command2 F3, Command3
// F1, Command4 F2, Command5 F5, Command6 F6.
void Main::Command1_Click() { m_commands.Near_View_Click(); }
void Main::Command2_Click() { m_commands.All_View_Click(); }
void Main::Command3_Click() { m_commands.Out_Click(); }
void Main::Command4_Click() { m_commands.In_Click(); }
void Main::Command5_Click() { m_commands.Down_Click(); }
void Main::Command6_Click() { m_commands.Up_Click(); }

void Main::Command7_Click()
{
    // The buttons are swapped before the loop is started.
    setStartEnabled(false);
    setStopEnabled(true);
    m_loop.Start_Click();
}

void Main::Command8_Click()
{
    setStartEnabled(true);
    setStopEnabled(false);
    m_loop.Pau_Click();
}

// Command9 to Command12 pan, just like the arrow keys.
void Main::Command9_Click() { m_commands.UpS_Click(); }
void Main::Command10_Click() { m_commands.DownS_Click(); }
void Main::Command11_Click() { m_commands.Left_Click(); }
void Main::Command12_Click() { m_commands.Right_Click(); }
// Refresh and reset have no menu item or key of their own.
void Main::Command13_Click() { m_commands.Command13_Click(); }
void Main::Command14_Click() { m_commands.Command14_Click(); }
