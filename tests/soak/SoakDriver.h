// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The driver of the random-input soak of the main window.
//
// The real window, shown off screen with a FakeServices, is driven through the
// same routes a user takes (buttons, menu items, function keys, arrow keys
// with and without modifiers, clicks on the drawing area, resizes down to
// empty drawing areas, close requests answered both ways) with tens of
// thousands of commands chosen by a seeded generator. Commands also arrive
// inside the animation's event passes, at random passes of random steps, and
// starts requested while the planets move must change nothing.
// After every command the window's state is checked, and whenever no loop runs
// the picture is judged by the PictureOracle.
//
// Built with AddressSanitizer and UndefinedBehaviorSanitizer (the build option
// KESTRAVO_SANITIZE), a crash, a sanitizer report or a leak fails the run too.
//
// KESTRAVO_SOAK_SEED replays a run; KESTRAVO_SOAK_COMMANDS makes it longer.

#include "FakeServices.h"
#include "PictureOracle.h"
#include "app/MainWindow.h"

#include <QMap>
#include <QString>

#include <deque>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace soak {

// The view commands, whichever route reaches them.
enum class ViewStep { None, ZoomIn, ZoomOut, WholeSystem, NearView, TowardSide, TowardTop, Left, Right, Up, Down, Refresh, Reset };

// How long one animation loop may run before the soak asks it to stop.
struct LoopBudget
{
    int passes = 0;
    int limit = 0;
    int stopRequests = 0;
};

class Soak
{
public:
    Soak(quint64 seed, long commands);

    void run();

    bool failed() const { return m_failed; }
    const QString &failure() const { return m_failure; }

    QString summary() const;

    // For a sanitizer's last words: enough to replay the run.
    void printReplayHint() const;

private:
    // --- the window -------------------------------------------------------

    void openWindow();

    void closeAndDestroyWindow();

    MainWindow &window() { return *m_window; }
    AnimationLoop &loop() { return m_window->orrery().loop(); }
    // One loop at most: a start while one runs does nothing.
    static constexpr int kMaxLoops = 1;
    int runningLoops() { return loop().isRunning() ? 1 : 0; }
    QPushButton *buttonAt(int number);

    // --- choosing ---------------------------------------------------------

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    void issueRandomCommand(bool inPass);

    // Runs one command and checks the window afterwards.
    template<typename Action>
    void issue(const QString &what, Action &&action);

    void note(const QString &what);

    // --- the commands -----------------------------------------------------

    void clickButton(int number);

    void viewButton();

    void viewMenuItem();

    // A view command must do exactly its step: a refused zoom or tilt step
    // touches nothing, an accepted one changes its value and clears once.
    template<typename Action>
    void issueViewStep(ViewStep step, const QString &what, Action &&action);

    QWidget *keyTarget();

    void functionKey();

    void arrowKey();

    void otherKey();

    void start();

    void stop();

    void areaClick();

    void noteAreaClick();

    QSize randomAreaSize();

    void resizeWindow();

    void resizeDrawingArea();

    void closeRequest();

    void closeWith(bool asks, const QString &what);

    void pendingEvents();

    // A chain of starts, each from the first event pass of the loop before,
    // down to the nesting bound and a few starts beyond it.
    void dive();

    // --- the event passes -------------------------------------------------

    LoopBudget newBudget();

    void onEventPass();

    void stopInnermostLoop();

    void afterTopLevelCommand();

    // --- the checks -------------------------------------------------------

    void fail(const QString &what);

    void expectButtons(bool start, bool stop);

    // What holds after every command, also while loops run.
    void checkState();

    // What holds whenever no loop runs: the picture is exactly a fresh redraw
    // of the current view, and the snapshot toggles cleanly.
    void checkIdlePicture();






    const quint64 m_seed;
    const long m_target;
    std::mt19937_64 m_random;
    const std::set<double> m_tilts;
    const std::set<double> m_zooms;

    std::unique_ptr<FakeServices> m_runtime;
    std::unique_ptr<MainWindow> m_window;
    bool m_windowGone = false;
    QImage m_imageAtClose;
    quint64 m_clearsAtClose = 0;
    int m_passesAfterClose = 0;
    WindowServices::Answer m_nextAnswer = WindowServices::Answer::Cancel;
    int m_boxesSeen = 0;

    // What the window should show, as far as the soak can tell from outside.
    bool m_expectStartEnabled = true;
    bool m_expectStopEnabled = true;
    bool m_snapshotHidden = false;
    int m_idleClicks = 0;
    quint64 m_lastIdleClears = 0;
    PictureOracle m_oracle;

    std::vector<LoopBudget> m_budgets; // by nesting depth
    bool m_diving = false;
    bool m_stopping = false;
    int m_startsLeftAtBound = 0;
    long m_passesThisCommand = 0;
    bool m_draining = false;
    int m_drainPasses = 0;

    long m_commands = 0;
    long m_totalPasses = 0;
    int m_windowsOpened = 0;
    int m_deepest = 0;
    int m_refusedAtBound = 0;
    int m_keptRunning = 0;
    int m_closedWhileLooping = 0;
    long m_commandsOnEmptyArea = 0;
    long m_pictureChecks = 0;
    QMap<QString, long> m_counts;
    std::deque<QString> m_recent;
    bool m_failed = false;
    QString m_failure;
};

} // namespace soak
