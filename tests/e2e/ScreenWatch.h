// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SceneRules.h"
#include "VirtualDesktop.h"

#include <QImage>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the end-to-end tests share: the program started on the virtual
// desktop as a user starts it, and the screen watched until it shows what
// was asked of the program.
namespace screen {

// The desktop's size, and the title of the program's window.
inline const QSize kScreen(1280, 800);
inline const QString kTitle = QStringLiteral("Kestravo");

// How long the program may take to show what was asked of it. The checks poll
// and go on as soon as the picture is there, so only a failure waits this long.
constexpr int kPatienceMs = 20000;
// A picture counts as still once it has stayed the same this long; while the
// planets move it changes at every step, every 50 ms and a little more.
constexpr int kStillMs = 400;
constexpr int kPollMs = 20;

// How long to wait for a picture, how long it must stay the same to count as
// still, and how often to look; a slower program (one run under an emulator)
// is given more of each.
struct Patience
{
    int waitMs = kPatienceMs;
    int stillMs = kStillMs;
    int pollMs = kPollMs;
};

using Accept = std::function<bool(const QImage &)>;

// Polls until the condition holds; false if it did not within the patience.
bool waitFor(const std::function<bool()> &condition, const Patience &patience = {});

// Screenshots until one is accepted; a null image if none was in time.
QImage waitForPicture(const VirtualDesktop &desktop, const Accept &accept, const QString &what);
// Screenshots until the picture stays the same for a while and is accepted.
QImage waitForStillPicture(const VirtualDesktop &desktop, const Accept &accept, const QString &what,
                           const Patience &patience = {});

// The program's one window and its first picture.
struct ProgramWindow
{
    quint64 id = 0;
    rules::View view; // where the drawing area lies on the screen
    QImage picture;   // the start-up picture, once it stood still
};

// Starts the program (`path` with `arguments`) on the desktop and waits until
// its window, titled `title`, has the focus and is maximized, and its picture
// stands still with the Sun in the middle of the drawing area; on failure says why.
std::optional<ProgramWindow> openProgram(const VirtualDesktop &desktop, QProcess &program, const QString &path,
                                         const QStringList &arguments, const QString &title, QString *failure,
                                         const Patience &patience = {});

// The ground of a test case that drives the program on the virtual desktop:
// one desktop for the whole case and, before each test function, the program
// started afresh on it (its window maximized with the focus, its first picture
// still); after each, whatever is left of the program is ended.
class ProgramOnDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    // The waits above, on this case's desktop.
    bool waitFor(const std::function<bool()> &condition, const Patience &patience = {}) const
    {
        return screen::waitFor(condition, patience);
    }
    QImage waitForPicture(const Accept &accept, const QString &what) const
    {
        return screen::waitForPicture(m_desktop, accept, what);
    }
    QImage waitForStillPicture(const Accept &accept, const QString &what) const
    {
        return screen::waitForStillPicture(m_desktop, accept, what);
    }
    // Bottom left of the drawing area: off the buttons and away from the planets.
    QPoint freeSpot() const { return (m_view.origin + QPointF(40, m_view.size.height() - 40)).toPoint(); }

    VirtualDesktop m_desktop;
    QProcess m_program;
    quint64 m_window = 0;
    rules::View m_view;    // where the drawing area lies on the screen
    QImage m_startPicture; // the start-up picture, once it stood still
};

} // namespace screen
