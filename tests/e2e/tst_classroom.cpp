// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on a virtual desktop, used as a classroom uses it: the
// mouse wheel over the picture, a double-click, Return at start-up, Return
// twice as a presenter's remote sends it, and the names that appear under
// the resting pointer, also of a planet that passes under it, and a
// fingertip away from a small planet.

#include "Picture.h"
#include "ProgramUnderTest.h"
#include "SceneRules.h"
#include "ScreenWatch.h"
#include "VirtualDesktop.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <numbers>

using picture::Disc;
using rules::View;

namespace {

using screen::kPatienceMs;
constexpr double kOrbitTolerancePx = 2.5;

} // namespace

class ClassroomTest : public screen::ProgramOnDesktopTest
{
    Q_OBJECT

private slots:
    void wheelZoomsOneStepPerNotch();
    void doubleClickHidesThePlanetsOnce();
    void returnAtStartUpStartsTheMotion();
    void returnTwiceStartsAndStopsTheMotion();
    void restingPointerNamesTheBody();
    void aPlanetPassingUnderTheRestingPointerIsNamed();
    void aFingertipBesideMercuryNamesIt();

private:
    // Whether the picture changes three times after `from`: the planets move.
    bool planetsMove(const QImage &from);
    bool orbitSeen(const QImage &shot, const View &view, double R) const;
    // The whole system's view that F3 gives: the start view at zoom 0.04.
    View wholeSystemView() const;
    // Presses F3 and returns the still picture in which Pluto's orbit stands
    // where the whole system's view puts it; null if it does not come.
    QImage showWholeSystem();
    // The program's visible tooltip windows, each with its place on the screen.
    QList<QRect> toolTips() const;
    // Rests the pointer at `at` and returns the tooltip that appears; empty if none.
    QRect toolTipAfterRestingAt(QPointF at);
    // The pixels of the tooltip standing at `tip`, from a screenshot taken
    // while it stands there; null if it went meanwhile.
    QImage toolTipPicture(const QRect &tip) const;
};

void ClassroomTest::wheelZoomsOneStepPerNotch()
{
    // Over the picture, one notch away from the user (button 4) zooms in by
    // 1.1; two toward the user (button 5) zoom out twice.
    const QPoint below = (m_view.sun() + QPointF(0, m_view.size.height() / 2 - 40)).toPoint();
    QVERIFY(m_desktop.moveMouse(below));
    QVERIFY(m_desktop.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("4")}));
    View zoomed = m_view;
    zoomed.zoom = 0.5 * 1.1;
    QVERIFY2(!waitForStillPicture(
                 [&](const QImage &s) { return orbitSeen(s, zoomed, 1.02) && !orbitSeen(s, m_view, 1.02); },
                 QStringLiteral("the Earth's orbit 1.1 times as wide"))
                  .isNull(),
             "one notch of the wheel away from the user did not zoom in one step");

    QVERIFY(m_desktop.run(QStringLiteral("xdotool"),
                          {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                           QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("5")}));
    View shrunk = m_view;
    shrunk.zoom = 0.5 * 1.1 / 1.1 / 1.1;
    QVERIFY2(!waitForStillPicture(
                 [&](const QImage &s) { return orbitSeen(s, shrunk, 1.02) && !orbitSeen(s, zoomed, 1.02); },
                 QStringLiteral("the Earth's orbit 1.1 times narrower than at the start"))
                  .isNull(),
             "two notches toward the user did not zoom out two steps");
}

void ClassroomTest::doubleClickHidesThePlanetsOnce()
{
    // A double-click (two presses 50 ms apart) is one click: the planets go,
    // and stay gone.
    const QPoint free = freeSpot();
    QVERIFY(m_desktop.moveMouse(free));
    QVERIFY(m_desktop.run(QStringLiteral("xdotool"),
                          {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                           QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("1")}));
    const rules::Planet &earth = rules::kPlanets[2];
    const QImage hidden = waitForStillPicture(
        [&](const QImage &s) {
            return s != m_startPicture
                   && picture::findColour(s, earth.colour, Disc{m_view.planet(earth, 0), rules::reachPx(earth)}).pixels
                          == 0;
        },
        QStringLiteral("the planets hidden"));
    QVERIFY2(!hidden.isNull(), "after a double-click the planets are still there");
    // One more click brings them back, to the very picture of the start.
    QVERIFY(m_desktop.click(free));
    QVERIFY(!waitForStillPicture([&](const QImage &s) { return s == m_startPicture; },
                                 QStringLiteral("the planets back"))
                 .isNull());
}

void ClassroomTest::returnAtStartUpStartsTheMotion()
{
    // The start button holds the focus when the window opens.
    QVERIFY(m_desktop.pressKeys(QStringLiteral("Return")));
    QVERIFY2(planetsMove(m_startPicture), "after Return the planets do not move");
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F8")));
    QVERIFY(!waitForStillPicture({}, QStringLiteral("the planets standing after F8")).isNull());
}

void ClassroomTest::returnTwiceStartsAndStopsTheMotion()
{
    // In the whole system's view, Return starts the planets and a second
    // Return stops them: the focus has gone from the start button to the
    // stop button, not to a view button, and the view stays.
    const View whole = wholeSystemView();
    const QImage wholeSystem = showWholeSystem();
    QVERIFY(!wholeSystem.isNull());
    QVERIFY(m_desktop.pressKeys(QStringLiteral("Return")));
    QVERIFY2(planetsMove(wholeSystem), "after Return the planets do not move");
    QVERIFY(m_desktop.pressKeys(QStringLiteral("Return")));
    QVERIFY2(!waitForStillPicture(
                 [&](const QImage &s) { return orbitSeen(s, whole, 29.95) && !orbitSeen(s, m_view, 1.02); },
                 QStringLiteral("the planets standing in the whole system's view"))
                  .isNull(),
             "after a second Return the planets do not stand still in the whole system's view");
}

bool ClassroomTest::planetsMove(const QImage &from)
{
    QImage frame = from;
    for (int change = 0; change < 3; ++change) {
        const QImage before = frame;
        const bool changed = waitFor([&] {
            frame = m_desktop.screenshot();
            return !frame.isNull() && frame != before;
        });
        if (!changed)
            return false;
    }
    return true;
}

void ClassroomTest::restingPointerNamesTheBody()
{
    // Nothing away from the bodies.
    QVERIFY2(toolTipAfterRestingAt(freeSpot()).isNull(), "a tooltip appeared away from every body");
    // The Sun's name is two characters wide.
    const QRect sun = toolTipAfterRestingAt(m_view.sun());
    QVERIFY2(!sun.isNull(), "no tooltip over the Sun");

    // In the whole system's view, Uranus at time 0 stands right of the Sun;
    // its name is three characters wide, one more than the Sun's.
    QVERIFY(m_desktop.moveMouse(freeSpot()));
    QVERIFY(!showWholeSystem().isNull());
    const View whole = wholeSystemView();
    const QRect uranus = toolTipAfterRestingAt(whole.planet(rules::kPlanets[6], 0));
    QVERIFY2(!uranus.isNull(), "no tooltip over Uranus");
    const int character = uranus.width() - sun.width();
    qInfo("tooltips: %d x %d over the Sun, %d x %d over Uranus", sun.width(), sun.height(), uranus.width(),
          uranus.height());
    QVERIFY2(uranus.height() == sun.height() && character >= sun.height() / 2 && character <= 2 * sun.height(),
             qPrintable(QStringLiteral("tooltips of %1 x %2 over the Sun and %3 x %4 over Uranus: not two and "
                                       "three characters")
                            .arg(sun.width()).arg(sun.height()).arg(uranus.width()).arg(uranus.height())));

    // Hidden by a click, Uranus has no name.
    QVERIFY(m_desktop.click(freeSpot()));
    QVERIFY(!waitForStillPicture(
                 [&](const QImage &s) {
                     const rules::Planet &p = rules::kPlanets[6];
                     return toolTips().isEmpty()
                            && picture::findColour(s, p.colour, Disc{whole.planet(p, 0), rules::reachPx(p)}).pixels == 0;
                 },
                 QStringLiteral("the planets hidden"))
                 .isNull());
    QVERIFY2(toolTipAfterRestingAt(whole.planet(rules::kPlanets[6], 0)).isNull(), "a hidden planet was named");
}

void ClassroomTest::aPlanetPassingUnderTheRestingPointerIsNamed()
{
    // The whole system; at time 0 Jupiter stands right of the Sun, where the
    // resting pointer shows what its name looks like.
    QVERIFY(m_desktop.moveMouse(freeSpot()));
    QVERIFY(!showWholeSystem().isNull());
    const View whole = wholeSystemView();
    const rules::Planet &jupiter = rules::kPlanets[4];
    const QImage jupiterName = toolTipPicture(toolTipAfterRestingAt(whole.planet(jupiter, 0)));
    QVERIFY2(!jupiterName.isNull(), "no name over Jupiter standing");
    const QImage sunName = toolTipPicture(toolTipAfterRestingAt(whole.sun() - QPointF(3, 0)));
    QVERIFY2(!sunName.isNull() && sunName != jupiterName, "the Sun's name is not told from Jupiter's");

    // The pointer rests where Jupiter will stand at time 3, a few seconds
    // after the start, below and right of the Sun, where it moves left.
    const QPoint ahead = whole.planet(jupiter, 3).toPoint();
    QVERIFY(m_desktop.moveMouse(ahead));
    QVERIFY(waitFor([this] { return toolTips().isEmpty(); }));
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F7")));

    // Each look: Jupiter's place in a screenshot (the pixels of its colour
    // near the pointer), and the tooltip standing before and after it.
    bool named = false;
    QStringList wrong;
    QElapsedTimer shown; // from the first look that saw the name to the first that saw it gone
    const bool passed = waitFor(
        [&] {
            const QList<QRect> before = toolTips();
            const QImage shot = m_desktop.screenshot();
            const QList<QRect> after = toolTips();
            const picture::Blob seen = picture::findColour(shot, jupiter.colour, Disc{QPointF(ahead), 40});
            if (shot.isNull() || seen.pixels < 20 || before != after)
                return false;
            const double distance = std::hypot(seen.centre.x() - ahead.x(), seen.centre.y() - ahead.y());
            if (distance < 12 && after.size() == 1) {
                if (shot.copy(after.first()) == jupiterName) {
                    if (!named)
                        shown.start();
                    named = true;
                }
                else
                    wrong << QStringLiteral("another name with Jupiter %1 pixels away").arg(distance);
            }
            if (named && distance > 30) {
                if (after.isEmpty())
                    return true;
                wrong << QStringLiteral("a name left with Jupiter %1 pixels away").arg(distance);
            }
            return false;
        },
        {.waitMs = 3 * kPatienceMs, .pollMs = 20});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    QVERIFY2(named, "Jupiter was not named while it passed under the resting pointer");
    QVERIFY2(passed, "Jupiter did not pass, or its name stayed behind");
    qInfo("Jupiter named for about %lld ms as it passed", shown.elapsed());
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F8")));
}

void ClassroomTest::aFingertipBesideMercuryNamesIt()
{
    // Near view at time 0: Mercury, right of the Sun, is drawn 2 pixels
    // wide with a pen of 5, its disc reaching 4.5 pixels from its centre. A
    // fingertip reaches 16 pixels: 9 pixels above the disc names it, 19
    // pixels above its centre does not.
    const QPointF mercury = m_view.planet(rules::kPlanets[0], 0);
    const QImage mercuryName = toolTipPicture(toolTipAfterRestingAt(mercury));
    QVERIFY2(!mercuryName.isNull(), "no name over Mercury");
    const QImage beside = toolTipPicture(toolTipAfterRestingAt(mercury - QPointF(0, 4.5 + 9)));
    QVERIFY2(!beside.isNull(), "no name 9 pixels outside Mercury's disc");
    QVERIFY2(beside == mercuryName, "another name than Mercury's 9 pixels outside its disc");
    QVERIFY2(toolTipAfterRestingAt(mercury - QPointF(0, 19)).isNull(), "a name 19 pixels from Mercury");
}

View ClassroomTest::wholeSystemView() const
{
    View whole = m_view;
    whole.zoom = 0.04;
    return whole;
}

QImage ClassroomTest::showWholeSystem()
{
    if (!m_desktop.pressKeys(QStringLiteral("F3")))
        return {};
    const View whole = wholeSystemView();
    return waitForStillPicture([&](const QImage &s) { return orbitSeen(s, whole, 29.95); },
                               QStringLiteral("the whole system"));
}

bool ClassroomTest::orbitSeen(const QImage &shot, const View &view, double R) const
{
    // Left of the Sun, where no planet stands at time 0.
    return picture::findColour(shot, rules::kOrbitColour, Disc{view.orbitPoint(R, std::numbers::pi), kOrbitTolerancePx})
               .pixels
           > 0;
}

QList<QRect> ClassroomTest::toolTips() const
{
    QList<QRect> found;
    const auto ids = m_desktop.run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(m_program.processId()),
                                    QStringLiteral("--name"), QStringLiteral(".*")});
    if (!ids)
        return found;
    for (const QByteArray &line : ids->split('\n')) {
        bool ok = false;
        const quint64 id = line.trimmed().toULongLong(&ok);
        const auto facts = ok ? m_desktop.windowFacts(id) : std::nullopt;
        if (facts && facts->types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_TOOLTIP")))
            found.append(facts->client);
    }
    return found;
}

QRect ClassroomTest::toolTipAfterRestingAt(QPointF at)
{
    // Wait until a tooltip shown before has gone, then rest the pointer
    // there: a body's name comes after some 0.2 s of rest, and stays while
    // the pointer rests on the body.
    if (!toolTips().isEmpty()) {
        m_desktop.moveMouse(freeSpot());
        waitFor([this] { return toolTips().isEmpty(); }, {.waitMs = kPatienceMs, .pollMs = 50});
    }
    if (!m_desktop.moveMouse(at.toPoint()))
        return {};
    // A small move at the place, as a hand makes, wakes the tooltip timer up.
    m_desktop.moveMouse(at.toPoint() + QPoint(1, 0));
    QRect tip;
    waitFor(
        [&] {
            const QList<QRect> tips = toolTips();
            tip = tips.size() == 1 ? tips.first() : QRect();
            return !tip.isNull();
        },
        {.waitMs = 3000, .pollMs = 50});
    return tip;
}

QImage ClassroomTest::toolTipPicture(const QRect &tip) const
{
    if (tip.isNull())
        return {};
    const QImage shot = m_desktop.screenshot();
    const QList<QRect> after = toolTips();
    if (shot.isNull() || after.size() != 1 || after.first() != tip)
        return {};
    return shot.copy(tip);
}

QTEST_GUILESS_MAIN(ClassroomTest)
#include "tst_classroom.moc"
