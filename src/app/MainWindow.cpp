// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindow.h"

#include "BodyNames.h"
#include "PictureGestures.h"
#include "ReturnPressesButton.h"

#include "surface/SurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The drawing area's size as designed, in twips; the window opens maximized.
constexpr double kDesignWidthTwips = 11250;
constexpr double kDesignHeightTwips = 8085;
constexpr int kButtonWidthTwips = 645;
constexpr int kButtonHeightTwips = 400;

using Intent = void (Orrery::*)();

struct ButtonRow
{
    const char *objectName;
    int leftTwips;
    int tabIndex;
    const char *caption;
    Intent intent;
    const char *description; // for the tooltip and screen readers
    const char *key;         // the key that does the same, or nullptr
};

// Left to right, in five groups: zoom, tilt, motion, move, redraw. The start
// button comes first in the tab order and holds the focus at the start.
constexpr ButtonRow kButtons[] = {
    {"nearViewButton", 0, 1, "近日", &Orrery::showNearEarth, "近地球可视", "F4"},
    {"wholeSystemButton", 644, 2, "远日", &Orrery::showWholeSystem, "太阳系可视", "F3"},
    {"zoomInButton", 1288, 3, "放大", &Orrery::zoomIn, "放大", "F1"},
    {"zoomOutButton", 1932, 4, "缩小", &Orrery::zoomOut, "缩小", "F2"},
    {"sideViewButton", 2700, 5, "侧视", &Orrery::tiltTowardSide, "向侧视倾斜", "F5"},
    {"topViewButton", 3345, 6, "俯视", &Orrery::tiltTowardTop, "向俯视倾斜", "F6"},
    {"startButton", 4110, 0, "开始", &Orrery::startFromButton, "开始运动", "F7"},
    {"stopButton", 4755, 7, "停止", &Orrery::stopFromButton, "停止运动", "F8"},
    {"leftButton", 5505, 8, "左", &Orrery::panLeft, "向左移动", "←"},
    {"rightButton", 6150, 9, "右", &Orrery::panRight, "向右移动", "→"},
    {"upButton", 6795, 10, "上", &Orrery::panUp, "向上移动", "↑"},
    {"downButton", 7440, 11, "下", &Orrery::panDown, "向下移动", "↓"},
    {"refreshButton", 8160, 12, "刷新", &Orrery::refresh, "重画画面", nullptr},
    {"resetButton", 8760, 13, "复原", &Orrery::reset, "复原俯视、居中和时间", nullptr},
};

// What the drawing area is, for screen readers.
constexpr const char *kDrawingAreaName = "太阳系画面";
constexpr const char *kDrawingAreaDescription =
    "太阳、八大行星的轨道、小行星带和冥王星轨道，行星在轨道上运动；单击画面可隐藏或显示行星";

struct MenuItemRow
{
    const char *objectName;
    const char *caption;
    int functionKey; // 0: none
    Intent intent;
};

struct MenuRow
{
    const char *objectName;
    const char *caption;
    std::initializer_list<MenuItemRow> items;
};

Colour menuTextColour()
{
    const QColor c = QApplication::palette("QMenu").color(QPalette::Active, QPalette::WindowText);
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace

MainWindow::MainWindow(WindowServices *services, QWidget *parent)
    : QMainWindow(parent)
    , m_qtServices(this)
    , m_orrery(services ? *services : m_qtServices)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Kestravo"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kestravo-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/kestravo-32.png"), QSize(32, 32));
    setWindowIcon(icon);

    m_orrery.surface().setBackgroundColour(menuTextColour());
    m_drawingArea = new SurfaceView(m_orrery.surface(), this);
    m_drawingArea->setObjectName(QStringLiteral("drawingArea"));
    setCentralWidget(m_drawingArea);
    connect(m_drawingArea, &SurfaceView::resized, this, &MainWindow::sizeChanged);
    // On a screen of another scale the picture is drawn anew in its device
    // pixels, with the same view and time.
    connect(m_drawingArea, &SurfaceView::devicePixelRatioChanged, &m_orrery, &Orrery::resize);
    // A mouse click or a finger's tap on the picture.
    connect(m_drawingArea, &SurfaceView::clicked, &m_orrery, &Orrery::togglePlanets);

    m_drawingArea->setAccessibleName(QString::fromUtf8(kDrawingAreaName));
    m_drawingArea->setAccessibleDescription(QString::fromUtf8(kDrawingAreaDescription));
    // The wheel and the touch screen on the picture, and the bodies' names
    // under the pointer. Each filters the drawing area's events, as the
    // window does (below); Qt runs the filter installed last first, but each
    // takes events of its own kinds, so their order changes nothing.
    auto *gestures = new PictureGestures(m_drawingArea, m_orrery);
    auto *names = new BodyNames(m_drawingArea, m_orrery);
    // A finger held still asks for the name under it, which stays while the
    // finger does.
    connect(gestures, &PictureGestures::pressedAndHeld, names, &BodyNames::showNameAt);
    connect(gestures, &PictureGestures::holdEnded, names, &BodyNames::hideName);

    createButtons();
    createMenus();
    createClassroomKeys();
    installEventFilter(this);
    m_drawingArea->installEventFilter(this);

    const double twipsPerPixel = 1440.0 / m_drawingArea->logicalDpiX();
    const QSize designSize(qRound(kDesignWidthTwips / twipsPerPixel), qRound(kDesignHeightTwips / twipsPerPixel));
    m_drawingArea->resize(designSize);
    resize(designSize.width(), designSize.height() + menuBar()->sizeHint().height());
    m_drawingArea->syncSurfaceSize();

    setWindowState(windowState() | Qt::WindowMaximized);
    m_orrery.load();
}

MainWindow::~MainWindow() = default;

int MainWindow::buttonRowWidthTwips()
{
    int right = 0;
    for (const ButtonRow &row : kButtons)
        right = std::max(right, row.leftTwips + kButtonWidthTwips);
    return right;
}

void MainWindow::createButtons()
{
    const double twipsPerPixel = 1440.0 / m_drawingArea->logicalDpiX();
    auto pixels = [twipsPerPixel](int twips) { return qRound(twips / twipsPerPixel); };

    QPushButton *byTabIndex[std::size(kButtons)] = {};
    auto *returnPresses = new ReturnPressesButton(this);
    for (const ButtonRow &row : kButtons) {
        auto *button = new QPushButton(QString::fromUtf8(row.caption), m_drawingArea);
        button->setObjectName(QString::fromLatin1(row.objectName));
        button->setGeometry(pixels(row.leftTwips), 0, pixels(kButtonWidthTwips), pixels(kButtonHeightTwips));
        button->setAutoDefault(false);
        const QString description = QString::fromUtf8(row.description);
        button->setToolTip(row.key ? QStringLiteral("%1 (%2)").arg(description, QString::fromUtf8(row.key))
                                   : description);
        button->setAccessibleName(QString::fromUtf8(row.caption));
        button->setAccessibleDescription(button->toolTip());
        button->installEventFilter(this);
        button->installEventFilter(returnPresses);
        connect(button, &QPushButton::clicked, &m_orrery, row.intent);
        byTabIndex[row.tabIndex] = button;
        if (row.intent == &Orrery::startFromButton)
            m_startButton = button;
        if (row.intent == &Orrery::stopFromButton)
            m_stopButton = button;
    }
    for (std::size_t i = 1; i < std::size(byTabIndex); ++i)
        setTabOrder(byTabIndex[i - 1], byTabIndex[i]);
    byTabIndex[0]->setFocus();

    connect(&m_orrery, &Orrery::startButtonEnabledChanged, this,
            [this](bool enabled) { setMotionButtonEnabled(m_startButton, enabled); });
    connect(&m_orrery, &Orrery::stopButtonEnabledChanged, this,
            [this](bool enabled) { setMotionButtonEnabled(m_stopButton, enabled); });
}

void MainWindow::setMotionButtonEnabled(QPushButton *button, bool enabled)
{
    // A start or stop button that disables itself under the focus hands it
    // to the other one, so that Return, Return starts and stops the planets.
    // Qt would move it to the next button in the tab order (after the start
    // button the near view), and a second Return would press that. The
    // other button may be enabled only right after this one is disabled;
    // the focus waits for it. It moves now, not after the click: the start
    // button's click returns only when the planets stop.
    QPushButton *other = button == m_startButton ? m_stopButton : m_startButton;
    if (!enabled && focusWidget() == button)
        m_focusAwaits = other;
    button->setEnabled(enabled);
    if (m_focusAwaits && m_focusAwaits->isEnabled())
        std::exchange(m_focusAwaits, nullptr)->setFocus(Qt::TabFocusReason);
}

void MainWindow::createMenus()
{
    // The menu items never change and are never disabled; the move items
    // name their arrow keys in the caption but have no shortcut.
    const std::initializer_list<MenuRow> menus = {
        {"zoomMenu", "缩放",
         {{"zoomInAction", "放大", 1, &Orrery::zoomIn},
          {"zoomOutAction", "缩小", 2, &Orrery::zoomOut},
          {"wholeSystemAction", "太阳系可视", 3, &Orrery::showWholeSystem},
          {"nearViewAction", "近地球可视", 4, &Orrery::showNearEarth}}},
        {"tiltMenu", "侧视",
         {{"sideViewAction", "侧视", 5, &Orrery::tiltTowardSide},
          {"topViewAction", "俯视", 6, &Orrery::tiltTowardTop}}},
        {"motionMenu", "运动",
         {{"startAction", "开始", 7, &Orrery::start},
          {"stopAction", "停止", 8, &Orrery::requestStop}}},
        {"moveMenu", "移动",
         {{"panLeftAction", "向左(←)", 0, &Orrery::panLeft},
          {"panRightAction", "向右(→)", 0, &Orrery::panRight},
          {"panUpAction", "向上(↑)", 0, &Orrery::panUp},
          {"panDownAction", "向下(↓)", 0, &Orrery::panDown}}},
    };

    for (const MenuRow &menuRow : menus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(menuRow.caption));
        menu->setObjectName(QString::fromLatin1(menuRow.objectName));
        for (const MenuItemRow &item : menuRow.items) {
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromLatin1(item.objectName));
            if (item.functionKey)
                action->setShortcut(QKeySequence(Qt::Key_F1 + item.functionKey - 1));
            connect(action, &QAction::triggered, &m_orrery, item.intent);
        }
    }
}

void MainWindow::createClassroomKeys()
{
    // Keys without a menu item or button: they belong to the window.
    auto *fullScreen = new QAction(this);
    fullScreen->setObjectName(QStringLiteral("fullScreenAction"));
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    connect(fullScreen, &QAction::triggered, this, &MainWindow::toggleFullScreen);
    addAction(fullScreen);

    // Esc only while full screen, so that it reaches whatever else wants it
    // the rest of the time.
    m_leaveFullScreen = new QAction(this);
    m_leaveFullScreen->setObjectName(QStringLiteral("leaveFullScreenAction"));
    m_leaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    m_leaveFullScreen->setEnabled(false);
    connect(m_leaveFullScreen, &QAction::triggered, this, &MainWindow::toggleFullScreen);
    addAction(m_leaveFullScreen);

    auto *copy = new QAction(this);
    copy->setObjectName(QStringLiteral("copyPictureAction"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &MainWindow::copyPicture);
    addAction(copy);
}

void MainWindow::toggleFullScreen()
{
    if (isFullScreen()) {
        setWindowState(m_stateBeforeFullScreen);
    } else {
        m_stateBeforeFullScreen = windowState() & ~Qt::WindowMinimized;
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
}

void MainWindow::copyPicture()
{
    // The picture as the drawing area shows it, without the buttons on it.
    const QImage picture = m_orrery.surface().image().copy();
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_leaveFullScreen)
        m_leaveFullScreen->setEnabled(isFullScreen());
    // Minimized, restored, maximized or full screen: the picture is fitted
    // and drawn anew as after a resize, even when the drawing area kept its
    // size; but once only when the size changes with the state. The size
    // change comes as a resize of its own, before or after this event.
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (m_sizeStatePairing.stateChangeDraws(resizeOnItsWay(), m_orrery.surface().clearCount()))
        m_orrery.resize();
}

void MainWindow::sizeChanged()
{
    m_orrery.resize();
    m_sizeStatePairing.sizeChanged(m_orrery.surface().clearCount());
    // Queued: it comes once the events at hand, a state change among them,
    // have been handled.
    QMetaObject::invokeMethod(
        this, [this] { m_sizeStatePairing.eventPassEnded(); }, Qt::QueuedConnection);
}

bool MainWindow::resizeOnItsWay() const
{
    // The platform window takes the new geometry before its resize event,
    // queued, reaches the widget.
    return windowHandle() && windowHandle()->geometry().size() != size();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The focused button shows its focus frame from the start, not only once
    // the keyboard has moved the focus: a teacher with a presenter's remote
    // sees where Return goes. Qt draws the frame once this is set, and
    // clears it whenever the window is shown.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_orrery.closeRequested()) {
        event->ignore();
        return;
    }
    event->accept();
    m_orrery.windowClosed();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys pan whenever this window has the keyboard, with any
    // modifier, also while a button holds the focus, and never move the
    // focus between buttons.
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
            m_orrery.panLeft();
            return true;
        case Qt::Key_Up:
            m_orrery.panUp();
            return true;
        case Qt::Key_Right:
            m_orrery.panRight();
            return true;
        case Qt::Key_Down:
            m_orrery.panDown();
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
