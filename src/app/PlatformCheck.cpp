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

// Appends the keys of one plugin's metadata, lower-cased, to `names`, but only when its IID begins
// with the platform interface; any other kind of plugin lying in the same folders adds nothing.
void addKeys(const QJsonObject &metaData, QStringList *names)
{
    if (!metaData.value(QLatin1String("IID")).toString().startsWith(kPlatformInterface))
        return;
    // The keys sit under "MetaData" in the plugin's JSON; metadata without them gives an empty
    // array and so adds no name.
    const QJsonArray keys = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue &key : keys)
        names->append(key.toString().toLower());
}

// One plugin by its name: installed, and for Wayland, a compositor to talk to.
PlatformStatus checkPlugin(const QString &name, const QStringList &installed, QString *detail)
{
    // `detail` gets the name that was looked for, so that the message can say which plugin is
    // missing.
    if (!installed.contains(name)) {
        *detail = name;
        return PlatformStatus::Unknown;
    }
    // Every name beginning with "wayland" needs, besides the plugin, a compositor that answers;
    // that check fills `detail` with the socket it tried.
    if (name.startsWith(QLatin1String("wayland")))
        return checkWaylandCompositor(detail);
    return PlatformStatus::Usable;
}

} // namespace

QStringList installedPlatforms(const QString &pluginPath)
{
    // Where Qt looks: the platforms folder of every library path, and the
    // folder that -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH names.
    QStringList folders;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders.append(path + QLatin1String("/platforms"));
    // An unset variable, like an empty `pluginPath`, gives an empty folder, which the loop below
    // skips.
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
    // Plugins linked into the program count as installed too, though no folder holds them.
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        addKeys(plugin.metaData(), &names);
    // Sorted for the order the header promises; a plugin found in two folders is then listed once.
    names.sort();
    names.removeDuplicates();
    return names;
}

QString chosenPlatform(const QString &platform)
{
    return platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
}

QStringList platformNames(const QString &platform)
{
    // As QGuiApplication reads it: " xcb" is no plugin's name, and Qt says so.
    QStringList names;
    // For example, "wayland:opt=1;;XCB" gives the entries "wayland:opt=1" and "XCB", and so the
    // names "wayland" and "xcb".
    for (const QString &entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList nameAndOptions = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // An entry made only of colons splits into nothing and adds no name.
        if (!nameAndOptions.isEmpty())
            names.append(nameAndOptions.first().toLower());
    }
    return names;
}

PlatformStatus checkPlatform(const QString &platform, const QString &pluginPath, QString *detail)
{
    detail->clear();
    const QString chosen = chosenPlatform(platform);
    // Without a name Qt picks its own default, so there is nothing to judge.
    if (chosen.isEmpty())
        return PlatformStatus::Usable;
    const QStringList names = platformNames(chosen);
    // A list passes here; checkPlatformList() judges its entries one by one.
    if (names.size() > 1)
        return PlatformStatus::Usable;
    if (names.isEmpty()) {
        // ";" or ":" names no plugin at all.
        *detail = chosen;
        return PlatformStatus::Unknown;
    }
    return checkPlugin(names.first(), installedPlatforms(pluginPath), detail);
}

QList<PlatformTrial> checkPlatformList(const QString &platform, const QString &pluginPath, const QString &display)
{
    const QStringList names = platformNames(chosenPlatform(platform));
    if (names.size() < 2)
        return {};
    const QStringList installed = installedPlatforms(pluginPath);
    QList<PlatformTrial> trials;
    for (const QString &name : names) {
        PlatformTrial trial;
        trial.name = name;
        trial.platform = checkPlugin(name, installed, &trial.detail);
        // An unknown or unreachable plugin skips the display check, so `display` keeps its default
        // and mayStart() fails on `platform` alone.
        if (trial.platform == PlatformStatus::Usable)
            trial.display = checkDisplay(name, display, &trial.detail);
        trials.append(trial);
    }
    return trials;
}
