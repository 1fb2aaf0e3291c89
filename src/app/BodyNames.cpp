// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BodyNames.h"

#include "engine/Orrery.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <cmath>
#include <iterator>

namespace {
// In the order of Body.
constexpr const char *kNames[] = {"太阳", "水星", "金星", "地球", "火星", "木星", "土星", "天王星", "海王星", "冥王星"};
static_assert(std::size(kNames) == std::size_t(Body::Pluto) + 1);
} // namespace

BodyNames::BodyNames(QWidget *drawingArea, Orrery &orrery)
    : QObject(drawingArea)
    , m_drawingArea(drawingArea)
    , m_orrery(orrery)
    , m_ownDescription(drawingArea->accessibleDescription())
{
    m_rest.setParent(this);
    m_rest.setObjectName(QStringLiteral("pointerRest"));
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        if (m_pointer)
            showNameAt(*m_pointer);
    });
    connect(&m_orrery, &Orrery::bodiesMoved, this, &BodyNames::bodiesMoved);

    // Moves of the pointer without a button held, to follow it over the picture.
    drawingArea->setMouseTracking(true);
    drawingArea->installEventFilter(this);
    setNameFont();
}

QString BodyNames::name(Body body)
{
    return QString::fromUtf8(kNames[std::size_t(body)]);
}

bool BodyNames::showNameAt(QPoint position)
{
    m_pointer = position;
    m_rest.stop();
    const std::optional<Orrery::BodyUnderPoint> body = m_orrery.bodyAt(position);
    if (!body) {
        removeName();
        return false;
    }
    const QString text = name(body->body);
    describe(text);
    // The body's rectangle lets Qt hide the name by itself once the pointer
    // leaves the body, as a tooltip does; on its own time Qt would hide it
    // while it is still wanted.
    QToolTip::showText(m_drawingArea->mapToGlobal(position), text, m_drawingArea, body->reach.toAlignedRect(),
                       kNameShownMs);
    m_shownName = text;
    return true;
}

void BodyNames::hideName()
{
    m_pointer.reset();
    m_rest.stop();
    removeName();
}

bool BodyNames::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_drawingArea) {
        // A button on the picture: the pointer has left the free picture,
        // though the drawing area itself hears of no leave.
        if (event->type() == QEvent::Enter)
            pointerLeft();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        pointerMoved(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::Enter:
        pointerMoved(static_cast<QEnterEvent *>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        pointerLeft();
        break;
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        break;
    case QEvent::FontChange:
        setNameFont();
        break;
    case QEvent::ToolTip:
        // Qt's own tooltip time has come; without a body the drawing area's
        // own tooltip, if it has one.
        return showNameAt(static_cast<QHelpEvent *>(event)->pos());
    default:
        break;
    }
    return false;
}

void BodyNames::pointerMoved(QPoint position)
{
    m_pointer = position;
    // Once a name shows, it follows the pointer at once, to the next body
    // or away; before that the pointer must rest first.
    if (nameShown())
        showNameAt(position);
    else
        m_rest.start();
}

void BodyNames::pointerLeft()
{
    hideName();
}

void BodyNames::bodiesMoved()
{
    // A pointer still on its way names nothing yet.
    if (m_pointer && !m_rest.isActive())
        showNameAt(*m_pointer);
}

void BodyNames::removeName()
{
    describe(m_ownDescription);
    if (!nameShown()) {
        m_shownName.clear();
        return;
    }
    // Told to hide, a tooltip lingers for a moment; the name of a body that
    // has gone goes at once.
    QToolTip::hideText();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *tip = qobject_cast<QLabel *>(window);
        if (tip && tip->windowType() == Qt::ToolTip && tip->isVisible() && tip->text() == m_shownName)
            tip->close();
    }
    m_shownName.clear();
}

void BodyNames::describe(const QString &description)
{
    // Asked at every step of the moving planets: a screen reader hears of
    // the description only when it changes.
    if (m_drawingArea->accessibleDescription() != description)
        m_drawingArea->setAccessibleDescription(description);
}

bool BodyNames::nameShown() const
{
    return !m_shownName.isEmpty() && QToolTip::isVisible() && QToolTip::text() == m_shownName;
}

void BodyNames::setNameFont()
{
    // Tooltips shown for the drawing area itself take this style; those of
    // the buttons on it keep the ordinary one.
    const int pixels = int(std::ceil(QFontInfo(m_drawingArea->font()).pixelSize() * kNameScale));
    const QString sheet = QStringLiteral("%1 > QToolTip { font-size: %2px; }")
                              .arg(QLatin1String(m_drawingArea->metaObject()->className()))
                              .arg(pixels);
    // A style sheet that is set again would announce a font change again.
    if (m_drawingArea->styleSheet() != sheet)
        m_drawingArea->setStyleSheet(sheet);
}
