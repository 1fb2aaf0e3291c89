// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool installTranslation(QCoreApplication &app, const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

} // namespace

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("kestravo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRAVO_VERSION));
}

bool installProgramTranslation(QCoreApplication &app)
{
    // The build embeds kestravo_zh_Hans.qm. QTranslator tries each of the
    // user's languages from the most to the least specific name, so zh_CN
    // (zh_Hans_CN), zh_SG (zh_Hans_SG) and zh find it, zh_TW (zh_Hant_TW)
    // and every other language do not.
    return installTranslation(app, QLocale(), QStringLiteral("kestravo"), QStringLiteral(":/i18n"));
}

void installQtChineseTranslation(QCoreApplication &app)
{
    // Named in full: Qt has no qtbase_zh_SG.qm and the file name alone would
    // not find the mainland one for Singapore.
    installTranslation(app, QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void setUpApplication(QApplication &app)
{
    setApplicationIdentity();
    // Also the title of the question box, which passes none of its own.
    QApplication::setApplicationDisplayName(QStringLiteral("Kestravo"));
    QApplication::setDesktopFileName(QStringLiteral("kestravo"));

    installProgramTranslation(app);
    installQtChineseTranslation(app);
}
