// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The view of the surface in a window: what the window shows is what the
// surface holds, after a whole new picture and after small changes, with the
// view away from the window's corner. On the offscreen platform the window's
// backing store is the screen.

#include "surface/DrawingSurface.h"
#include "surface/SurfaceView.h"

#include <QBackingStore>
#include <QTest>
#include <QWidget>

class TestSurfaceView : public QObject
{
    Q_OBJECT

private:
    static QImage shownOnScreen(QWidget &window, SurfaceView &view)
    {
        auto *store = dynamic_cast<QImage *>(window.backingStore()->paintDevice());
        if (!store)
            return {};
        const QPoint origin = view.mapTo(&window, QPoint(0, 0));
        return store->copy(QRect(origin, view.size())).convertToFormat(QImage::Format_RGB32);
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void windowShowsTheSurface_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::newRow("in the corner") << QPoint(0, 0) << QSize(640, 400);
        QTest::newRow("inside the window") << QPoint(13, 29) << QSize(1500, 300);
        QTest::newRow("one pixel wide") << QPoint(7, 3) << QSize(1, 300);
    }

    void windowShowsTheSurface()
    {
        QFETCH(QPoint, place);
        QFETCH(QSize, size);

        DrawingSurface surface;
        surface.setBackgroundColour(rgb(60, 70, 80));
        QWidget window;
        window.resize(size + QSize(place.x(), place.y()) + QSize(20, 20));
        // The window shows its own colour around the view.
        window.setStyleSheet(QStringLiteral("background: rgb(200, 0, 200)"));
        SurfaceView view(surface, &window);
        view.setGeometry(QRect(place, size));
        view.syncSurfaceSize();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();

        const float w = float(size.width()) * 15, h = float(size.height()) * 15;
        // A whole new picture: orbits in copy mode, a filled Sun, dots.
        surface.clear();
        surface.setPenWidth(3);
        for (float r : {0.1f, 0.3f, 0.45f, 0.8f})
            surface.drawEllipse(w / 2, h / 2, r * w, rgb(0, 200, 0), 0.6f);
        surface.setFillStyle(DrawingSurface::FillStyle::Solid);
        surface.setFillColour(rgb(255, 0, 0));
        surface.drawCircle(w / 2, h / 2, 0.05f * w, rgb(255, 0, 0));
        surface.setFillStyle(DrawingSurface::FillStyle::Transparent);
        for (int i = 0; i < 40; ++i)
            surface.drawDot(w * float(i) / 40, h * float(i % 7) / 7, rgb(150, 150, 150));
        settle();
        QCOMPARE(shownOnScreen(window, view), surface.image());

        // A few small XOR figures: only their areas are repainted.
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(10);
        surface.drawCircle(w / 3, h / 3, 90, rgb(0, 118, 250));
        surface.drawCircle(w * 0.9f, h * 0.8f, 60, rgb(250, 118, 0));
        settle();
        QCOMPARE(shownOnScreen(window, view), surface.image());
        // The window's own pixels around the view are untouched.
        auto *store = dynamic_cast<QImage *>(window.backingStore()->paintDevice());
        QVERIFY(store);
        const QPoint right = place + QPoint(size.width() + 5, size.height() / 2);
        QCOMPARE(store->pixel(right), qRgb(200, 0, 200));
        const QPoint below = place + QPoint(size.width() / 2, size.height() + 5);
        QCOMPARE(store->pixel(below), qRgb(200, 0, 200));
    }
};

QTEST_MAIN(TestSurfaceView)
#include "tst_surfaceview.moc"
