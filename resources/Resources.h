#pragma once
// The program's built-in pictures, icons and cursors, by id (resources/ResourceIds.h).
// They are drawn by the resource generator at build time and embedded with the Qt resource
// system; any program that links vm_resources can read them, through these functions or
// directly under the paths ":/ZLIBIMAGE/<id>", ":/bitmaps/<id>.bmp", ":/icons/<id>.png",
// ":/cursors/<id>.png" and ":/appicon/<size>.png".
#include "resources/ResourceIds.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace resources {

// The compressed bitmap resource id as stored: a 4-byte little-endian size followed by a
// zlib stream that inflates to a complete Windows bitmap file. Empty for an unknown id.
QByteArray ZlibImage(int id);

// The bitmap resource id (24-bit, magenta where it is transparent). Null for an unknown id;
// compressed resources are read with ZlibImage.
QImage Bitmap(int id);

// The icon resource id, with alpha. Null for an unknown id.
QImage Icon(int id);

// The application icon made for a size of pixels x pixels (one of kAppIconSizes). Null for
// any other size.
QImage AppIcon(int pixels);

// The cursor resource id, with alpha, and its hot spot. A null image and (0, 0) for an
// unknown id.
QImage CursorImage(int id);
QPoint CursorHotSpot(int id);

} // namespace resources
