// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlatformCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace {

// The interface every platform plugin of Qt 6 declares.
const QLatin1String kPlatformInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");

void addKeys(const QJsonObject &metaData, QStringList *names)
{
    if (!metaData.value(QLatin1String("IID")).toString().startsWith(kPlatformInterface))
        return;
    const QJsonArray keys = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue &key : keys)
        names->append(key.toString().toLower());
}

} // namespace

QStringList installedPlatforms(const QString &pluginPath)
{
    // Where Qt looks: the platforms folder of every library path, and the
    // folder that -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH names.
    QStringList folders;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders.append(path + QLatin1String("/platforms"));
    folders.append(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
    folders.append(pluginPath);

    QStringList names;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            if (QLibrary::isLibrary(file.fileName()))
                // Read from the file without loading it.
                addKeys(QPluginLoader(file.absoluteFilePath()).metaData(), &names);
        }
    }
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        addKeys(plugin.metaData(), &names);
    names.sort();
    names.removeDuplicates();
    return names;
}

PlatformStatus checkPlatform(const QString &platform, const QString &pluginPath, QString *detail)
{
    detail->clear();
    const QString chosen = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
    if (chosen.trimmed().isEmpty() || chosen.contains(QLatin1Char(';')))
        return PlatformStatus::Usable;
    // "wayland:option=value" carries plugin options.
    const QString name = chosen.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    if (!installedPlatforms(pluginPath).contains(name)) {
        *detail = name;
        return PlatformStatus::Unknown;
    }
    if (name.startsWith(QLatin1String("wayland")))
        return checkWaylandCompositor(detail);
    return PlatformStatus::Usable;
}
