#include "view/ViewCursors.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

#include <QCursor>
#include <QPixmap>

const QCursor& PenCursor() {
    // The program's pen picture, its nib the hot spot; the arrow should the picture be missing.
    static const QCursor pen = [] {
        const QImage image = resources::CursorImage(resources::kCursorPen);
        if (image.isNull()) return QCursor(Qt::ArrowCursor);
        const QPoint hot = resources::CursorHotSpot(resources::kCursorPen);
        return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
    }();
    return pen;
}
