// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;
class QCoreApplication;

// Sets the program's name and version (the project's version, given by the
// build); needs no application object, so the command line can be answered
// before any window system starts.
void setApplicationIdentity();

// Installs, owned by `app`, the program's Chinese texts for what it writes
// to the terminal (the help, the version line, the start-up messages) when
// the user's language is Simplified Chinese: a zh_CN, zh_SG or zh locale, as
// QLocale reads it from LANGUAGE, LC_ALL, LC_MESSAGES and LANG. Returns
// whether it did; otherwise the program speaks English there.
bool installProgramTranslation(QCoreApplication &app);

// Installs, owned by `app`, Qt's own Chinese texts: those of the option
// parser and the standard buttons of dialogs.
void installQtChineseTranslation(QCoreApplication &app);

// Names the application (setApplicationIdentity() and the name shown in
// titles) and installs the program's translation for the user's language
// and Qt's Chinese translations, so that the standard buttons of its
// dialogs speak the same language as the rest of the window.
void setUpApplication(QApplication &app);
