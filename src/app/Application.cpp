// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("kestravo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRAVO_VERSION));
}

void setUpApplication(QApplication &app)
{
    setApplicationIdentity();
    // Also the title of the question box, which passes none of its own.
    QApplication::setApplicationDisplayName(QStringLiteral("Kestravo"));
    QApplication::setDesktopFileName(QStringLiteral("kestravo"));

    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
