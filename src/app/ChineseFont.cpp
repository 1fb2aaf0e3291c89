// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChineseFont.h"

#include <QFontDatabase>
#include <QStringList>

bool chineseCaptionFontInstalled()
{
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}
