// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BodyNames.h"

#include "engine/Orrery.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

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
    drawingArea->installEventFilter(this);
}

QString BodyNames::name(Body body)
{
    return QString::fromUtf8(kNames[std::size_t(body)]);
}

bool BodyNames::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_drawingArea)
        return false;
    if (event->type() == QEvent::Leave)
        m_drawingArea->setAccessibleDescription(m_ownDescription);
    if (event->type() != QEvent::ToolTip)
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const std::optional<Body> body = m_orrery.bodyAt(help->pos());
    if (!body) {
        m_drawingArea->setAccessibleDescription(m_ownDescription);
        QToolTip::hideText();
        // The drawing area's own tooltip, if it has one.
        return false;
    }
    const QString text = name(*body);
    m_drawingArea->setAccessibleDescription(text);
    QToolTip::showText(help->globalPos(), text, m_drawingArea);
    return true;
}
