// The retained XOR surface: exact XOR for every figure, twips, colours and
// the random source.

#include "scene/RandomSource.h"
#include "surface/DrawingSurface.h"

#include <QTest>

#include <cstring>
#include <random>

class TestSurface : public QObject
{
    Q_OBJECT

private:
    // A surface full of varied pixels, so that a wrong XOR cannot hide behind black.
    static void fillWithNoise(DrawingSurface &surface)
    {
        QImage &image = const_cast<QImage &>(surface.image());
        std::mt19937 noise(7);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = 0xff000000u | (noise() & 0xffffffu);
        }
    }

private slots:
    void drawingTwiceRestoresEveryPixel_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("radius");
        QTest::addColumn<float>("aspect");

        // 200 x 150 pixels: 3000 x 2250 twips.
        const struct { const char *where; float x, y, r; } places[] = {
            {"inside", 1500, 1100, 600},
            {"across the left edge", 40, 1100, 700},
            {"across a corner", 2990, 10, 900},
            {"wholly outside", -5000, -5000, 300},
            {"larger than the surface", 1500, 1100, 40000},
            {"huge, edge through the surface", 1500 + 1.5e6f, 1100, 1.5e6f},
            {"far away", 1e9f, -1e9f, 1e8f},
            {"tiny", 1500, 1100, 3},
        };
        for (int width : {1, 3, 5, 10}) {
            for (const auto &place : places) {
                for (const char *figure : {"hollow", "filled"}) {
                    for (float aspect : {1.0f, 0.5f, 0.0099f}) {
                        QTest::addRow("%s %s w%d aspect %g", figure, place.where, width, double(aspect))
                            << QString::fromLatin1(figure) << width << place.x << place.y << place.r << aspect;
                    }
                }
                QTest::addRow("dot %s w%d", place.where, width)
                    << QStringLiteral("dot") << width << place.x << place.y << 0.0f << 1.0f;
            }
        }
    }

    void drawingTwiceRestoresEveryPixel()
    {
        QFETCH(QString, figure);
        QFETCH(int, width);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(float, radius);
        QFETCH(float, aspect);

        DrawingSurface surface;
        surface.resize(QSize(200, 150));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(width);
        surface.setFillColour(rgb(255, 0, 0));
        surface.setFillStyle(figure == QLatin1String("filled") ? DrawingSurface::FillStyle::Solid : DrawingSurface::FillStyle::Transparent);
        fillWithNoise(surface);
        const QImage before = surface.image().copy();

        auto draw = [&] {
            if (figure == QLatin1String("dot"))
                surface.drawDot(x, y, rgb(100, 100, 100));
            else
                surface.drawEllipse(x, y, radius, rgb(0, 255, 0), aspect);
        };
        draw();
        const bool changedSomething = surface.image() != before;
        draw();
        QCOMPARE(surface.image(), before);
        // Figures that reach the surface must show once drawn.
        if (QByteArray(QTest::currentDataTag()).contains("inside"))
            QVERIFY(changedSomething);
    }

    void filledEllipseIsOneFigureWithoutDarkRing()
    {
        // Outline and fill of the same colour XORed separately would cancel
        // where they overlap and leave a black ring inside the Sun.
        DrawingSurface surface;
        surface.resize(QSize(100, 100));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setFillColour(rgb(255, 0, 0));
        surface.setFillStyle(DrawingSurface::FillStyle::Solid);
        for (int width : {3, 5, 10}) {
            surface.clear();
            surface.setPenWidth(width);
            surface.drawEllipse(750, 750, 450, rgb(255, 0, 0), 0.7f);
            const QImage &image = surface.image();
            const QRgb red = qRgb(255, 0, 0);
            QCOMPARE(image.pixel(50, 50), red);
            // Along each axis from the centre: red without a gap, then background.
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                QPoint p(50, 50);
                while (image.pixel(p) == red)
                    p += step;
                for (; image.rect().contains(p); p += step)
                    QCOMPARE(image.pixel(p), qRgb(0, 0, 0));
            }
        }
    }

    void outlineHasThePenWidth_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {1, 3, 5, 10})
            QTest::addRow("w%d", width) << width;
    }

    void outlineHasThePenWidth()
    {
        QFETCH(int, width);
        DrawingSurface surface;
        surface.resize(QSize(200, 200));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(width);
        surface.drawCircle(1500, 1500, 1200, rgb(0, 255, 0)); // radius 80 px
        // Count the green pixels on the rows and columns through the centre.
        const QImage &image = surface.image();
        auto run = [&](QPoint from, QPoint step) {
            int count = 0;
            for (QPoint p = from; image.rect().contains(p); p += step)
                count += image.pixel(p) == qRgb(0, 255, 0);
            return count;
        };
        QCOMPARE(run(QPoint(100, 100), QPoint(1, 0)), width);
        QCOMPARE(run(QPoint(100, 100), QPoint(-1, 0)), width);
        QCOMPARE(run(QPoint(100, 100), QPoint(0, 1)), width);
        QCOMPARE(run(QPoint(100, 100), QPoint(0, -1)), width);
    }

    void flatOutlineHasNoGaps()
    {
        // The flattest tilt squeezes an orbit to almost a line; it must still
        // be drawn from end to end without holes.
        DrawingSurface surface;
        surface.resize(QSize(400, 100));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(3);
        surface.drawEllipse(3000, 750, 2700, rgb(0, 255, 0), 0.0099f); // 180 px across each way
        const QImage &image = surface.image();
        for (int x = 200 - 180 + 1; x <= 200 + 180 - 1; ++x) {
            bool green = false;
            for (int y = 0; y < image.height(); ++y)
                green = green || image.pixel(x, y) == qRgb(0, 255, 0);
            QVERIFY2(green, qPrintable(QStringLiteral("column %1 has no outline").arg(x)));
        }
    }

    void dotIsCentredAndPenSized()
    {
        DrawingSurface surface;
        surface.resize(QSize(20, 20));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(3);
        surface.drawDot(10 * 15 + 7.5f, 10 * 15 + 7.5f, rgb(100, 100, 100)); // centre of pixel (10, 10)
        const QImage &image = surface.image();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inside = qAbs(x - 10) <= 1 && qAbs(y - 10) <= 1;
                QCOMPARE(image.pixel(x, y), inside ? qRgb(100, 100, 100) : qRgb(0, 0, 0));
            }
        }
    }

    void colourHasRedInTheLowestByte()
    {
        QCOMPARE(rgb(1, 2, 3), Colour(0x030201));
        DrawingSurface surface;
        surface.resize(QSize(10, 10));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.drawDot(75, 75, rgb(240, 170, 100));
        QCOMPARE(surface.image().pixel(5, 5), qRgb(240, 170, 100));
    }

    void scaleIsInTwips()
    {
        DrawingSurface surface;
        surface.resize(QSize(750, 539));
        QCOMPARE(surface.widthTwips(), 11250.0f);
        QCOMPARE(surface.heightTwips(), 8085.0f);
        surface.resize(QSize(100, 50), 1.0, 120.0);
        QCOMPARE(surface.widthTwips(), 1200.0f);
        surface.resize(QSize(100, 50), 2.0, 96.0);
        QCOMPARE(surface.image().size(), QSize(200, 100));
        QCOMPARE(surface.widthTwips(), 1500.0f);
    }

    void clearTakesTheBackgroundColour()
    {
        DrawingSurface surface;
        surface.resize(QSize(8, 8));
        surface.setBackgroundColour(rgb(10, 20, 30));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.drawDot(60, 60, rgb(255, 255, 255));
        surface.clear();
        QCOMPARE(surface.image().pixel(4, 4), qRgb(10, 20, 30));
        QCOMPARE(surface.image().pixel(0, 7), qRgb(10, 20, 30));
    }

    void emptySurfaceDrawsNothing()
    {
        DrawingSurface surface;
        surface.resize(QSize(300, 0));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        surface.setPenWidth(10);
        surface.drawCircle(100, 0, 1e6f, rgb(0, 255, 0));
        surface.drawDot(0, 0, rgb(0, 255, 0));
        surface.clear();
        QVERIFY(surface.image().isNull());
        QCOMPARE(surface.heightTwips(), 0.0f);
    }

    void reportsOnlyWhatChanged()
    {
        DrawingSurface surface;
        surface.resize(QSize(400, 300));
        surface.setPenMode(DrawingSurface::PenMode::Xor);
        int notices = 0;
        surface.setChangeListener([&] { ++notices; });
        QCOMPARE(surface.takeChangedRegion(), QRegion(0, 0, 400, 300)); // the resize cleared it

        surface.setPenWidth(10);
        surface.drawCircle(3000, 2250, 60, rgb(0, 118, 250)); // a planet at (200, 150)
        surface.drawCircle(600, 600, 60, rgb(0, 118, 250));
        QCOMPARE(notices, 1);
        const QRegion changed = surface.takeChangedRegion();
        QVERIFY(changed.contains(QPoint(200, 150 - 8)));
        QVERIFY(changed.contains(QPoint(40, 40)));
        QVERIFY(!changed.contains(QPoint(120, 100)));
        QVERIFY(changed.boundingRect().width() < 200);
        QVERIFY(surface.takeChangedRegion().isEmpty());
    }

    // After a clear the picture is drawn band by band when it is looked at.
    // Every way of looking at it must give the pixels that drawing each
    // figure at once gives (the figures' own pixels are checked above), with
    // figures that cross the bands' edges, overlap by XOR and change pen.
    void bandsGiveThePictureOfFiguresDrawnAtOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("top");    // rows shown through showRows, -1: none
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("drawAfterShowing");

        // 2000 pixels wide: 32-row bands; 37 wide: 256-row bands, the last short.
        QTest::newRow("wide, looked at whole") << QSize(2000, 600) << -1 << -1 << false;
        QTest::newRow("wide, shown whole") << QSize(2000, 600) << 0 << 599 << false;
        QTest::newRow("wide, middle rows shown") << QSize(2000, 600) << 45 << 250 << false;
        QTest::newRow("wide, top shown, then drawn on") << QSize(2000, 600) << 0 << 100 << true;
        QTest::newRow("wide, middle shown, then drawn on") << QSize(2000, 600) << 70 << 71 << true;
        QTest::newRow("narrow, shown whole") << QSize(37, 600) << 0 << 599 << false;
        QTest::newRow("narrow, bottom shown, then drawn on") << QSize(37, 600) << 300 << 599 << true;
        QTest::newRow("beyond the rows") << QSize(2000, 600) << -50 << 5000 << false;
    }

    void bandsGiveThePictureOfFiguresDrawnAtOnce()
    {
        QFETCH(QSize, size);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(bool, drawAfterShowing);

        DrawingSurface atOnce, banded;
        std::mt19937 random(11);
        const float w = float(size.width()) * 15, h = float(size.height()) * 15;
        auto drawFigures = [&](int count) {
            std::mt19937 figures = random;
            auto uniform = [&](float from, float to) {
                return std::uniform_real_distribution<float>(from, to)(figures);
            };
            for (DrawingSurface *surface : {&atOnce, &banded}) {
                figures = random;
                for (int i = 0; i < count; ++i) {
                    const int kind = int(figures() % 4);
                    surface->setPenWidth(int(1 + figures() % 10));
                    surface->setPenMode(figures() % 3 ? DrawingSurface::PenMode::Xor : DrawingSurface::PenMode::Copy);
                    surface->setFillStyle(kind == 2 ? DrawingSurface::FillStyle::Solid
                                                    : DrawingSurface::FillStyle::Transparent);
                    surface->setFillColour(Colour(figures() & 0xffffff));
                    const Colour colour = Colour(figures() & 0xffffff);
                    const float x = uniform(-0.2f * w, 1.2f * w), y = uniform(-0.2f * h, 1.2f * h);
                    if (kind == 3)
                        surface->drawDot(x, y, colour);
                    else
                        surface->drawEllipse(x, y, uniform(0, 1.5f * w), colour, uniform(0, 1.5f));
                }
            }
            random = figures;
        };
        for (DrawingSurface *surface : {&atOnce, &banded}) {
            surface->resize(size);
            surface->setBackgroundColour(rgb(60, 70, 80));
            surface->clear();
        }
        (void)atOnce.image(); // from here on every figure is drawn at once
        drawFigures(300);

        if (top >= 0) {
            QImage shown(size, QImage::Format_RGB32);
            shown.fill(Qt::magenta);
            int nextRow = std::max(top, 0);
            banded.showRows(top, bottom, [&](const QImage &band, int firstRow) {
                QCOMPARE(firstRow, nextRow); // top down, each row once
                QCOMPARE(band.width(), size.width());
                for (int row = 0; row < band.height(); ++row)
                    std::memcpy(shown.scanLine(firstRow + row), band.constScanLine(row), std::size_t(size.width()) * 4);
                nextRow = firstRow + band.height();
            });
            QCOMPARE(nextRow, std::min(bottom, size.height() - 1) + 1);
            const int from = std::max(top, 0), rows = nextRow - from;
            QCOMPARE(shown.copy(0, from, size.width(), rows), atOnce.image().copy(0, from, size.width(), rows));
        }
        if (drawAfterShowing)
            drawFigures(50);
        QCOMPARE(banded.image(), atOnce.image());
    }

    void randomSourceRepeatsAtEveryRun()
    {
        RandomSource first, second;
        bool varies = false;
        float previous = -1;
        for (int i = 0; i < 10000; ++i) {
            const float r = first.next();
            QCOMPARE(second.next(), r);
            QVERIFY(r >= 0.0f && r < 1.0f);
            varies = varies || (previous >= 0 && r != previous);
            previous = r;
        }
        QVERIFY(varies);
    }
};

QTEST_GUILESS_MAIN(TestSurface)
#include "tst_surface.moc"
