// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen scaled by 2 (run with QT_SCALE_FACTOR=2): the picture
// is held and shown in device pixels, so it is as sharp as on a normal screen,
// while figures, pens and buttons keep their sizes in window units.

#include "FakeServices.h"
#include "FreshWindow.h"
#include "ImageDifference.h"
#include "ReferenceBodies.h"

#include "app/MainWindow.h"
#include "scene/Bodies.h"
#include "surface/SurfaceView.h"

#include <QBackingStore>
#include <QHelpEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <numbers>
#include <set>

namespace {

constexpr qreal kScale = 2.0;

// Every value the XOR of some of these colours can take, starting from `base`.
std::set<QRgb> xorMixes(Colour base, std::initializer_list<Colour> colours)
{
    std::set<Colour> mixes{base};
    for (Colour colour : colours) {
        const std::set<Colour> before = mixes;
        for (Colour mix : before)
            mixes.insert(mix ^ colour);
    }
    std::set<QRgb> pixels;
    for (Colour mix : mixes)
        pixels.insert(0xff000000u | toPixel(mix));
    return pixels;
}

} // namespace

class TestHiDpi : public QObject, private FreshWindow
{
    Q_OBJECT

private:
    // What the screen shows of the drawing area, in device pixels: on the
    // offscreen platform the window's backing store is the screen.
    QImage shownOnScreen()
    {
        auto *store = dynamic_cast<QImage *>(m_window->backingStore()->paintDevice());
        if (!store)
            return {};
        const qreal ratio = store->devicePixelRatio();
        const QPoint origin = area()->mapTo(m_window.get(), QPoint(0, 0)) * ratio;
        return store->copy(QRect(origin, area()->size() * ratio)).convertToFormat(QImage::Format_RGB32);
    }

    // The first device row below the buttons, which cover the picture's top.
    int firstRowBelowButtons() { return qCeil((m_window->findChild<QPushButton *>(QStringLiteral("nearViewButton"))->geometry().bottom() + 1) * kScale); }

    // The screen shows exactly what the surface holds, below the buttons.
    void verifyScreenShowsSurface()
    {
        const QString difference = firstDifference(shownOnScreen(), surface().image(), firstRowBelowButtons());
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("screen differs from surface: ") + difference));
    }

    // The Sun's bounding box, in device pixels, with a margin around it.
    QRect sunNeighbourhood(int margin)
    {
        const ViewState &v = m_window->orrery().view();
        const double perPixel = surface().twipsPerDevicePixel();
        const double cx = (double(v.centerX) + double(v.panX)) / perPixel;
        const double cy = (double(v.centerY) + v.panY) / perPixel;
        const double rx = kSunFactor * v.zoom * double(v.unitLength) / perPixel;
        const double ry = rx * v.tilt;
        return QRect(QPoint(qFloor(cx - rx) - margin, qFloor(cy - ry) - margin),
                     QPoint(qCeil(cx + rx) + margin, qCeil(cy + ry) + margin));
    }

private slots:
    void init()
    {
        QVERIFY(openWindow());
        settle();
        QVERIFY2(qFuzzyCompare(area()->devicePixelRatioF(), kScale),
                 "this test needs a screen scaled by 2: run it with QT_SCALE_FACTOR=2");
    }

    void cleanup() { closeWindow(); }

    void surfaceHoldsDevicePixels()
    {
        const QImage &image = surface().image();
        QCOMPARE(image.size(), area()->size() * 2);
        QCOMPARE(image.devicePixelRatio(), kScale);
        // Window units stay twips of the logical inch: the drawing area is as
        // many twips wide as on a normal screen of the same logical size.
        const float twipsPerLogicalPixel = float(1440.0 / area()->logicalDpiX());
        QCOMPARE(surface().widthTwips(), float(area()->width()) * twipsPerLogicalPixel);
        QCOMPARE(surface().heightTwips(), float(area()->height()) * twipsPerLogicalPixel);

        // The buttons stand where they stand on a normal screen, in window units.
        auto logical = [&](double twips) { return qRound(twips / twipsPerLogicalPixel); };
        QCOMPARE(m_window->findChild<QPushButton *>(QStringLiteral("nearViewButton"))->geometry(), QRect(0, 0, logical(645), logical(400)));
        QCOMPARE(m_window->findChild<QPushButton *>(QStringLiteral("resetButton"))->geometry().topLeft(), QPoint(logical(8760), 0));
    }

    void figuresKeepTheirSizeInWindowUnits_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {1, 3, 5, 10})
            QTest::addRow("pen %d", width) << width;
    }

    void figuresKeepTheirSizeInWindowUnits()
    {
        // A circle of radius 1200 twips is 80 logical pixels across the
        // radius, 160 device pixels; its pen is twice as wide in device pixels.
        QFETCH(int, width);
        surface().clear();
        surface().setPenWidth(width);
        const QPointF centre(surface().widthTwips() / 2, surface().heightTwips() / 2);
        surface().drawCircle(float(centre.x()), float(centre.y()), 1200, rgb(0, 255, 0));
        const QImage &image = surface().image();
        const QPoint middle = (centre / surface().twipsPerDevicePixel()).toPoint();
        int first = -1, last = -1;
        for (int x = middle.x(); x < image.width(); ++x) {
            if (image.pixel(x, middle.y()) == qRgb(0, 255, 0)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        QCOMPARE(last - first + 1, 2 * width);
        QVERIFY2(qAbs((first + last + 1) / 2.0 - middle.x() - 160) <= 1.0,
                 qPrintable(QStringLiteral("outline from %1 to %2, centre at %3").arg(first).arg(last).arg(middle.x())));
    }

    void sunEdgeIsSharp_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addRow("top view") << QStringList();
        QTest::addRow("enlarged") << QStringList{"zoomInAction", "zoomInAction", "zoomInAction", "zoomInAction", "zoomInAction"};
        QTest::addRow("half tilted") << QStringList(10, "sideViewAction");
        QTest::addRow("side view") << QStringList(20, "sideViewAction");
        QTest::addRow("panned") << QStringList{"panLeftAction", "panUpAction", "zoomInAction"};
    }

    void sunEdgeIsSharp()
    {
        QFETCH(QStringList, commands);
        for (const QString &command : commands)
            m_window->findChild<QAction *>(command)->trigger();
        settle();

        const QPixmap grabbed = area()->grab();
        QCOMPARE(grabbed.devicePixelRatio(), kScale);
        const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        const QImage &held = surface().image();
        QCOMPARE(shown.size(), held.size());

        // Near the Sun lie only the Sun, orbits and belt points; where they
        // overlap, the XOR pen mixes their colours exactly.
        const std::set<QRgb> allowed = xorMixes(surface().backgroundColour(), {kSunColour, kOrbitColour, kBeltColour});
        // The Sun's red channel, alone or mixed with a belt point's.
        const QRgb background = 0xff000000u | toPixel(surface().backgroundColour());
        auto hasSun = [&](QRgb pixel) {
            const int red = qRed(pixel ^ background);
            return red == qRed(toPixel(kSunColour)) || red == (qRed(toPixel(kSunColour)) ^ qRed(toPixel(kBeltColour)));
        };
        const QRect around = sunNeighbourhood(4) & held.rect();
        QVERIFY(!around.isEmpty());

        int sunPixels = 0, edgesAtEven = 0, edgesAtOdd = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                QVERIFY2(pixel == held.pixel(x, y),
                         qPrintable(QStringLiteral("shown pixel (%1, %2) is %3, the surface holds %4")
                                        .arg(x).arg(y).arg(pixel, 8, 16).arg(held.pixel(x, y), 8, 16)));
                QVERIFY2(allowed.count(pixel),
                         qPrintable(QStringLiteral("pixel (%1, %2) is %3, no mix of the scene's colours")
                                        .arg(x).arg(y).arg(pixel, 8, 16)));
                sunPixels += hasSun(pixel);
                // Where the Sun ends, the step lies on device pixels: at odd
                // columns and rows as well as at even ones, not only between
                // blocks of 2 x 2.
                if (x > around.left() && hasSun(pixel) != hasSun(shown.pixel(x - 1, y)))
                    ++(x % 2 ? edgesAtOdd : edgesAtEven);
                if (y > around.top() && hasSun(pixel) != hasSun(shown.pixel(x, y - 1)))
                    ++(y % 2 ? edgesAtOdd : edgesAtEven);
            }
        }
        QVERIFY2(edgesAtOdd > 0 && edgesAtEven > 0,
                 qPrintable(QStringLiteral("Sun edges at %1 even and %2 odd places: not device pixels")
                                .arg(edgesAtEven).arg(edgesAtOdd)));

        // The Sun keeps its size in window units: in device pixels it covers
        // its ellipse widened by half the pen, which is 3 logical pixels wide.
        const QRect sun = sunNeighbourhood(0);
        const double halfPen = 3 * kScale / 2;
        const double expectedArea = std::numbers::pi * ((sun.width() - 1) / 2.0 + halfPen) * ((sun.height() - 1) / 2.0 + halfPen);
        QVERIFY2(sunPixels > 0.8 * expectedArea && sunPixels < 1.2 * expectedArea,
                 qPrintable(QStringLiteral("the Sun covers %1 device pixels, expected about %2").arg(sunPixels).arg(expectedArea)));
    }

    void drawingAFigureTwiceRestoresThePicture_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("width");
        for (int width : {3, 10}) {
            for (const char *figure : {"orbit", "sun", "dot"})
                QTest::addRow("%s pen %d", figure, width) << QString::fromLatin1(figure) << width;
        }
    }

    void drawingAFigureTwiceRestoresThePicture()
    {
        QFETCH(QString, figure);
        QFETCH(int, width);
        const QImage before = surface().image().copy();
        verifyScreenShowsSurface();

        // Off the pixel grid on purpose: a third of a device pixel off.
        const float x = surface().widthTwips() * 0.37f + 2.5f;
        const float y = surface().heightTwips() * 0.61f + 2.5f;
        auto draw = [&] {
            surface().setPenWidth(width);
            if (figure == QLatin1String("orbit")) {
                surface().drawEllipse(x, y, 1733.3f, kOrbitColour, 0.37f);
            } else if (figure == QLatin1String("sun")) {
                surface().setFillColour(kSunColour);
                surface().setFillStyle(DrawingSurface::FillStyle::Solid);
                surface().drawCircle(x, y, 377.7f, kSunColour);
                surface().setFillStyle(DrawingSurface::FillStyle::Transparent);
            } else {
                surface().drawDot(x, y, kBeltColour);
            }
        };

        draw();
        settle();
        QVERIFY(surface().image() != before);
        verifyScreenShowsSurface(); // the changed area reached the screen whole

        draw();
        settle();
        QCOMPARE(firstDifference(surface().image(), before), QString());
        verifyScreenShowsSurface(); // and so did its removal
    }

    void namesAndTwoFingerDragKeepWindowUnits()
    {
        // The pointer and the fingers are in window units, 15 twips each.
        const reference::View view = reference::View::atLoad(area()->width(), area()->height());
        const reference::Point earth = reference::bodyAt(reference::kBodies[2], 0, view);
        const QPointF atEarth(double(earth.x) / 15, double(earth.y) / 15);
        const double reach = 16; // a fingertip, more than the ring and half its pen (5.8)
        auto nameAt = [this](QPointF at) {
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, at.toPoint(), area()->mapToGlobal(at.toPoint()));
            QCoreApplication::sendEvent(area(), &help);
            return area()->accessibleDescription();
        };
        QCOMPARE(nameAt(atEarth + QPointF(reach - 1.1, 0)), QString::fromUtf8("地球"));
        QVERIFY(nameAt(atEarth + QPointF(reach + 1.1, 0)) != QString::fromUtf8("地球"));

        // One and a half pan steps (a sixth of a third of the height) to the
        // right: one pan to the right.
        QPointingDevice *touchScreen = QTest::createTouchDevice();
        const QPointF start(area()->width() / 2.0, area()->height() / 2.0);
        const QPointF travel(1.5 * area()->height() / 18.0, 0);
        const QPointF gap(30, 0);
        QTest::touchEvent(area(), touchScreen).press(0, (start - gap).toPoint()).press(1, (start + gap).toPoint());
        QTest::touchEvent(area(), touchScreen).move(0, (start + travel - gap).toPoint()).move(1, (start + travel + gap).toPoint());
        QTest::touchEvent(area(), touchScreen).release(0, (start + travel - gap).toPoint()).release(1, (start + travel + gap).toPoint());
        QCOMPARE(m_window->orrery().view().panX, view.unitLen / 6.0f);
    }

    void clickTogglesRestoreEveryPixel()
    {
        const QImage withPlanets = surface().image().copy();

        m_window->orrery().togglePlanets();
        settle();
        QVERIFY(surface().image() != withPlanets);
        verifyScreenShowsSurface();

        m_window->orrery().togglePlanets();
        settle();
        QCOMPARE(firstDifference(surface().image(), withPlanets), QString());
        verifyScreenShowsSurface();
    }

    void animationStepRestoresEveryPixel()
    {
        // Step 1's first pass sees the picture without planets, its second
        // pass the step's planets; step 2's first pass must see the first
        // picture again, on the surface and on the screen.
        QImage withoutPlanets, stepShown;
        m_runtime->onEventPass = [&](int pass) {
            settle();
            if (pass == 1) {
                withoutPlanets = surface().image().copy();
            } else if (pass == 2) {
                stepShown = surface().image().copy();
            } else if (pass == 3) {
                QCOMPARE(firstDifference(surface().image(), withoutPlanets), QString());
                m_window->orrery().stopFromButton();
            }
            verifyScreenShowsSurface();
        };
        m_window->orrery().startFromButton();
        QCOMPARE(m_runtime->passes, 4);
        QVERIFY(!withoutPlanets.isNull());
        QVERIFY(stepShown != withoutPlanets);
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
