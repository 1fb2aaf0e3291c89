// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureOracle.h"
#include "ReferenceViewOf.h"

#include "scene/MotionState.h"
#include "app/MainWindow.h"
#include "scene/Bodies.h"
#include "scene/Scene.h"
#include "surface/SurfaceView.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace soak {

void PictureOracle::reset()
{
    m_beltRandom = RandomSource();
    m_verifiedValid = false;
}

QString PictureOracle::checkIdle(MainWindow &window, bool snapshotHidden, bool turnedOverOrCleared)
{
    const MotionState &animation = window.orrery().motion();
    const ViewState &view = window.orrery().view();
    DrawingSurface &surface = window.orrery().surface();

    copyPixels(surface.image(), m_picture);
    window.orrery().scene().drawSnapshot();
    const QString planets = planetsAgainstTheRules(window);
    window.orrery().scene().drawSnapshot();
    if (!samePixels(surface.image(), m_picture))
        return QStringLiteral("drawing the snapshot twice changed the picture");
    if (surface.penWidth() != 3)
        return QStringLiteral("pen width %1 after the snapshot").arg(surface.penWidth());
    if (!planets.isEmpty())
        return planets;

    // Nothing cleared, turned over or changed the view since the picture
    // last matched a fresh redraw: then it must still be that picture.
    if (!turnedOverOrCleared && m_verifiedValid && sameView(view, m_verifiedView)
        && animation.savedTime == m_verifiedSavedTime) {
        if (m_picture != m_verifiedPicture)
            return QStringLiteral("the picture changed without a clear, a click or a change of view");
        return {};
    }
    const QString wrong = compareWithFreshRedraw(window, snapshotHidden);
    m_verifiedValid = wrong.isEmpty();
    if (m_verifiedValid) {
        m_verifiedPicture.swap(m_picture);
        m_verifiedView = view;
        m_verifiedSavedTime = animation.savedTime;
    }
    return wrong;
}

QString PictureOracle::planetsAgainstTheRules(MainWindow &window)
{
    const QImage &turnedOver = window.orrery().surface().image();
    if (turnedOver.isNull())
        return {};
    ++m_checksAgainstTheRules;
    SurfaceView *area = window.drawingArea();
    m_rulePlanets.resize(area->size(), area->devicePixelRatioF(), area->logicalDpiX());
    const reference::View view = reference::viewOf(window.orrery().view());
    const double t = window.orrery().motion().savedTime;
    const QImage &expected = m_rulePlanets.draw(view, t);
    if (expected.size() != turnedOver.size())
        return QStringLiteral("the surface of the rules' planets does not match the window's");

    // The snapshot alone is what turning it over changed. Each body's
    // neighbourhood is compared every time, the whole picture now and then:
    // pixel loops are what the sanitizer build slows down most.
    const double twipsPerPixel = window.orrery().surface().twipsPerDevicePixel();
    const double penScale = area->devicePixelRatioF();
    const int width = turnedOver.width();
    auto neighbourhood = [&](const reference::Body &body) {
        const reference::Point p = reference::bodyAt(body, t, view);
        const double reach = body.radius / twipsPerPixel + body.pen * penScale / 2 + 2;
        const double x = double(p.x) / twipsPerPixel, y = double(p.y) / twipsPerPixel;
        if (!(std::fabs(x) < 1e7 && std::fabs(y) < 1e7))
            return QRect();
        return QRect(QPoint(int(std::floor(x - reach)), int(std::floor(y - reach))),
                     QPoint(int(std::ceil(x + reach)), int(std::ceil(y + reach))))
            .intersected(turnedOver.rect());
    };
    auto firstWrong = [&](const QRect &rect) -> QString {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto *now = reinterpret_cast<const std::uint32_t *>(turnedOver.constScanLine(y));
            const auto *want = reinterpret_cast<const std::uint32_t *>(expected.constScanLine(y));
            const std::uint32_t *before = m_picture.data() + std::size_t(y) * std::size_t(width);
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const std::uint32_t planets = (now[x] ^ before[x]) & 0xffffffu;
                if (planets == (want[x] & 0xffffffu))
                    continue;
                // Name the bodies whose rings reach this pixel.
                QStringList near;
                for (const reference::Body &body : reference::kBodies) {
                    if (neighbourhood(body).contains(x, y))
                        near << QLatin1String(body.name);
                }
                return QStringLiteral("the snapshot at t = %1 is not the planets of the rules: pixel (%2, %3) is "
                                      "%4, expected %5 (near %6)")
                    .arg(t, 0, 'g', 17)
                    .arg(x)
                    .arg(y)
                    .arg(planets, 6, 16, QLatin1Char('0'))
                    .arg(want[x] & 0xffffffu, 6, 16, QLatin1Char('0'))
                    .arg(near.isEmpty() ? QStringLiteral("no body") : near.join(QStringLiteral(", ")));
            }
        }
        return {};
    };
    for (const reference::Body &body : reference::kBodies) {
        const QString wrong = firstWrong(neighbourhood(body));
        if (!wrong.isEmpty())
            return wrong;
    }
    if (m_checksAgainstTheRules % 8 == 1)
        return firstWrong(turnedOver.rect());
    return {};
}

QString PictureOracle::beltAgainstItsBand(MainWindow &window, std::uint32_t background) const
{
    const QImage &picture = window.orrery().surface().image();
    const ViewState &view = window.orrery().view();
    const double twipsPerPixel = window.orrery().surface().twipsPerDevicePixel();
    const double unit = view.zoom * double(view.unitLength) / twipsPerPixel; // device pixels per orbit unit
    if (!(unit > 0) || !(view.tilt > 0))
        return {};
    const reference::View rules = reference::viewOf(view);
    const double sunX = reference::sunX(rules) / twipsPerPixel;
    const double sunY = reference::sunY(rules) / twipsPerPixel;
    // A pixel of a dot lies within this reach of the dot's centre.
    const double dotReach = reference::kStaticPen * window.drawingArea()->devicePixelRatioF() / 2 + 0.5;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (m_expectedBelt[std::size_t(y) * std::size_t(width) + std::size_t(x)] == background)
                continue;
            // The dot's centre lies in this rectangle, in orbit units with the tilt undone.
            const double u0 = (x + 0.5 - dotReach - sunX) / unit, u1 = (x + 0.5 + dotReach - sunX) / unit;
            const double v0 = (y + 0.5 - dotReach - sunY) / (unit * view.tilt);
            const double v1 = (y + 0.5 + dotReach - sunY) / (unit * view.tilt);
            const double nearU = u0 > 0 ? u0 : u1 < 0 ? -u1 : 0, nearV = v0 > 0 ? v0 : v1 < 0 ? -v1 : 0;
            const double farU = std::max(std::fabs(u0), std::fabs(u1)), farV = std::max(std::fabs(v0), std::fabs(v1));
            const double nearest = std::hypot(nearU, nearV), farthest = std::hypot(farU, farV);
            if (nearest > reference::kBeltOuter || farthest < reference::kBeltInner)
                return QStringLiteral("belt pixel (%1, %2) lies %3 to %4 orbit units from the Sun, outside %5 to %6")
                    .arg(x)
                    .arg(y)
                    .arg(nearest)
                    .arg(farthest)
                    .arg(reference::kBeltInner)
                    .arg(reference::kBeltOuter);
        }
    }
    return {};
}

bool PictureOracle::sameView(const ViewState &a, const ViewState &b)
{
    return a.zoom == b.zoom && a.tilt == b.tilt && a.centerX == b.centerX && a.centerY == b.centerY
           && a.unitLength == b.unitLength && a.panX == b.panX && a.panY == b.panY && a.pi == b.pi
           && a.plutoPhase == b.plutoPhase;
}

// Pixels without the alpha byte, row after row, in a buffer that is
// reused so that holding a picture costs no copy of the surface's image.
void PictureOracle::copyPixels(const QImage &image, std::vector<std::uint32_t> &out)
{
    out.resize(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        std::uint32_t *to = out.data() + std::size_t(y) * std::size_t(image.width());
        for (int x = 0; x < image.width(); ++x)
            to[x] = row[x] & 0xffffffu;
    }
}

void PictureOracle::xorPixels(const QImage &image, std::vector<std::uint32_t> &into)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        std::uint32_t *to = into.data() + std::size_t(y) * std::size_t(image.width());
        for (int x = 0; x < image.width(); ++x)
            to[x] ^= row[x] & 0xffffffu;
    }
}

bool PictureOracle::samePixels(const QImage &image, const std::vector<std::uint32_t> &pixels)
{
    if (pixels.size() != std::size_t(image.width()) * std::size_t(image.height()))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        const std::uint32_t *want = pixels.data() + std::size_t(y) * std::size_t(image.width());
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xffffffu) != want[x])
                return false;
        }
    }
    return true;
}

// The picture must equal a clear and a redraw with the current view state,
// as drawn on a separate surface, except for the belt, which takes fresh
// random values at every redraw. The check is exact all the same:
//
//  - Drawing the same belt onto a full redraw and onto a cleared surface
//    and XOR-ing the two leaves every figure but the belt (the background
//    cancels out too). XOR-ing that onto the window's picture leaves the
//    background plus the window's last belt, and nothing else if the
//    picture holds no residue.
//  - The window's random source is never seeded and only the belt draws
//    from it, 606 values per redraw, so its last belt is one of the belts
//    a fresh source gives in turn. They are tried from the last one found
//    onward until one matches pixel for pixel. Where a belt is not visible
//    (an empty or tiny area) an earlier belt can match, but never a later
//    one, so the search never skips the belt it looks for.
//
// The belt found must then lie in its band.
QString PictureOracle::compareWithFreshRedraw(MainWindow &window, bool snapshotHidden)
{
    DrawingSurface &live = window.orrery().surface();
    const QImage &picture = live.image();
    if (picture.isNull())
        return {}; // an empty drawing area: nothing to draw, nothing drawn

    SurfaceView *area = window.drawingArea();
    m_reference.resize(area->size(), area->devicePixelRatioF(), area->logicalDpiX());
    if (m_reference.image().size() != picture.size()
        || m_reference.twipsPerDevicePixel() != live.twipsPerDevicePixel())
        return QStringLiteral("the reference surface does not match the window's");
    m_reference.setBackgroundColour(live.backgroundColour());
    m_reference.setPenMode(DrawingSurface::PenMode::Xor);

    Scene scene(m_reference);
    scene.view() = window.orrery().view();
    scene.motion().animating = false;
    scene.motion().savedTime = window.orrery().motion().savedTime;
    scene.motion().simTime = scene.motion().savedTime;
    scene.randomSource() = m_beltRandom;
    m_reference.clear();
    scene.drawScene();
    if (snapshotHidden)
        scene.drawSnapshot();
    copyPixels(m_reference.image(), m_expectedBelt);

    scene.randomSource() = m_beltRandom;
    m_reference.clear();
    m_reference.setPenWidth(3);
    scene.drawBelt();
    xorPixels(m_reference.image(), m_expectedBelt);
    xorPixels(picture, m_expectedBelt);

    const std::uint32_t background = toPixel(live.backgroundColour()) & 0xffffffu;
    Scene beltScene(m_reference);
    beltScene.view() = scene.view();
    beltScene.randomSource() = m_beltRandom;
    constexpr int kMaxBeltsBehind = 20000;
    for (int i = 0; i < kMaxBeltsBehind; ++i) {
        const RandomSource atThisBelt = beltScene.randomSource();
        m_reference.clear();
        m_reference.setPenWidth(3);
        beltScene.drawBelt();
        if (samePixels(m_reference.image(), m_expectedBelt)) {
            // The next check may find this same belt, if nothing redraws.
            m_beltRandom = atThisBelt;
            return beltAgainstItsBand(window, background);
        }
    }

    // Describe the difference: pixels that no belt explains.
    const std::uint32_t grey = toPixel(kBeltColour) & 0xffffffu;
    int foreign = 0;
    QRect where;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t v = m_expectedBelt[std::size_t(y) * std::size_t(picture.width()) + std::size_t(x)];
            if (v != background && v != (background ^ grey)) {
                ++foreign;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    return QStringLiteral("the %1x%2 picture is not a fresh redraw: %3 pixels differ by more than a belt, within "
                          "(%4,%5 %6x%7); snapshot %8")
        .arg(picture.width())
        .arg(picture.height())
        .arg(foreign)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height())
        .arg(snapshotHidden ? "hidden" : "shown");
}

} // namespace soak
