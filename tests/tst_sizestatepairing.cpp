// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pairing of a size change with a state change, driven by plain calls
// in the orders a window system may bring them: a pair draws the picture
// once, every other change draws once of its own.

#include "app/SizeStatePairing.h"

#include <QTest>

class TestSizeStatePairing : public QObject
{
    Q_OBJECT

private slots:
    void eachChangeDrawsOncePerPair_data()
    {
        // The steps, as the window hears of them:
        //   resize  the drawing area took a new size; the window always draws for it
        //   state   the window's state changed, its size with it or not at all
        //   state~  the state changed and the window system has a new size
        //           whose resize is still on its way
        //   clear   a view command cleared the picture and drew it
        //   pass    the event pass in which these came is over
        // and, for each step, whether the picture is drawn for it (1) or not (0).
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("drawn");
        const struct
        {
            const char *name;
            QStringList steps;
            QList<int> drawn;
        } rows[] = {
            {"a state change alone", {"state"}, {1}},
            {"two state changes", {"state", "state"}, {1, 1}},
            {"a resize alone", {"resize"}, {1}},
            {"resize, then state in one pass", {"resize", "state"}, {1, 0}},
            {"state, then its resize", {"state~", "resize"}, {0, 1}},
            {"state, then its resize in a later pass", {"state~", "pass", "resize"}, {0, 0, 1}},
            {"resize, view command, state at the same size", {"resize", "clear", "state"}, {1, 0, 1}},
            {"resize, then much later a minimize", {"resize", "pass", "state"}, {1, 0, 1}},
            {"two size-then-state pairs in one pass", {"resize", "state", "resize", "state"}, {1, 0, 1, 0}},
            {"two size-then-state pairs, a pass apart",
             {"resize", "state", "pass", "resize", "state", "pass"},
             {1, 0, 0, 1, 0, 0}},
            {"two state-then-size pairs", {"state~", "resize", "state~", "resize"}, {0, 1, 0, 1}},
            {"resize, then two state changes", {"resize", "state", "state"}, {1, 0, 1}},
            {"state, its resize, another state", {"state~", "resize", "state"}, {0, 1, 1}},
            {"a second state change replaces one whose resize never came", {"state~", "state~", "resize"}, {0, 0, 1}},
            {"a state change on its own after a state waiting for its resize", {"state~", "state", "resize"}, {0, 1, 1}},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.steps << row.drawn;
    }

    void eachChangeDrawsOncePerPair()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, drawn);
        QCOMPARE(drawn.size(), steps.size());
        SizeStatePairing pairing;
        quint64 clears = 0; // the surface's clear count: every drawing clears first
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps[i];
            int draws = 0;
            if (step == QLatin1String("resize")) {
                ++clears;
                ++draws;
                pairing.sizeChanged(clears);
            } else if (step == QLatin1String("state") || step == QLatin1String("state~")) {
                if (pairing.stateChangeDraws(step.endsWith(QLatin1Char('~')), clears)) {
                    ++clears;
                    ++draws;
                }
            } else if (step == QLatin1String("clear")) {
                ++clears;
            } else if (step == QLatin1String("pass")) {
                pairing.eventPassEnded();
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
            QVERIFY2(draws == drawn[i], qPrintable(QStringLiteral("step %1 (%2) drew %3 times, expected %4")
                                                       .arg(i + 1)
                                                       .arg(step)
                                                       .arg(draws)
                                                       .arg(drawn[i])));
        }
    }
};

QTEST_APPLESS_MAIN(TestSizeStatePairing)
#include "tst_sizestatepairing.moc"
