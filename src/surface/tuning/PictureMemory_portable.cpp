// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureMemory.h"

namespace tuning {

QImage allocatePicture(QSize size)
{
    return QImage(size, QImage::Format_RGB32);
}

} // namespace tuning
