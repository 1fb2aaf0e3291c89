// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

// Sets the program's name and version (the project's version, given by the
// build); needs no application object, so the command line can be answered
// before any window system starts.
void setApplicationIdentity();

// Names the application (setApplicationIdentity() and the name shown in
// titles) and installs Qt's Chinese translations, so that the
// standard buttons of its dialogs speak the same language as the rest.
void setUpApplication(QApplication &app);
