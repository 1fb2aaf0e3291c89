// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether an installed font can show the Chinese captions; without one they
// would show as empty boxes. Needs the application object.
bool chineseCaptionFontInstalled();
