// The bitmap as a QImage without a copy, for the window and its tests.
#pragma once

#include <QImage>

#include "platform/bitmap.h"

namespace grafwalk {

// The bitmap's own pixels seen as a QImage, without a copy: it shows every
// later change to the bitmap and must not outlive it.
QImage BitmapImage(const TBitmap& bitmap);

}  // namespace grafwalk
