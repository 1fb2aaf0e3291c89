// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window dragged between two screens of different scale, a laptop at
// 150 % and a projector at 100 %: on each, the picture is held in that
// screen's device pixels and is the very picture a window opened there would
// draw with the same zoom, tilt, pan and time, so it is sharp and as large
// as before. The two screens are the offscreen platform's, from a
// configuration file written before the application starts.

#include "FakeServices.h"
#include "FreshWindow.h"
#include "ImageDifference.h"
#include "ReferencePicture.h"

#include "app/MainWindow.h"
#include "surface/SurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

// Side by side: in the platform's device-independent units the laptop is
// 1000 x 600 and the projector 1024 x 768.
constexpr const char *kScreens = R"({
    "screens": [
        {"name": "laptop", "x": 0, "y": 0, "width": 1000, "height": 600, "logicalDpi": 96, "dpr": 1.5},
        {"name": "projector", "x": 1000, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1.0}
    ]
})";

// Both screens have this many logical pixels to the inch.
constexpr qreal kLogicalDpi = 96;

// Where the window stands on each, and its size on both.
const QPoint kOnLaptop(100, 60);
const QPoint kOnProjector(1100, 60);
const QSize kWindowSize(800, 500);

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

} // namespace

class TestScreenChange : public QObject, private FreshWindow
{
    Q_OBJECT

private:
    // As a user drags it: the window's place changes, and with it its screen.
    void moveTo(const QPoint &place)
    {
        m_window->move(place);
        settle();
    }

    // The picture a window of this drawing area's size opened with this
    // scale draws for the window's present view, time and belt.
    QImage drawnAfresh(qreal devicePixelRatio, const RandomSource &belt)
    {
        FakeServices services;
        Orrery fresh(services);
        fresh.surface().setBackgroundColour(surface().backgroundColour());
        fresh.surface().resize(area()->size(), devicePixelRatio, area()->logicalDpiX());
        fresh.load();
        fresh.view() = m_window->orrery().view();
        fresh.motion().savedTime = m_window->orrery().motion().savedTime;
        fresh.scene().randomSource() = belt;
        fresh.resize();
        return fresh.surface().image().copy();
    }

    // The view the rules read: fitted to the drawing area's width and height
    // in twips, its device pixels at this scale, and zoomed, tilted and
    // panned as the window's (which the test compares with the view before
    // the move).
    static reference::View expectedView(QSize area, qreal ratio, const ViewState &window)
    {
        const double twipsPerDevicePixel = reference::DeviceScale::of(ratio, kLogicalDpi).twipsPerPixel;
        const float widthTwips = float(qRound(area.width() * ratio) * twipsPerDevicePixel);
        const float heightTwips = float(qRound(area.height() * ratio) * twipsPerDevicePixel);
        reference::View view;
        view.centerX = widthTwips / 2;
        view.centerY = heightTwips / 2;
        view.unitLen = heightTwips / 3;
        view.zoom = window.zoom;
        view.tilt = window.tilt;
        view.panX = window.panX;
        view.panY = window.panY;
        return view;
    }

    // How many of the planets leave pixels in a picture of the rules.
    static int visibleBodies(const QImage &picture, const reference::View &view, double t,
                             const reference::DeviceScale &scale)
    {
        int visible = 0;
        for (const reference::Body &body : reference::kBodies) {
            const QRect around = reference::neighbourhood(body, t, view, picture.size(), scale);
            bool shown = false;
            for (int y = around.top(); y <= around.bottom() && !shown; ++y) {
                for (int x = around.left(); x <= around.right() && !shown; ++x)
                    shown = reference::pixelAt(picture, x, y) != 0;
            }
            visible += shown;
        }
        return visible;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(screenNamed(QStringLiteral("laptop")) && screenNamed(QStringLiteral("projector")),
                 "this test needs the two screens of its configuration file");
    }

    void init()
    {
        QVERIFY(openWindow());
        // Out of the maximized state, so that it can be dragged.
        m_window->setWindowState(Qt::WindowNoState);
        m_window->resize(kWindowSize);
        settle();
    }

    void cleanup() { closeWindow(); }

    void pictureFollowsTheScreensScale_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<qreal>("ratioHere");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<qreal>("ratioThere");
        QTest::addColumn<bool>("duringTheMotion");
        QTest::newRow("laptop to projector") << kOnLaptop << 1.5 << kOnProjector << 1.0 << false;
        QTest::newRow("projector to laptop") << kOnProjector << 1.0 << kOnLaptop << 1.5 << false;
        QTest::newRow("laptop to projector while the planets move")
            << kOnLaptop << 1.5 << kOnProjector << 1.0 << true;
        QTest::newRow("projector to laptop while the planets move")
            << kOnProjector << 1.0 << kOnLaptop << 1.5 << true;
    }

    void pictureFollowsTheScreensScale()
    {
        QFETCH(QPoint, from);
        QFETCH(qreal, ratioHere);
        QFETCH(QPoint, to);
        QFETCH(qreal, ratioThere);
        QFETCH(bool, duringTheMotion);

        moveTo(from);
        QCOMPARE(surface().image().devicePixelRatio(), ratioHere);
        const QSize size = area()->size();
        // A view far from the one at load: enlarged, tilted, panned, and
        // the planets some steps on.
        for (const char *command : {"zoomInAction", "zoomInAction", "sideViewAction", "sideViewAction",
                                    "sideViewAction", "panLeftAction", "panUpAction"})
            m_window->findChild<QAction *>(QLatin1String(command))->trigger();

        Orrery &orrery = m_window->orrery();
        ViewState view;
        double time = 0;
        quint64 drawsInTheMove = 0;
        auto move = [&] {
            view = orrery.view();
            time = orrery.motion().savedTime;
            const quint64 drawnBefore = orrery.scene().sceneDrawCount();
            moveTo(to);
            drawsInTheMove = orrery.scene().sceneDrawCount() - drawnBefore;
        };
        RandomSource lastBelt; // the source of the belt drawn last
        m_runtime->onEventPass = [&](int pass) {
            if (duringTheMotion && pass == 6) {
                move();
            } else if (pass == 10) {
                lastBelt = orrery.scene().randomSource();
                orrery.stopFromButton();
            }
        };
        orrery.startFromButton();
        m_runtime->onEventPass = nullptr;
        settle();
        QVERIFY(orrery.motion().savedTime > 0);
        if (!duringTheMotion) {
            lastBelt = orrery.scene().randomSource();
            move();
        }

        QCOMPARE(m_window->screen()->name(), QGuiApplication::screenAt(to + QPoint(10, 10))->name());
        QCOMPARE(area()->devicePixelRatioF(), ratioThere);
        // Same size in window units, the other screen's device pixels.
        QCOMPARE(area()->size(), size);
        QCOMPARE(surface().image().devicePixelRatio(), ratioThere);
        QCOMPARE(surface().image().size(), (QSizeF(size) * ratioThere).toSize());
        // Drawn again once, not once per event the move brings.
        QCOMPARE(drawsInTheMove, quint64(1));
        // Zoom, tilt, pan as they were; the time too, or gone on from there.
        QCOMPARE(orrery.view().zoom, view.zoom);
        QCOMPARE(orrery.view().tilt, view.tilt);
        QCOMPARE(orrery.view().panX, view.panX);
        QCOMPARE(orrery.view().panY, view.panY);
        if (duringTheMotion)
            QVERIFY(orrery.motion().savedTime > time);
        else
            QCOMPARE(orrery.motion().savedTime, time);
        // Pixel for pixel the picture a window opened on that screen draws:
        // figures on the device pixels, at their size in window units.
        QCOMPARE(firstDifference(surface().image(), drawnAfresh(ratioThere, lastBelt)), QString());
        // The planets against the rules written out independently, which
        // a fault in drawing at the screen's scale cannot make wrong too:
        // hiding them leaves all else, belt included, so that the two
        // pictures' XOR is the planets alone. They are the rings the rules
        // place for this view at the saved time, on the screen's device
        // pixels, with twips and pen widths taken to device pixels by the
        // screen's scale.
        const QImage withPlanets = surface().image().copy();
        orrery.togglePlanets();
        const QImage planets = reference::xorOf(withPlanets, surface().image());
        orrery.togglePlanets();
        QCOMPARE(firstDifference(surface().image(), withPlanets), QString());
        reference::Planets rules;
        rules.resizeInDevicePixels(size, ratioThere, kLogicalDpi);
        const reference::View rulesView = expectedView(size, ratioThere, orrery.view());
        const double t = orrery.motion().savedTime;
        const QImage &expected = rules.draw(rulesView, t);
        // The comparison sees what it is about: the inner four are in sight.
        QVERIFY2(visibleBodies(expected, rulesView, t, rules.scale()) >= 4, "too few planets in sight to compare");
        const QString difference = reference::compareLayers(planets, expected, rulesView, t, true, rules.scale());
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("the planets and the rules: ") + difference));
        // And the screen shows it so.
        const QImage shown = area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int belowButtons = qCeil((m_window->findChild<QPushButton *>(QStringLiteral("resetButton"))
                                            ->geometry().bottom() + 1) * ratioThere);
        const QRect picture(0, belowButtons, shown.width(), shown.height() - belowButtons);
        QCOMPARE(firstDifference(shown.copy(picture), surface().image().copy(picture)), QString());
    }
};

int main(int argc, char *argv[])
{
    QTemporaryFile screens;
    if (!screens.open() || screens.write(kScreens) < 0 || !screens.flush())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestScreenChange test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenchange.moc"
