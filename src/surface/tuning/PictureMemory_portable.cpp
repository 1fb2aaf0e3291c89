#include "PictureMemory.h"

namespace tuning {

QImage allocatePicture(QSize size)
{
    return QImage(size, QImage::Format_RGB32);
}

} // namespace tuning
