/*
 * Declares the conversion of the platform's bitmap into a Qt image.
 */
#pragma once

#include <QImage>

#include "platform/bitmap.h"

namespace grafwalk {

QImage ToQImage(const TBitmap& bitmap);

}  // namespace grafwalk
