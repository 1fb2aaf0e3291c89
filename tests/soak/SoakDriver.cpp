// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoakDriver.h"

#include "ReachableValues.h"
#include "surface/SurfaceView.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace soak {

namespace {

// The menu items of the view commands; start and stop have routes of their own.
struct ViewMenuItem
{
    const char *name;
    ViewStep step;
};
// Object names looked up with findChild in viewMenuItem, each paired with the view change
// issueViewStep predicts for it.
constexpr ViewMenuItem kViewMenuItems[] = {
    {"zoomInAction", ViewStep::ZoomIn},       {"zoomOutAction", ViewStep::ZoomOut},
    {"wholeSystemAction", ViewStep::WholeSystem}, {"nearViewAction", ViewStep::NearView},
    {"sideViewAction", ViewStep::TowardSide},    {"topViewAction", ViewStep::TowardTop},
    {"panLeftAction", ViewStep::Left},     {"panRightAction", ViewStep::Right},
    {"panUpAction", ViewStep::Up},        {"panDownAction", ViewStep::Down},
};

// The buttons other than start and stop, with their commands.
struct ViewButton
{
    int number;
    ViewStep step;
};
// The buttons by number, 1 to 14, as the soak names them.
const char *const kButtonNames[] = {nullptr, "nearViewButton", "wholeSystemButton", "zoomInButton",
                                    "zoomOutButton", "sideViewButton", "topViewButton", "startButton",
                                    "stopButton", "upButton", "downButton", "leftButton",
                                    "rightButton", "refreshButton", "resetButton"};

// Buttons 7 and 8 are absent: start and stop go through start() and stop(). Index 0 of
// kButtonNames is empty, so a number indexes it directly.
constexpr ViewButton kViewButtons[] = {
    {1, ViewStep::NearView}, {2, ViewStep::WholeSystem}, {3, ViewStep::ZoomIn},      {4, ViewStep::ZoomOut},
    {5, ViewStep::TowardSide},     {6, ViewStep::TowardTop},      {9, ViewStep::Up},      {10, ViewStep::Down},
    {11, ViewStep::Left},    {12, ViewStep::Right},  {13, ViewStep::Refresh}, {14, ViewStep::Reset},
};

} // namespace

// The generator is seeded with the seed alone, so a run replays from it. Both reachable sets are
// built once, up front.
Soak::Soak(quint64 seed, long commands)
    : m_seed(seed)
    , m_target(commands)
    , m_random(seed)
    , m_tilts(reachableTilts())
    , m_zooms(reachableZooms())
{
}

// Each pass is one top-level command: roughly one in 150 is a dive, and the rest are random
// commands. The window is opened lazily, because afterTopLevelCommand destroys it once it has
// closed.
void Soak::run()
{
    while (m_commands < m_target && !m_failed) {
        if (!m_window)
            openWindow();
        m_passesThisCommand = 0;
        m_draining = false;
        if (chance(1.0 / 150))
            dive();
        else
            issueRandomCommand(false);
        afterTopLevelCommand();
    }
    // An idle close asks no question, so it must hide the window and mark the loop's window closed
    // at once.
    if (m_window && !m_failed) {
        // The last window closes like any other idle one.
        m_window->close();
        if (m_window->isVisible() || !m_window->orrery().loop().isWindowClosed())
            fail(QStringLiteral("closing the idle window was refused"));
    }
    closeAndDestroyWindow();
}

// QString::arg fills the lowest-numbered placeholder first, so the last argument, m_keptRunning,
// lands in %12 even though %12 appears in the middle of the text.
QString Soak::summary() const
{
    // m_counts is keyed by the first word of each command's description, as issue() records it;
    // for example, "button zoomInButton" counts under "button".
    QStringList tallies;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        tallies << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return QStringLiteral("%1 commands, %2 event passes, %3 windows (%4 closed while a loop ran), "
                          "%5 close questions, deepest nesting %6, %7 starts refused at the bound (%12 of them kept a "
                          "stopping loop running), "
                          "%8 commands on an empty drawing area, %9 idle picture checks (%10 of them against the "
                          "rules written out independently); %11")
        .arg(m_commands)
        .arg(m_totalPasses)
        .arg(m_windowsOpened)
        .arg(m_closedWhileLooping)
        .arg(m_boxesSeen)
        .arg(m_deepest)
        .arg(m_refusedAtBound)
        .arg(m_commandsOnEmptyArea)
        .arg(m_pictureChecks)
        .arg(m_oracle.checksAgainstTheRules())
        .arg(tallies.join(QStringLiteral(", ")))
        .arg(m_keptRunning);
}

// Prints the seed in the form the environment variable takes, then the last commands kept by
// note(), at most 40 of them.
void Soak::printReplayHint() const
{
    const auto seed = static_cast<unsigned long long>(m_seed);
    std::fprintf(stderr, "soak: seed %llu (KESTRAVO_SOAK_SEED=%llu), command %ld of %ld\n", seed, seed,
                 m_commands, m_target);
    for (const QString &line : m_recent)
        std::fprintf(stderr, "soak:   %s\n", qPrintable(line));
}

// Each window gets fresh services: event passes are routed to onEventPass and question boxes to
// answerBox. The answer given is whatever m_nextAnswer holds when the box appears.
void Soak::openWindow()
{
    m_runtime = std::make_unique<FakeServices>();
    m_runtime->onEventPass = [this](int) { onEventPass(); };
    m_runtime->answerBox = [this](const QString &prompt) {
        ++m_boxesSeen;
        // Only the close question is expected; any other prompt fails the run but is still
        // answered.
        if (prompt != QString::fromUtf8(Orrery::kCloseQuestion))
            fail(QStringLiteral("unexpected question box %1").arg(prompt));
        // The box blocks input to the window, but not its resizing.
        const WindowServices::Answer answer = m_nextAnswer;
        if (chance(0.25))
            resizeWindow();
        return answer;
    };
    m_window = std::make_unique<MainWindow>(m_runtime.get());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        fail(QStringLiteral("the window was not exposed"));
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        fail(QStringLiteral("the window did not become active"));
    // Mouse clicks on the drawing area reach the soak only through this signal, so noteAreaClick
    // can count idle turns of the snapshot.
    QObject::connect(m_window->drawingArea(), &SurfaceView::clicked, m_window.get(), [this] { noteAreaClick(); });

    ++m_windowsOpened;
    m_windowGone = false;
    // At open, both buttons are expected to be enabled, and the clear count is taken as the
    // baseline for the first idle check.
    m_expectStartEnabled = true;
    m_expectStopEnabled = true;
    m_snapshotHidden = false;
    m_idleClicks = 0;
    m_lastIdleClears = m_window->orrery().surface().clearCount();
    // A new window's random source starts afresh, so the oracle's belt search must start from the
    // beginning too.
    m_oracle.reset();
    m_budgets.clear();
    checkState();
    checkIdlePicture();
}

// Reset in the reverse of the order openWindow made them in: the window, which was built with a
// pointer to the services, goes first.
void Soak::closeAndDestroyWindow()
{
    m_window.reset();
    m_runtime.reset();
}

// With no loop running, the weights sum to 96.4; inside a pass, they sum to 90. For example, a
// pick of 47 when idle goes 47−30=17, then 17−16=1, and 1<6 selects functionKey.
void Soak::issueRandomCommand(bool inPass)
{
    // Weights: view commands dominate; starts are rarer inside event
    // passes, where each one opens a nested loop.
    struct Choice
    {
        double weight;
        void (Soak::*issue)();
    };
    const Choice choices[] = {
        {30, &Soak::viewButton},
        {16, &Soak::viewMenuItem},
        {6, &Soak::functionKey},
        {14, &Soak::arrowKey},
        {3, &Soak::otherKey},
        {inPass ? 1.5 : 7, &Soak::start},
        {inPass ? 3.0 : 5.0, &Soak::stop},
        {7, &Soak::areaClick},
        {4, &Soak::resizeWindow},
        {2, &Soak::resizeDrawingArea},
        {inPass ? 1.5 : 0.4, &Soak::closeRequest},
        {2, &Soak::pendingEvents},
    };
    double total = 0;
    for (const Choice &c : choices)
        total += c.weight;
    double pick = std::uniform_real_distribution<double>(0, total)(m_random);
    for (const Choice &c : choices) {
        if (pick < c.weight) {
            (this->*c.issue)();
            return;
        }
        pick -= c.weight;
    }
    (this->*choices[0].issue)();
}

// Does nothing once the window has closed or is absent, so commands issued from passes after a
// close are neither counted nor run. checkState follows each action unless that action closed the
// window.
template<typename Action>
void Soak::issue(const QString &what, Action &&action)
{
    if (m_windowGone || !m_window)
        return;
    ++m_commands;
    ++m_counts[what.section(QLatin1Char(' '), 0, 0)];
    if (window().orrery().surface().image().isNull())
        ++m_commandsOnEmptyArea;
    note(what);
    action();
    if (!m_windowGone)
        checkState();
}

// Keeps the last 40 descriptions, each tagged with the command number and the nesting depth at the
// time it was issued.
void Soak::note(const QString &what)
{
    const int depth = m_window ? runningLoops() : 0;
    m_recent.push_back(QStringLiteral("#%1 depth %2: %3").arg(m_commands).arg(depth).arg(what));
    if (m_recent.size() > 40)
        m_recent.pop_front();
}

QPushButton *Soak::buttonAt(int number)
{
    return window().findChild<QPushButton *>(QLatin1String(kButtonNames[number]));
}

// The expected button states are set before the click because a start click opens a nested loop,
// and its event passes run checkState before the click returns. Start disables start and enables
// stop; stop and reset do the reverse. A disabled button changes nothing, so no expectation is set
// for it.
void Soak::clickButton(int number)
{
    QPushButton *button = buttonAt(number);
    // A disabled button ignores the click, whatever route it takes.
    if (button->isEnabled()) {
        if (number == 7)
            expectButtons(false, true);
        else if (number == 8 || number == 14)
            expectButtons(true, false);
    }
    if (chance(0.5))
        button->click();
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

void Soak::viewButton()
{
    const ViewButton &row = kViewButtons[between(0, int(std::size(kViewButtons)) - 1)];
    issueViewStep(row.step, QStringLiteral("button %1").arg(QLatin1String(kButtonNames[row.number])), [&] { clickButton(row.number); });
}

void Soak::viewMenuItem()
{
    const ViewMenuItem &item = kViewMenuItems[between(0, int(std::size(kViewMenuItems)) - 1)];
    issueViewStep(item.step, QStringLiteral("menu %1").arg(QLatin1String(item.name)),
                  [&] { window().findChild<QAction *>(QLatin1String(item.name))->trigger(); });
}

// Takes the view and the clear count before the command, predicts the result with the same double
// arithmetic and guards, and demands an exact match. An accepted step clears exactly once and a
// refused one not at all. The presets are always accepted, even when zoom already holds them.
template<typename Action>
void Soak::issueViewStep(ViewStep step, const QString &what, Action &&action)
{
    const ViewState before = window().orrery().view();
    const quint64 clearsBefore = window().orrery().surface().clearCount();
    issue(what, action);
    // Once the command has closed the window or failed the run, no prediction can be checked.
    if (m_windowGone || m_failed)
        return;

    ViewState expected = before;
    // The pan step is computed in float and widened to double for panY, so the expected values
    // round the way the orrery's are compared.
    const float panStep = before.unitLength / 6.0f;
    bool accepted = true;
    switch (step) {
    case ViewStep::None: accepted = false; break;
    case ViewStep::ZoomIn:
        accepted = !(before.zoom > Orrery::kUpperZoomGuard);
        if (accepted)
            expected.zoom = before.zoom * Orrery::kZoomFactor;
        break;
    case ViewStep::ZoomOut:
        accepted = !(before.zoom < Orrery::kLowerZoomGuard);
        if (accepted)
            expected.zoom = before.zoom / Orrery::kZoomFactor;
        break;
    case ViewStep::WholeSystem: expected.zoom = Orrery::kWholeSystemZoom; break;
    case ViewStep::NearView: expected.zoom = Orrery::kNearZoom; break;
    case ViewStep::TowardSide:
        accepted = before.tilt > Orrery::kLowerTiltGuard;
        if (accepted)
            expected.tilt = before.tilt - Orrery::kTiltStep;
        break;
    case ViewStep::TowardTop:
        accepted = before.tilt < Orrery::kUpperTiltGuard;
        if (accepted)
            expected.tilt = before.tilt + Orrery::kTiltStep;
        break;
    case ViewStep::Left: expected.panX = before.panX - panStep; break;
    case ViewStep::Right: expected.panX = before.panX + panStep; break;
    case ViewStep::Up: expected.panY = before.panY - double(panStep); break;
    case ViewStep::Down: expected.panY = before.panY + double(panStep); break;
    case ViewStep::Refresh: break;
    case ViewStep::Reset:
        expected.tilt = 1;
        expected.panX = 0;
        expected.panY = 0;
        break;
    }
    const ViewState &after = window().orrery().view();
    // Only this command's clears are counted, as a difference from the count taken before it.
    const quint64 clears = window().orrery().surface().clearCount() - clearsBefore;
    if (after.zoom != expected.zoom || after.tilt != expected.tilt || after.panX != expected.panX
        || after.panY != expected.panY || clears != (accepted ? 1u : 0u))
        fail(QStringLiteral("%1 %2: zoom %3, tilt %4, pan %5 %6 and %7 clears, expected %8, %9, %10 %11")
                 .arg(what, accepted ? QStringLiteral("accepted") : QStringLiteral("refused"))
                 .arg(after.zoom, 0, 'g', 17)
                 .arg(after.tilt, 0, 'g', 17)
                 .arg(double(after.panX), 0, 'g', 9)
                 .arg(after.panY, 0, 'g', 17)
                 .arg(clears)
                 .arg(expected.zoom, 0, 'g', 17)
                 .arg(expected.tilt, 0, 'g', 17)
                 .arg(double(expected.panX), 0, 'g', 9)
                 .arg(expected.panY, 0, 'g', 17));
}

// Keys go half the time to the window, and otherwise to a random button given the focus. A
// disabled button falls back to the window, so a key always lands somewhere that accepts it.
QWidget *Soak::keyTarget()
{
    // The window itself, or a button that holds the keyboard focus.
    if (chance(0.5))
        return m_window.get();
    QPushButton *button = buttonAt(between(1, 14));
    if (!button->isEnabled())
        return m_window.get();
    button->setFocus();
    return button;
}

void Soak::functionKey()
{
    // F7 and F8 are start and stop.
    static constexpr ViewStep kSteps[] = {ViewStep::ZoomIn, ViewStep::ZoomOut, ViewStep::WholeSystem,
                                          ViewStep::NearView, ViewStep::TowardSide, ViewStep::TowardTop};
    // n picks both the key and its step: for example, 5 sends F5 and expects TowardSide.
    const int n = between(1, 6);
    issueViewStep(kSteps[n - 1], QStringLiteral("key F%1").arg(n),
                  [&] { QTest::keyClick(keyTarget(), Qt::Key(Qt::Key_F1 + n - 1)); });
}

void Soak::arrowKey()
{
    static constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    static constexpr ViewStep kSteps[] = {ViewStep::Left, ViewStep::Up, ViewStep::Right, ViewStep::Down};
    // All four modifier combinations are expected to pan by the same step as the bare arrow.
    static constexpr Qt::KeyboardModifiers kModifiers[] = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ShiftModifier | Qt::ControlModifier};
    const int arrow = between(0, 3);
    const Qt::KeyboardModifiers modifiers = kModifiers[between(0, 3)];
    const QString what =
        QStringLiteral("arrow %1 modifiers %2").arg(int(kArrows[arrow]), 0, 16).arg(int(modifiers), 0, 16);
    issueViewStep(kSteps[arrow], what, [&] { QTest::keyClick(keyTarget(), kArrows[arrow], modifiers); });
}

void Soak::otherKey()
{
    // Mostly an arrow, otherwise any key that is neither an arrow nor a menu
    // shortcut, with or without modifiers; only the arrows pan.
    static constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    static constexpr ViewStep kSteps[] = {ViewStep::Left, ViewStep::Up, ViewStep::Right, ViewStep::Down};
    static constexpr Qt::Key kOthers[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
                                          Qt::Key_Insert, Qt::Key_Space, Qt::Key_A, Qt::Key_Z,
                                          Qt::Key_0, Qt::Key_F9, Qt::Key_F12, Qt::Key_Tab};
    const bool arrow = chance(0.7);
    const int index = arrow ? between(0, 3) : between(0, int(std::size(kOthers)) - 1);
    const Qt::Key key = arrow ? kArrows[index] : kOthers[index];
    const Qt::KeyboardModifiers modifiers =
        Qt::KeyboardModifiers(chance(0.5) ? Qt::NoModifier : Qt::ShiftModifier | Qt::ControlModifier);
    // A key that is not an arrow is predicted to change nothing and to clear nothing.
    const ViewStep step = arrow ? kSteps[index] : ViewStep::None;
    issueViewStep(step, QStringLiteral("key %1 modifiers %2").arg(int(key), 0, 16).arg(int(modifiers), 0, 16),
                  [&] { QTest::keyClick(m_window.get(), key, modifiers); });
}

// Starts by one of three routes and checks that any loop it opened has ended by the time it
// returns, so the depth is unchanged.
void Soak::start()
{
    const int route = between(0, 2);
    const int depthBefore = runningLoops();
    const quint64 clearsBefore = window().orrery().surface().clearCount();
    // At the bound, a start while the planets move must be refused and must draw nothing.
    const bool atBound = depthBefore >= kMaxLoops;
    // Loops deeper than this one belong to starts that have returned.
    m_budgets.resize(std::size_t(depthBefore));
    bool started = true;
    // A start while the loop has been asked to stop keeps it running; after
    // a reset it runs the run-up again.
    const bool keepsTheLoop = loop().isStopping();
    // A start that only cancels a pending stop re-runs the run-up when the loop is no longer
    // animating, which is what a reset leaves behind.
    const bool runsUpAgain = keepsTheLoop && !window().orrery().motion().animating;
    issue(QStringLiteral("start route %1").arg(route), [&] {
        if (route == 0) {
            // Only the button route can be ignored: a disabled start button leaves started false,
            // so no outcome is checked.
            started = window().findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled();
            clickButton(7);
        } else if (route == 1) {
            window().findChild<QAction *>(QStringLiteral("startAction"))->trigger();
        } else {
            QTest::keyClick(keyTarget(), Qt::Key_F7);
        }
        if (started && keepsTheLoop)
            expectButtons(m_expectStartEnabled, true);
    });
    if (m_windowGone)
        return;
    if (runningLoops() != depthBefore)
        fail(QStringLiteral("a start left %1 loops running instead of %2")
                 .arg(runningLoops())
                 .arg(depthBefore));
    // Budgets for loops that have ended are dropped, so a later loop at the same depth gets a
    // fresh one from onEventPass.
    m_budgets.resize(std::size_t(runningLoops()));
    if (started && keepsTheLoop) {
        if (loop().isStopping() || !window().orrery().motion().animating)
            fail(QStringLiteral("a start after a stop request left the loop stopping"));
        // The innermost budget is the loop that was kept running; resetting its stop requests lets
        // it be asked to stop again without counting as a failure.
        if (!m_budgets.empty())
            m_budgets.back().stopRequests = 0; // asked anew to stop when its budget is spent
        ++m_keptRunning;
    }
    // A start that is kept running but re-runs the run-up may draw, so it is exempt from the
    // no-clear rule.
    if (started && atBound && !runsUpAgain) {
        ++m_refusedAtBound;
        if (window().orrery().surface().clearCount() != clearsBefore)
            fail(QStringLiteral("a start while the planets move drew"));
    }
}

// Route 3 is the reset button, which also stops. When stopInnermostLoop must end a loop, a click
// on a disabled stop button would do nothing, so the menu action is used instead.
void Soak::stop()
{
    int route = between(0, 3);
    // To end a loop the stop must be requested, not a click on a disabled button.
    if (route == 0 && m_stopping && !window().findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled())
        route = 1;
    issue(QStringLiteral("stop route %1").arg(route), [&] {
        if (route == 0)
            clickButton(8);
        else if (route == 1)
            window().findChild<QAction *>(QStringLiteral("stopAction"))->trigger();
        else if (route == 2)
            QTest::keyClick(keyTarget(), Qt::Key_F8);
        else
            clickButton(14); // the reset stops as well
    });
}

void Soak::areaClick()
{
    SurfaceView *area = window().drawingArea();
    // An empty area has no pixel to click, so it always takes the direct route, which also
    // guarantees a width and height of at least 1 for the mouse route.
    const bool direct = area->width() <= 0 || area->height() <= 0 || chance(0.3);
    issue(QStringLiteral("click %1").arg(direct ? "togglePlanets" : "mouse"), [&] {
        if (direct) {
            // togglePlanets bypasses the clicked signal, so the direct route counts its own idle
            // turn.
            if (runningLoops() == 0)
                ++m_idleClicks;
            window().orrery().togglePlanets();
            return;
        }
        // Below the row of buttons where there is room for it.
        const int buttonRow = window().findChild<QPushButton *>(QStringLiteral("nearViewButton"))->height();
        // If the area is no taller than the button row, the click may land from the top row.
        const int top = area->height() > buttonRow ? buttonRow : 0;
        const QPoint at(between(0, area->width() - 1), between(top, area->height() - 1));
        QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, at);
    });
}

void Soak::noteAreaClick()
{
    // Only clicks made while no loop runs turn the snapshot over for checkIdlePicture.
    if (m_window && runningLoops() == 0)
        ++m_idleClicks;
}

// Of 20 kinds, 4 give tiny sizes, possibly empty; 6 give small sizes; 7 give medium sizes; and 3
// give large sizes.
QSize Soak::randomAreaSize()
{
    const int kind = between(0, 19);
    if (kind < 4)
        return QSize(between(0, 6), between(0, 4)); // tiny
    if (kind < 10)
        return QSize(between(1, 120), between(1, 90));
    if (kind < 17)
        return QSize(between(120, 640), between(60, 480));
    return QSize(between(640, 900), between(480, 640));
}

void Soak::resizeWindow()
{
    const QSize area = randomAreaSize();
    // Variant 0, one time in 20, maximises the window; every other variant first leaves the
    // maximised state.
    const int variant = between(0, 19);
    issue(QStringLiteral("resize window %1x%2 variant %3").arg(area.width()).arg(area.height()).arg(variant), [&] {
        if (variant == 0) {
            window().showMaximized();
        } else {
            if (window().isMaximized())
                window().showNormal();
            // Qt's main window never gives its central widget an empty
            // rectangle: a drawing area of height 0 comes from resizeDrawingArea.
            window().resize(area.width(), area.height() + window().menuBar()->height());
        }
        // Pending events are processed so the resize has reached the drawing area before
        // checkState compares sizes.
        QCoreApplication::processEvents();
    });
}

void Soak::resizeDrawingArea()
{
    // The binding reports whatever size the drawing area gets, empty ones included.
    static const QSize kSizes[] = {QSize(0, 0), QSize(300, 0), QSize(0, 200), QSize(1, 1), QSize(2, 1),
                                   QSize(1, 3), QSize(7, 5)};
    // The fixed sizes, used 70% of the time, include empty and one-pixel areas that random window
    // sizes rarely give.
    const QSize size = chance(0.7) ? kSizes[between(0, int(std::size(kSizes)) - 1)] : randomAreaSize();
    issue(QStringLiteral("resize area %1x%2").arg(size.width()).arg(size.height()),
          [&] { window().drawingArea()->resize(size); });
}

void Soak::closeRequest()
{
    // The close question is expected only while animating.
    const bool asks = window().orrery().motion().animating == true;
    m_nextAnswer = chance(0.5) ? WindowServices::Answer::Ok : WindowServices::Answer::Cancel;
    closeWith(asks, QStringLiteral("close answer %1").arg(m_nextAnswer == WindowServices::Answer::Ok ? "OK" : "Cancel"));
}

// Checks exactly one question while animating and none when idle. The window may hide at once only
// when idle, and its visibility must agree with the loop's closed flag. A confirmed close while
// animating expects the buttons to go back to start enabled and stop disabled.
void Soak::closeWith(bool asks, const QString &what)
{
    const bool confirms = asks && m_nextAnswer == WindowServices::Answer::Ok;
    const int boxesBefore = m_boxesSeen;
    issue(what, [&] {
        window().close();
        if (confirms)
            expectButtons(true, false);
        const bool closed = !window().isVisible();
        if (m_boxesSeen != boxesBefore + (asks ? 1 : 0))
            fail(QStringLiteral("the close question was %1").arg(asks ? "not asked" : "asked while idle"));
        if (closed == asks || closed != loop().isWindowClosed())
            fail(QStringLiteral("close request: closed %1 while animating %2").arg(closed).arg(asks));
        if (closed) {
            if (runningLoops() > 0)
                ++m_closedWhileLooping;
            m_windowGone = true;
            // The picture and clear count at close let afterTopLevelCommand prove that nothing
            // drew on the closed window.
            m_imageAtClose = window().orrery().surface().image();
            m_clearsAtClose = window().orrery().surface().clearCount();
            m_passesAfterClose = 0;
        }
    });
}

void Soak::pendingEvents()
{
    issue(QStringLiteral("events"), [] { QCoreApplication::processEvents(); });
}

// While m_diving is set, each event pass starts another nested loop until kMaxLoops is reached,
// then 1 to 3 more starts are made at the bound so that refusal is exercised.
void Soak::dive()
{
    m_diving = true;
    m_startsLeftAtBound = between(1, 3);
    start();
    m_diving = false;
}

// Half of the loops get 1 to 12 passes, 40% get 13 to 80, and 10% get 81 to 300 before they are
// asked to stop.
LoopBudget Soak::newBudget()
{
    const double kind = std::uniform_real_distribution<double>(0, 1)(m_random);
    const int limit = kind < 0.5 ? between(1, 12) : kind < 0.9 ? between(13, 80) : between(81, 300);
    return LoopBudget{0, limit, 0};
}

void Soak::onEventPass()
{
    ++m_totalPasses;
    // After a close, loops must end without help; after 1000 passes the run fails and a stop is
    // requested so that it can end.
    if (m_windowGone) {
        // The window has closed: the loops must end without our help.
        if (++m_passesAfterClose > 1000) {
            fail(QStringLiteral("loops keep running after the window closed"));
            loop().requestStop(); // so that the run can end and report
        }
        return;
    }
    const int depth = runningLoops();
    if (depth < 1 || depth > kMaxLoops) {
        fail(QStringLiteral("an event pass at nesting depth %1").arg(depth));
        return;
    }
    m_deepest = std::max(m_deepest, depth);
    // A loop deeper than any before it gets a new budget here, at its first pass.
    while (int(m_budgets.size()) < depth)
        m_budgets.push_back(newBudget());
    LoopBudget &budget = m_budgets[std::size_t(depth - 1)];
    ++budget.passes;
    checkState();

    // Every loop must end once asked to: past a generous number of passes
    // for one top-level command, only stops are sent.
    if (++m_passesThisCommand > 4000 || m_failed)
        m_draining = true;
    if (m_draining) {
        // If 500 draining passes still do not end the loops, a confirmed close is tried as the
        // last way out.
        if (++m_drainPasses > 500) {
            fail(QStringLiteral("the loops do not end when asked to stop"));
            m_nextAnswer = WindowServices::Answer::Ok;
            closeWith(window().orrery().motion().animating == true, QStringLiteral("close to end a stuck loop"));
            return;
        }
        issue(QStringLiteral("stop (draining)"), [this] { window().findChild<QAction *>(QStringLiteral("stopAction"))->trigger(); });
        return;
    }
    m_drainPasses = 0;

    if (m_diving) {
        // The decrement runs only once the depth reaches the bound: a value of 2 allows two more
        // starts there, after which diving ends.
        if (depth < kMaxLoops || m_startsLeftAtBound-- > 0) {
            start();
            return;
        }
        m_diving = false;
    }
    // Once a budget is spent, every pass sends a stop. The third request on the same loop fails
    // the run: the first, at limit+1 passes, should end it at its next stop check.
    if (budget.passes > budget.limit) {
        // A stop request ends the loop at its next stop check, which
        // follows the second event pass of a step.
        if (++budget.stopRequests > 2) {
            fail(QStringLiteral("the loop at depth %1 ran on after %2 stop requests")
                     .arg(depth)
                     .arg(budget.stopRequests - 1));
            m_draining = true;
        }
        stopInnermostLoop();
        return;
    }
    // About a third of passes issue 1 to 3 commands, stopping early if one closes the window or
    // begins draining.
    if (chance(0.35)) {
        const int count = between(1, 3);
        for (int i = 0; i < count && !m_windowGone && !m_draining; ++i)
            issueRandomCommand(true);
    }
}

void Soak::stopInnermostLoop()
{
    // Mostly the stop routes; now and then the reset or a confirmed close.
    if (chance(0.05)) {
        m_nextAnswer = WindowServices::Answer::Ok;
        closeWith(window().orrery().motion().animating == true, QStringLiteral("close answer 1 (to stop)"));
    } else {
        m_stopping = true;
        stop();
        m_stopping = false;
    }
}

void Soak::afterTopLevelCommand()
{
    if (!m_window)
        return;
    // Every loop opened by a top-level command must have ended once that command returns.
    if (runningLoops() != 0)
        fail(QStringLiteral("%1 loops still run after their command returned").arg(runningLoops()));
    if (m_windowGone) {
        // Closing ends every loop, and nothing is drawn on the closed window.
        if (!loop().isWindowClosed())
            fail(QStringLiteral("the window closed but its loops were not told"));
        if (window().orrery().surface().clearCount() != m_clearsAtClose || window().orrery().surface().image() != m_imageAtClose)
            fail(QStringLiteral("a loop drew on the closed window"));
        // The next run iteration opens a new window.
        closeAndDestroyWindow();
        return;
    }
    checkState();
    checkIdlePicture();
}

void Soak::fail(const QString &what)
{
    // Only the first failure is kept, together with its replay seed and the recent commands; later
    // failures are ignored.
    if (m_failed)
        return;
    m_failed = true;
    QStringList recent(m_recent.begin(), m_recent.end());
    m_failure = QStringLiteral("%1\nafter command %2, seed %3 (replay with KESTRAVO_SOAK_SEED=%3); "
                               "last commands:\n  %4")
                    .arg(what)
                    .arg(m_commands)
                    .arg(m_seed)
                    .arg(recent.join(QStringLiteral("\n  ")));
}

void Soak::expectButtons(bool start, bool stop)
{
    m_expectStartEnabled = start;
    m_expectStopEnabled = stop;
}

void Soak::checkState()
{
    if (m_failed || m_windowGone)
        return;
    const ViewState &view = window().orrery().view();
    const MotionState &animation = window().orrery().motion();
    // Tilt and zoom must be exact members of the reachable sets, so any drift in rounding fails
    // the run.
    if (!m_tilts.count(view.tilt))
        fail(QStringLiteral("tilt %1 is none of its 23 values").arg(view.tilt, 0, 'g', 17));
    if (!m_zooms.count(view.zoom))
        fail(QStringLiteral("zoom %1 is not reachable by the zoom steps").arg(view.zoom, 0, 'g', 17));
    if (animation.animating != true && animation.animating != false)
        fail(QStringLiteral("animating holds %1").arg(animation.animating));
    if (window().findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled() != m_expectStartEnabled
        || window().findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled() != m_expectStopEnabled)
        fail(QStringLiteral("start and stop buttons enabled %1 %2, expected %3 %4")
                 .arg(window().findChild<QPushButton *>(QStringLiteral("startButton"))->isEnabled())
                 .arg(window().findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled())
                 .arg(m_expectStartEnabled)
                 .arg(m_expectStopEnabled));
    // Every button other than start and stop must stay enabled at all times.
    for (int n = 1; n <= 14; ++n) {
        if (n != 7 && n != 8 && !buttonAt(n)->isEnabled())
            fail(QStringLiteral("%1 was disabled").arg(QLatin1String(kButtonNames[n])));
    }
    if (runningLoops() > kMaxLoops)
        fail(QStringLiteral("%1 loops nest").arg(runningLoops()));

    // The view follows the drawing area, whatever its size.
    DrawingSurface &surface = window().orrery().surface();
    const QSize area = window().drawingArea()->size();
    // The surface is empty for an empty area, and otherwise the area scaled by the device pixel
    // ratio: for example, 300x200 at ratio 2 gives 600x400.
    const QSize expected = area.isEmpty() ? QSize(0, 0) : area * window().drawingArea()->devicePixelRatio();
    if (surface.image().size() != expected)
        fail(QStringLiteral("the surface is %1x%2 for a drawing area of %3x%4")
                 .arg(surface.image().width())
                 .arg(surface.image().height())
                 .arg(area.width())
                 .arg(area.height()));
    // The centre is half the surface's twips and the unit length is a third of its height,
    // computed as the code computes them.
    if (view.centerX != surface.widthTwips() / 2 || view.centerY != surface.heightTwips() / 2
        || view.unitLength != surface.heightTwips() / 3)
        fail(QStringLiteral("the centre and unit length do not follow the drawing area"));
}

// What holds whenever no loop runs: the picture is exactly a fresh redraw
// of the current view, the snapshot toggles cleanly, and the planets and the
// belt stand where the rules put them.
void Soak::checkIdlePicture()
{
    if (m_failed)
        return;
    ++m_pictureChecks;
    const MotionState &animation = window().orrery().motion();
    const ViewState &view = window().orrery().view();
    if (animation.animating != false)
        fail(QStringLiteral("animating is %1 with no loop running").arg(animation.animating));
    if (animation.simTime != animation.savedTime)
        fail(QStringLiteral("simTime %1 differs from savedTime %2 while idle")
                 .arg(animation.simTime)
                 .arg(animation.savedTime));
    // The phase is compared exactly with tilt*pi/2, so it must have been recomputed after the last
    // tilt change.
    if (view.plutoPhase != view.tilt * view.pi / 2)
        fail(QStringLiteral("plutoPhase is stale"));

    // Clicks made while idle turn the snapshot over; a clear and redraw
    // brings it back.
    const DrawingSurface &surface = window().orrery().surface();
    // A clear shows the snapshot again; then an odd number of idle clicks turns it over. For
    // example, a clear followed by three clicks leaves it hidden.
    const bool cleared = surface.clearCount() != m_lastIdleClears;
    if (cleared)
        m_snapshotHidden = false;
    const bool turnedOver = m_idleClicks % 2 != 0;
    if (turnedOver)
        m_snapshotHidden = !m_snapshotHidden;
    // The counters restart so that the next check sees only what happens after this one.
    m_idleClicks = 0;
    m_lastIdleClears = surface.clearCount();

    // The oracle is told whether the picture may legitimately differ from the one it last
    // verified.
    const QString wrong = m_oracle.checkIdle(window(), m_snapshotHidden, cleared || turnedOver);
    if (!wrong.isEmpty())
        fail(wrong);
}

} // namespace soak
