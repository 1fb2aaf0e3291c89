// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on a virtual desktop, used as a classroom uses it: the
// mouse wheel over the picture, a double-click, Return at start-up, Return
// twice as a presenter's remote sends it, and the names that appear under
// the resting pointer.

#include "Picture.h"
#include "ProgramUnderTest.h"
#include "SceneRules.h"
#include "ScreenWatch.h"
#include "VirtualDesktop.h"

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

private:
    // Whether the picture changes three times after `from`: the planets move.
    bool planetsMove(const QImage &from);
    bool orbitSeen(const QImage &shot, const View &view, double R) const;
    // The program's visible tooltip windows, each with its place on the screen.
    QList<QRect> toolTips() const;
    // Rests the pointer at `at` and returns the tooltip that appears; empty if none.
    QRect toolTipAfterRestingAt(QPointF at);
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
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F3")));
    View whole = m_view;
    whole.zoom = 0.04;
    const QImage wholeSystem = waitForStillPicture([&](const QImage &s) { return orbitSeen(s, whole, 29.95); },
                                                   QStringLiteral("the whole system"));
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
    QVERIFY(m_desktop.pressKeys(QStringLiteral("F3")));
    View whole = m_view;
    whole.zoom = 0.04;
    QVERIFY(!waitForStillPicture([&](const QImage &s) { return orbitSeen(s, whole, 29.95); },
                                 QStringLiteral("the whole system"))
                 .isNull());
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
    // there: a tooltip comes after some 700 ms of rest, and goes 10 s later.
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

QTEST_GUILESS_MAIN(ClassroomTest)
#include "tst_classroom.moc"
