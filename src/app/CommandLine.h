// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for, read before any window system is needed.
// The program's own options --help and --version are answered here, and
// --projector is handed on to main(). Qt's platform options (-platform,
// -display, -style, ...) are accepted and left for QApplication, which reads
// them itself. The texts it prints come through the translators of the
// application object, which must exist.
struct CommandLine
{
    // Set when the program ends here: 0 after --help or --version, 2 after
    // an option or argument it does not know (the reason is on stderr).
    std::optional<int> exitCode;
    QString platform; // the value of -platform, if given
    QString display;  // the value of -display, if given
    QString platformPluginPath; // the value of -platformpluginpath, if given
    bool projector = false;     // --projector: everything as large as the screen allows
};

CommandLine readCommandLine(const QStringList &arguments);
