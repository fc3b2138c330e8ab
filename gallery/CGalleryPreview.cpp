/*
 * A popup widget that keeps a picture path and its image, set by SetPicture and placed by
 * CentreAt. It passes mouse events through and shows without taking activation.
 */
#include "gallery/CGalleryPreview.h"

#include "gallery/Thumbnail.h"
#include "platform/DialogUnits.h"

#include <QPainter>

CGalleryPreview::CGalleryPreview(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const DialogUnits units(parent ? parent->font() : font());
    setFixedSize(units.X(66), units.Y(46));
}

void CGalleryPreview::SetPicture(const QString& path, const QImage& thumbnail) {
    path_ = path;
    if (!thumbnail.isNull()) {
        thumbnail_ = thumbnail;
    } else {
        // A failed render leaves a null image, which paintEvent skips, so the popup stays blank.
        const Result<QImage> drawn = gallery::RenderThumbnail(path);
        thumbnail_ = drawn ? *drawn : QImage();
    }
    update();
}

void CGalleryPreview::CentreAt(QPoint global) {
    // For example, a 101 x 71 popup centred at (500, 300) moves to (450, 265).
    move(global.x() - width() / 2, global.y() - height() / 2);
}

void CGalleryPreview::paintEvent(QPaintEvent*) {
    if (thumbnail_.isNull()) return;
    QPainter p(this);
    p.drawImage(rect(), thumbnail_);
}
