// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on a virtual desktop of its own: started as a user starts
// it, driven by real key presses and clicks, and judged by the pixels on the
// screen against the rules that place the Sun, the orbits and the planets.

#include "Picture.h"
#include "SceneRules.h"
#include "ScreenWatch.h"
#include "VirtualDesktop.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

using picture::Disc;
using rules::View;

namespace {

using screen::kPatienceMs;
using screen::kScreen;
using screen::kTitle;

// How far a figure's pixels may lie from where the rules put it.
constexpr double kPlaceTolerancePx = 1.5;
constexpr double kOrbitTolerancePx = 2.5;

// The row of buttons along the top of the drawing area: 400 twips high,
// The start button ("开始") at 4110 twips and the stop button ("停止") at 4755, 645 wide.
constexpr double kButtonRowPx = 400 / rules::kTwipsPerPixel;
QRectF buttonRect(const View &view, double leftTwips)
{
    return QRectF(view.origin + QPointF(leftTwips / rules::kTwipsPerPixel, 0),
                  QSizeF(645 / rules::kTwipsPerPixel, kButtonRowPx));
}

QString describe(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
}

QString colourName(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Where a line of pixels from `from` in the direction `step` crosses runs of
// one colour: the distance of each run's middle from `from`. The pixel at
// distance d is the one that holds the point from + step x d.
QList<double> runsAlong(const QImage &image, QPointF from, QPoint step, double length, QRgb colour)
{
    QList<double> middles;
    int runStart = -1;
    const int steps = int(length);
    for (int i = 0; i <= steps; ++i) {
        const QPointF point = from + QPointF(step) * (i + 0.5);
        const QPoint pixel(int(std::floor(point.x())), int(std::floor(point.y())));
        const bool hit = i < steps && image.rect().contains(pixel)
                         && (image.pixel(pixel) & 0xffffffu) == (colour & 0xffffffu);
        if (hit && runStart < 0)
            runStart = i;
        if (!hit && runStart >= 0) {
            middles.append((runStart + i) / 2.0);
            runStart = -1;
        }
    }
    return middles;
}

} // namespace

class DesktopTest : public screen::ProgramOnDesktopTest
{
    Q_OBJECT

private slots:
    void startsMaximizedWithTheSceneAtTimeZero();
    void refusedTiltStepAndTwoClicksLeaveThePictureAsItWas();
    void wholeSystemViewShrinksTheOrbits();
    void stopShowsThePlanetsAtOneCommonTime();
    void closingWhileIdleEndsTheProgram();
    void closingDuringTheAnimationAsksFirst();
    void secondStartChangesNothingAndOneStopStops();
    void stopThenStartAtOnceKeepsThePlanetsMoving_data();
    void stopThenStartAtOnceKeepsThePlanetsMoving();
    void minimizeAndRestoreDrawTheWholePicture_data();
    void minimizeAndRestoreDrawTheWholePicture();
    void f11FillsTheScreenAndEscLeavesFullScreen();
    void ctrlCCopiesThePictureWithoutTheButtons();

private:
    QList<quint64> programWindows() const { return m_desktop.visibleWindows(m_program.processId(), kTitle); }
    QRectF sky(const View &view) const; // the drawing area below the buttons
    QList<Disc> planetDiscs(const View &view, double t) const;
    // The planets' colours found in their discs, one line each; empty if none.
    QString planetsSeen(const QImage &shot, const View &view, double t) const;
    // The time of a completed step (0, or 0.1 + 0.05 k up to maxT) at which the
    // four inner planets stand where they are seen.
    struct TimeFit
    {
        double t = -1;
        double worstPx = 1e9;
        QString seen;
    };
    TimeFit readBackTime(const QImage &shot, double maxT) const;
    bool closeAndExpectExit();
    // Starts the planets with F7 and waits until the picture has changed a few times.
    bool startAndSeeThemMove(int changes);
    // Stops them with F8; the picture must come to rest with the nine planets
    // at one step time and no other figure of theirs: a click hides them all.
    void stopAndExpectOneStandingSet(qint64 runningMs);
    bool xdotool(const QStringList &arguments) const;
};

void DesktopTest::startsMaximizedWithTheSceneAtTimeZero()
{
    const auto facts = m_desktop.windowFacts(m_window);
    QVERIFY(facts);
    QCOMPARE(facts->title, kTitle);
    QVERIFY(facts->states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")));
    QVERIFY(facts->states.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")));
    // Maximized: the window with its frame fills the desktop's work area.
    QCOMPARE(facts->client.marginsAdded(facts->frame), m_desktop.workArea());
    // The drawing area is the client area below the menu bar.
    QCOMPARE(qRound(m_view.size.width()), facts->client.width());
    QVERIFY(m_view.size.height() > facts->client.height() - 60 && m_view.size.height() < facts->client.height());

    const QImage &shot = m_startPicture;
    const QPointF sun = m_view.sun();

    // The Sun: a red disc in the middle, radius 0.11 orbit units plus half the pen.
    const picture::Blob red = picture::findColour(shot, rules::kSunColour, Disc{sun, 3 * m_view.sunRadius()});
    QVERIFY2(distance(red.centre, sun) <= 1.0,
             qPrintable(QStringLiteral("the Sun stands at %1, not at %2").arg(describe(red.centre), describe(sun))));
    const double reach = m_view.sunRadius() + rules::kStaticPen / 2.0;
    QVERIFY2(std::abs(red.bounds.width() / 2 - reach) <= kPlaceTolerancePx
                 && std::abs(red.bounds.height() / 2 - reach) <= kPlaceTolerancePx,
             qPrintable(QStringLiteral("the Sun reaches %1 x %2 pixels from its centre, not %3")
                            .arg(red.bounds.width() / 2).arg(red.bounds.height() / 2).arg(reach)));
    const double disc = std::numbers::pi * reach * reach;
    QVERIFY2(red.pixels > 0.8 * disc && red.pixels < 1.2 * disc, "the Sun is not a filled disc");

    // The planets at time 0: in a row to the right of the Sun, each at
    // R x zoom x unit length from it. The inner four are on the screen.
    const QRectF sky = this->sky(m_view);
    for (const rules::Planet &planet : rules::kPlanets) {
        const QPointF expected = m_view.planet(planet, 0);
        const bool inner = planet.R < 2;
        if (!inner && !sky.adjusted(20, 20, -20, -20).contains(expected))
            continue;
        QVERIFY2(sky.contains(expected), planet.name);
        const picture::Blob seen = picture::findColour(shot, planet.colour, Disc{expected, 2 * rules::reachPx(planet)});
        QVERIFY2(seen.pixels > 0 && distance(seen.centre, expected) <= kPlaceTolerancePx,
                 qPrintable(QStringLiteral("%1 should stand at %2; its colour %3 is seen around %4 (%5 pixels)")
                                .arg(QLatin1String(planet.name), describe(expected), colourName(planet.colour),
                                     describe(seen.centre))
                                .arg(seen.pixels)));
    }

    // The orbits: along the lines from the Sun to the left, up and down (the
    // planets stand to the right), green crosses exactly where an orbit
    // of the eight lies, and nowhere else.
    struct Ray
    {
        const char *name;
        QPoint step;
        double length;
    };
    const double margin = 2;
    const Ray rays[] = {
        {"left", QPoint(-1, 0), sun.x() - m_view.origin.x() - margin},
        {"up", QPoint(0, -1), sun.y() - m_view.origin.y() - margin},
        {"down", QPoint(0, 1), m_view.origin.y() + m_view.size.height() - sun.y() - margin},
    };
    for (const Ray &ray : rays) {
        const QList<double> seen = runsAlong(shot, sun, ray.step, ray.length, rules::kOrbitColour);
        QList<double> expected;
        for (const rules::Planet &planet : rules::kPlanets) {
            const double r = planet.R * m_view.scale();
            if (r < ray.length)
                expected.append(r);
        }
        QVERIFY2(expected.size() >= 4, ray.name);
        QString detail = QStringLiteral("%1 of the Sun: green at").arg(QLatin1String(ray.name));
        for (double s : seen)
            detail += QStringLiteral(" %1").arg(s, 0, 'f', 1);
        detail += QStringLiteral("; orbits at");
        for (double e : expected)
            detail += QStringLiteral(" %1").arg(e, 0, 'f', 1);
        QVERIFY2(seen.size() == expected.size(), qPrintable(detail));
        for (qsizetype i = 0; i < seen.size(); ++i)
            QVERIFY2(std::abs(seen[i] - expected[i]) <= kOrbitTolerancePx, qPrintable(detail));
    }
}

void DesktopTest::refusedTiltStepAndTwoClicksLeaveThePictureAsItWas()
{
    // Right after start the tilt is 1, so the step toward a top view is
    // refused: nothing is cleared or redrawn (a redraw would show a new belt).
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F6")));

    // One click on the free drawing area draws the planets once more, which
    // by XOR removes them and restores what lay beneath; nothing else changes.
    // Events are handled in order, so this also shows that F6 has been handled.
    QVERIFY(m_desktop.click(freeSpot()));
    const QList<Disc> discs = planetDiscs(m_view, 0);
    const QImage hidden = waitForStillPicture(
        [&](const QImage &shot) { return shot != m_startPicture; }, QStringLiteral("planets hidden by a click"));
    QVERIFY2(!hidden.isNull(), "a click on the drawing area changed nothing");
    const QString left = planetsSeen(hidden, m_view, 0);
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("after one click these planets are still there:\n") + left));
    const auto elsewhere = picture::firstDifference(m_startPicture, hidden, discs);
    QVERIFY2(!elsewhere, qPrintable(QStringLiteral("the click changed the picture away from the planets, at %1")
                                        .arg(describe(elsewhere.value_or(QPoint())))));

    // The second click brings back the very same picture, pixel for pixel.
    QVERIFY(m_desktop.click(freeSpot()));
    const QImage shown = waitForPicture([&](const QImage &shot) { return shot == m_startPicture; },
                                        QStringLiteral("the start-up picture after two clicks"));
    QVERIFY2(!shown.isNull(), "after F6 and two clicks the picture differs from the start-up picture");
}

void DesktopTest::wholeSystemViewShrinksTheOrbits()
{
    // F3: the whole solar system in view, zoom 0.04; tilt, pan and time stay.
    View whole = m_view;
    whole.zoom = 0.04;
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F3")));

    const double diagonal = std::numbers::pi / 4;
    const QImage shot = waitForStillPicture(
        [&](const QImage &s) {
            return picture::findColour(s, rules::kOrbitColour, Disc{whole.orbitPoint(29.95, -diagonal), kOrbitTolerancePx})
                       .pixels
                   > 0;
        },
        QStringLiteral("the orbit of Neptune at 29.95 x 0.04 orbit units"));
    QVERIFY2(!shot.isNull(), "after F3 the orbit of Neptune did not appear at its radius");

    // The four outer orbits on both diagonals to the right, where neither the
    // planets nor the orbit of Pluto lie; the Earth's orbit of the old view is gone.
    for (const rules::Planet &planet : rules::kPlanets) {
        if (planet.R < 5)
            continue;
        for (double angle : {-diagonal, diagonal}) {
            const QPointF point = whole.orbitPoint(planet.R, angle);
            QVERIFY2(picture::findColour(shot, rules::kOrbitColour, Disc{point, kOrbitTolerancePx}).pixels > 0,
                     qPrintable(QStringLiteral("no orbit of %1 at %2").arg(QLatin1String(planet.name), describe(point))));
        }
    }
    const QPointF oldEarthOrbit = m_view.orbitPoint(1.02, std::numbers::pi);
    QCOMPARE(picture::findColour(shot, rules::kOrbitColour, Disc{oldEarthOrbit, kOrbitTolerancePx}).pixels, 0);

    // The outer planets and Pluto at time 0 in the new scale. Pluto stands
    // 33 units right of a centre that lies 5 % farther right than the Sun;
    // its orbit below it is a pattern of odd and even dot overlaps, so its
    // colour is allowed a little more room.
    for (const rules::Planet &planet : rules::kPlanets) {
        if (planet.R < 5)
            continue;
        const QPointF expected = whole.planet(planet, 0);
        const picture::Blob seen = picture::findColour(shot, planet.colour, Disc{expected, 2 * rules::reachPx(planet)});
        QVERIFY2(seen.pixels > 0 && distance(seen.centre, expected) <= kPlaceTolerancePx,
                 qPrintable(QStringLiteral("%1 should stand at %2, its colour is seen around %3")
                                .arg(QLatin1String(planet.name), describe(expected), describe(seen.centre))));
    }
    const QPointF pluto = whole.pluto(0);
    const picture::Blob seen = picture::findColour(shot, rules::kPluto.colour, Disc{pluto, 2 * rules::reachPx(rules::kPluto)});
    QVERIFY2(seen.pixels > 0 && distance(seen.centre, pluto) <= 2 * kPlaceTolerancePx,
             qPrintable(QStringLiteral("Pluto should stand at %1, its colour is seen around %2")
                            .arg(describe(pluto), describe(seen.centre))));
}

void DesktopTest::stopShowsThePlanetsAtOneCommonTime()
{
    QElapsedTimer running;
    running.start();
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F7")));
    // Moving: the picture changes, and changes again, and again.
    QImage frame = m_startPicture;
    for (int change = 0; change < 3; ++change) {
        const QImage before = frame;
        frame = waitForPicture([&](const QImage &s) { return s != before; }, QStringLiteral("the planets moving"));
        QVERIFY2(!frame.isNull(), "after F7 the picture does not change");
    }
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F8")));
    const QImage stopped = waitForStillPicture({}, QStringLiteral("the planets standing still after F8"));
    QVERIFY2(!stopped.isNull(), "after F8 the picture does not come to rest");

    // The simulated time grows by at most 0.05 per 50 ms step. The bound also
    // keeps the read-back unique: at t and 20 pi - t the planets stand mirrored.
    const double maxT = 0.1 + double(running.elapsed()) / 1000.0;
    const TimeFit fit = readBackTime(stopped, maxT);
    QVERIFY2(fit.worstPx <= kPlaceTolerancePx,
             qPrintable(QStringLiteral("no step time up to %1 fits all four inner planets; the best, %2, is %3 "
                                       "pixels off. Seen:\n%4")
                            .arg(maxT).arg(fit.t).arg(fit.worstPx).arg(fit.seen)));
    QVERIFY2(fit.t > 0, "the planets stand where they stood at time 0");
    qInfo("the planets stopped at t = %.2f, within %.2f pixels", fit.t, fit.worstPx);

    // The program is idle again: a click hides the planets at that time.
    QVERIFY(m_desktop.click(freeSpot()));
    const QImage hidden = waitForStillPicture([&](const QImage &s) { return s != stopped; },
                                              QStringLiteral("planets hidden by a click after the stop"));
    QVERIFY2(!hidden.isNull(), "a click after the stop changed nothing");
    const QString left = planetsSeen(hidden, m_view, fit.t);
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("after the click these planets are still there:\n") + left));
    QVERIFY(!picture::firstDifference(stopped, hidden, planetDiscs(m_view, fit.t)));
}

void DesktopTest::closingWhileIdleEndsTheProgram()
{
    QVERIFY(closeAndExpectExit());
}

void DesktopTest::closingDuringTheAnimationAsksFirst()
{
    QElapsedTimer running;
    running.start();
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F7")));
    const QImage moving = waitForPicture([&](const QImage &s) { return s != m_startPicture; },
                                         QStringLiteral("the animation running"));
    QVERIFY2(!moving.isNull(), "after F7 the picture does not change");

    // The close request is refused with a question in a second window.
    quint64 box = 0;
    auto questionShown = [&] {
        const QList<quint64> windows = programWindows();
        box = windows.size() == 2 ? (windows[0] == m_window ? windows[1] : windows[0]) : 0;
        return box != 0 && m_desktop.focusedWindow() == box;
    };
    QVERIFY(m_desktop.pressKeys(QStringLiteral("alt+F4")));
    QVERIFY2(waitFor(questionShown), "closing during the animation showed no question");
    const auto facts = m_desktop.windowFacts(box);
    QVERIFY(facts);
    QCOMPARE(facts->title, kTitle);
    QCOMPARE(facts->transientFor, m_window);
    QVERIFY(facts->states.contains(QStringLiteral("_NET_WM_STATE_MODAL")));
    QVERIFY(facts->types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")));
    QCOMPARE(m_program.state(), QProcess::Running);
    // While the question waits, the animation stands still.
    const QImage behindQuestion = waitForStillPicture({}, QStringLiteral("the picture at rest behind the question"));
    QVERIFY2(!behindQuestion.isNull(), "the picture keeps changing while the question is open");

    // Esc answers Cancel: the window stays, the animation goes on.
    QVERIFY(m_desktop.pressKeys(QStringLiteral("Escape")));
    // Once the question has gone, the keyboard is the main window's again.
    auto questionGone = [&] {
        return programWindows() == QList<quint64>{m_window} && m_desktop.focusedWindow() == m_window;
    };
    QVERIFY2(waitFor(questionGone), "after Esc the question is still there, or the window has gone with it");
    QImage frame = m_desktop.screenshot();
    for (int change = 0; change < 2; ++change) {
        const QImage before = frame;
        frame = waitForPicture([&](const QImage &s) { return s != before; },
                               QStringLiteral("the planets moving on after Cancel"));
        QVERIFY2(!frame.isNull(), "after Cancel the animation stands still");
    }

    // Asked again and answered OK (Cancel is the default, Tab moves to OK):
    // the animation stops and the window stays open.
    QVERIFY(m_desktop.pressKeys(QStringLiteral("alt+F4")));
    QVERIFY2(waitFor(questionShown), "the second close request showed no question");
    QVERIFY(m_desktop.pressKeys(QStringLiteral("Tab Return")));
    QVERIFY2(waitFor(questionGone), "after OK the question is still there, or the window has gone with it");
    const QImage stopped = waitForStillPicture({}, QStringLiteral("the planets standing still after OK"));
    QVERIFY2(!stopped.isNull(), "after OK the animation does not stop");
    QCOMPARE(m_program.state(), QProcess::Running);

    // OK also greys the stop button; the start button looks as at start-up.
    const QRect startButton = buttonRect(m_view, 4110).toAlignedRect().adjusted(1, 1, -1, -1);
    const QRect stopButton = buttonRect(m_view, 4755).toAlignedRect().adjusted(1, 1, -1, -1);
    QVERIFY2(!picture::firstDifference(m_startPicture, stopped, {}, startButton), "the start button changed");
    QVERIFY2(picture::firstDifference(m_startPicture, stopped, {}, stopButton), "the stop button did not change");

    // The final redraw shows the planets at the time where they stopped.
    const TimeFit fit = readBackTime(stopped, 0.1 + double(running.elapsed()) / 1000.0);
    QVERIFY2(fit.worstPx <= kPlaceTolerancePx && fit.t > 0,
             qPrintable(QStringLiteral("after OK the planets do not stand at one time after 0; seen:\n%1").arg(fit.seen)));

    // Now idle, the next close request ends the program.
    QVERIFY(closeAndExpectExit());
}

bool DesktopTest::closeAndExpectExit()
{
    if (!m_desktop.pressKeys(QStringLiteral("alt+F4")))
        return false;
    if (!m_program.waitForFinished(kPatienceMs)) {
        qWarning("the program is still running after the close request");
        return false;
    }
    if (m_program.exitStatus() != QProcess::NormalExit || m_program.exitCode() != 0) {
        qWarning("the program ended with status %d, code %d", int(m_program.exitStatus()), m_program.exitCode());
        return false;
    }
    return true;
}

bool DesktopTest::startAndSeeThemMove(int changes)
{
    if (!m_desktop.pressKeys(QStringLiteral("F7")))
        return false;
    QImage frame = m_desktop.screenshot();
    for (int change = 0; change < changes; ++change) {
        const QImage before = frame;
        frame = waitForPicture([&](const QImage &s) { return s != before; }, QStringLiteral("the planets moving"));
        if (frame.isNull())
            return false;
    }
    return true;
}

void DesktopTest::stopAndExpectOneStandingSet(qint64 runningMs)
{
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F8")));
    const QImage stopped = waitForStillPicture({}, QStringLiteral("the planets standing still after F8"));
    QVERIFY2(!stopped.isNull(), "after F8 the picture does not come to rest");
    const double maxT = 0.1 + double(runningMs) / 1000.0;
    const TimeFit fit = readBackTime(stopped, maxT);
    QVERIFY2(fit.worstPx <= kPlaceTolerancePx && fit.t > 0,
             qPrintable(QStringLiteral("no step time up to %1 fits the inner planets; the best, %2, is %3 pixels off. "
                                       "Seen:\n%4").arg(maxT).arg(fit.t).arg(fit.worstPx).arg(fit.seen)));
    QVERIFY(m_desktop.click(freeSpot()));
    const QImage hidden = waitForStillPicture([&](const QImage &s) { return s != stopped; },
                                              QStringLiteral("planets hidden by a click after the stop"));
    QVERIFY2(!hidden.isNull(), "a click after the stop changed nothing");
    // Every planet's colour is gone from the picture: no second set stands anywhere.
    for (const rules::Planet &planet : rules::kPlanets) {
        const picture::Blob left = picture::findColour(hidden, planet.colour, sky(m_view));
        QVERIFY2(left.pixels == 0, qPrintable(QStringLiteral("%1's colour is still seen around %2")
                                                  .arg(QLatin1String(planet.name), describe(left.centre))));
    }
    QCOMPARE(picture::findColour(hidden, rules::kPluto.colour, sky(m_view)).pixels, 0);
}

bool DesktopTest::xdotool(const QStringList &arguments) const
{
    return m_desktop.run(QStringLiteral("xdotool"), arguments).has_value();
}

void DesktopTest::secondStartChangesNothingAndOneStopStops()
{
    QElapsedTimer running;
    running.start();
    QVERIFY2(startAndSeeThemMove(3), "after F7 the picture does not change");
    // A second start while they move: no second set of planets, no second loop.
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F7")));
    QImage frame = m_desktop.screenshot();
    for (int change = 0; change < 3; ++change) {
        const QImage before = frame;
        frame = waitForPicture([&](const QImage &s) { return s != before; }, QStringLiteral("moving on"));
        QVERIFY2(!frame.isNull(), "after the second F7 the planets stand still");
    }
    stopAndExpectOneStandingSet(running.elapsed());
}

void DesktopTest::stopThenStartAtOnceKeepsThePlanetsMoving_data()
{
    QTest::addColumn<bool>("buttons");
    QTest::addRow("F8 and F7") << false;
    QTest::addRow("stop and start buttons") << true;
}

// A stop and a start sent together reach the program in one event pass
// while the planets move: the start, the last asked for, keeps them moving,
// and the stop button can still end them.
void DesktopTest::stopThenStartAtOnceKeepsThePlanetsMoving()
{
    QFETCH(bool, buttons);
    const QPoint start = buttonRect(m_view, 4110).center().toPoint();
    const QPoint stop = buttonRect(m_view, 4755).center().toPoint();
    auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    const QStringList restPointer = QStringList{QStringLiteral("mousemove")} + at(freeSpot());

    QElapsedTimer running;
    running.start();
    if (buttons) {
        QVERIFY(xdotool(QStringList{QStringLiteral("mousemove")} + at(start) + QStringList{QStringLiteral("click"), QStringLiteral("1")}
                        + restPointer));
        QImage frame = m_startPicture;
        for (int change = 0; change < 3; ++change) {
            const QImage before = frame;
            frame = waitForPicture([&](const QImage &s) { return s != before; }, QStringLiteral("the planets moving"));
            QVERIFY2(!frame.isNull(), "after the start button the picture does not change");
        }
        // Both clicks in one go, without the pause xdotool's click makes
        // between pressing and releasing.
        const QStringList press{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("1")};
        QVERIFY(xdotool(QStringList{QStringLiteral("mousemove")} + at(stop) + press + QStringList{QStringLiteral("mousemove")}
                        + at(start) + press + restPointer));
    } else {
        QVERIFY2(startAndSeeThemMove(3), "after F7 the picture does not change");
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("F8"),
                         QStringLiteral("F7")}));
    }

    // Moving on: the picture below the buttons changes, and changes again,
    // and again (the buttons change as the pointer passes over them).
    const QRect below = sky(m_view).toAlignedRect();
    QImage frame = m_desktop.screenshot();
    for (int change = 0; change < 4; ++change) {
        const QImage before = frame.copy(below);
        frame = waitForPicture([&](const QImage &s) { return s.copy(below) != before; },
                               QStringLiteral("the planets moving on"));
        QVERIFY2(!frame.isNull(), "after a stop and a start the planets stand still");
    }
    // The stop button can be pressed, and inside the focus frame that the
    // start button hands it as it greys, it looks as at start-up; the start
    // button is greyed when it was the one pressed last.
    const QRect startButton = buttonRect(m_view, 4110).toAlignedRect().adjusted(1, 1, -1, -1);
    const QRect stopButton = buttonRect(m_view, 4755).toAlignedRect().adjusted(4, 4, -4, -4);
    QVERIFY2(!picture::firstDifference(m_startPicture, frame, {}, stopButton), "the stop button is not as at start-up");
    QVERIFY2(picture::firstDifference(m_startPicture, frame, {}, startButton).has_value() == buttons,
             buttons ? "the start button is not greyed" : "the start button changed");

    // One stop ends them, with one set of planets standing (F8 after the
    // stop button finds the program idle and does nothing).
    if (buttons)
        QVERIFY(xdotool(QStringList{QStringLiteral("mousemove")} + at(stop) + QStringList{QStringLiteral("click"), QStringLiteral("1")}
                        + restPointer));
    stopAndExpectOneStandingSet(running.elapsed());
}

void DesktopTest::minimizeAndRestoreDrawTheWholePicture_data()
{
    QTest::addColumn<bool>("animating");
    QTest::addRow("idle") << false;
    QTest::addRow("animating") << true;
}

void DesktopTest::minimizeAndRestoreDrawTheWholePicture()
{
    QFETCH(bool, animating);
    QElapsedTimer running;
    running.start();
    if (animating) {
        QVERIFY2(startAndSeeThemMove(2), "after F7 the picture does not change");
    } else {
        // Hidden by a click: a redraw brings them back.
        QVERIFY(m_desktop.click(freeSpot()));
        const QImage hidden = waitForStillPicture([&](const QImage &s) { return s != m_startPicture; },
                                                  QStringLiteral("planets hidden by a click"));
        QVERIFY2(!hidden.isNull(), "a click did not hide the planets");
        QVERIFY(planetsSeen(hidden, m_view, 0).isEmpty());
    }

    const QString id = QString::number(m_window);
    QVERIFY(xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), id}));
    QVERIFY2(waitFor([&] {
                 const auto facts = m_desktop.windowFacts(m_window);
                 return facts && facts->states.contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
             }),
             "the window did not minimize");
    QTest::qWait(300);
    QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}));
    QVERIFY2(waitFor([&] { return m_desktop.focusedWindow() == m_window; }), "the window did not come back");

    if (animating) {
        QImage frame = m_desktop.screenshot();
        for (int change = 0; change < 3; ++change) {
            const QImage before = frame;
            frame = waitForPicture([&](const QImage &s) { return s != before; },
                                   QStringLiteral("the planets moving on after the restore"));
            QVERIFY2(!frame.isNull(), "after the restore the planets stand still");
        }
        stopAndExpectOneStandingSet(running.elapsed());
    } else {
        const QImage restored = waitForStillPicture(
            [&](const QImage &s) {
                // The four inner planets; the others stand beyond the screen in this view.
                for (std::size_t i = 0; i < 4; ++i) {
                    const rules::Planet &planet = rules::kPlanets[i];
                    const Disc disc{m_view.planet(planet, 0), rules::reachPx(planet)};
                    if (picture::findColour(s, planet.colour, disc).pixels == 0)
                        return false;
                }
                return true;
            },
            QStringLiteral("the planets back after the restore"));
        QVERIFY2(!restored.isNull(), "after minimize and restore the planets hidden by the click are not back");
    }
}

void DesktopTest::f11FillsTheScreenAndEscLeavesFullScreen()
{
    auto state = [this](const QString &atom) {
        const auto facts = m_desktop.windowFacts(m_window);
        return facts && facts->states.contains(atom);
    };
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F11")));
    QVERIFY2(waitFor([&] { return state(QStringLiteral("_NET_WM_STATE_FULLSCREEN")); }), "F11 did not go full screen");
    // No frame, no panel: the window covers the whole screen, and the
    // picture is drawn anew for it with the Sun in the middle of the area.
    const QImage full = waitForStillPicture(
        [&](const QImage &shot) {
            const auto facts = m_desktop.windowFacts(m_window);
            if (!facts || facts->client != QRect(QPoint(0, 0), kScreen))
                return false;
            const auto area = picture::findDrawingArea(shot, facts->client, rules::kBackground);
            if (!area || area->width() != kScreen.width())
                return false;
            const View view{QPointF(area->topLeft()), QSizeF(area->size())};
            return picture::findColour(shot, rules::kSunColour, Disc{view.sun(), 2}).pixels > 0;
        },
        QStringLiteral("the full-screen picture with the Sun in the middle"));
    QVERIFY2(!full.isNull(), "the full-screen window does not cover the screen or its picture is not centred");

    QVERIFY(m_desktop.pressKeys(QStringLiteral("Escape")));
    QVERIFY2(waitFor([&] {
                 return !state(QStringLiteral("_NET_WM_STATE_FULLSCREEN"))
                        && state(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"));
             }),
             "Esc did not leave full screen for the maximized window");
    const QImage back = waitForStillPicture(
        [&](const QImage &shot) {
            return picture::findColour(shot, rules::kSunColour, Disc{m_view.sun(), 2}).pixels > 0;
        },
        QStringLiteral("the maximized picture again"));
    QVERIFY2(!back.isNull(), "after Esc the picture is not centred in the maximized window");
}

void DesktopTest::ctrlCCopiesThePictureWithoutTheButtons()
{
    QVERIFY(m_desktop.pressKeys(QStringLiteral("ctrl+c")));
    std::optional<QByteArray> png;
    QVERIFY2(waitFor([&] {
                 png = m_desktop.run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                              QStringLiteral("-t"), QStringLiteral("image/png"),
                                                              QStringLiteral("-o")});
                 return png && !png->isEmpty();
             }),
             "after Ctrl+C the clipboard holds no image");
    const QImage copied = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(copied.size(), m_view.size.toSize());
    // Below the row of buttons it is the picture on the screen; where the
    // buttons stand it shows the picture beneath them.
    const QImage shot = m_desktop.screenshot();
    const QRect below(QPoint(0, int(std::ceil(kButtonRowPx)) + 1), copied.size() - QSize(0, int(std::ceil(kButtonRowPx)) + 1));
    QCOMPARE(copied.copy(below), shot.copy(below.translated(m_view.origin.toPoint())));
    QVERIFY(copied.copy(buttonRect(m_view, 4110).translated(-m_view.origin).toAlignedRect())
            != shot.copy(buttonRect(m_view, 4110).toAlignedRect()));
}

QRectF DesktopTest::sky(const View &view) const
{
    return QRectF(view.origin + QPointF(0, kButtonRowPx + 1), view.size - QSizeF(0, kButtonRowPx + 1));
}

QList<Disc> DesktopTest::planetDiscs(const View &view, double t) const
{
    QList<Disc> discs;
    for (const rules::Planet &planet : rules::kPlanets)
        discs.append(Disc{view.planet(planet, t), rules::reachPx(planet)});
    discs.append(Disc{view.pluto(t), rules::reachPx(rules::kPluto)});
    return discs;
}

QString DesktopTest::planetsSeen(const QImage &shot, const View &view, double t) const
{
    QString seen;
    auto look = [&](const rules::Planet &planet, QPointF centre) {
        const picture::Blob blob = picture::findColour(shot, planet.colour, Disc{centre, rules::reachPx(planet)});
        if (blob.pixels > 0)
            seen += QStringLiteral("%1: %2 pixels around %3\n")
                        .arg(QLatin1String(planet.name)).arg(blob.pixels).arg(describe(blob.centre));
    };
    for (const rules::Planet &planet : rules::kPlanets)
        look(planet, view.planet(planet, t));
    look(rules::kPluto, view.pluto(t));
    return seen;
}

DesktopTest::TimeFit DesktopTest::readBackTime(const QImage &shot, double maxT) const
{
    TimeFit fit;
    // Where each inner planet's colour is seen; y grows downward, as the
    // angles do, and the tilt of 1 squeezes nothing.
    QList<QPointF> seen;
    for (int i = 0; i < 4; ++i) {
        const rules::Planet &planet = rules::kPlanets[std::size_t(i)];
        const picture::Blob blob = picture::findColour(shot, planet.colour, sky(m_view));
        if (blob.pixels == 0) {
            fit.seen += QStringLiteral("%1: not seen\n").arg(QLatin1String(planet.name));
            return fit;
        }
        seen.append(blob.centre);
        const QPointF offset = blob.centre - m_view.sun();
        fit.seen += QStringLiteral("%1 at %2, angle %3\n")
                        .arg(QLatin1String(planet.name), describe(blob.centre))
                        .arg(std::atan2(offset.y() / m_view.tilt, offset.x()), 0, 'f', 3);
    }
    // Candidates: time 0 and every step time 0.1, 0.15, ... up to maxT.
    for (int k = -1; 0.1 + 0.05 * k <= maxT + 1e-9; ++k) {
        const double t = k < 0 ? 0.0 : 0.1 + 0.05 * k;
        double worst = 0;
        for (int i = 0; i < 4; ++i)
            worst = std::max(worst, distance(m_view.planet(rules::kPlanets[std::size_t(i)], t), seen[i]));
        if (worst < fit.worstPx) {
            fit.worstPx = worst;
            fit.t = t;
        }
    }
    return fit;
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
