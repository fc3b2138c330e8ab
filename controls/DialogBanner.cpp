/*
 * Loads a compressed bitmap resource into a DibPicture and paints it under a window by filtering
 * that window's paint events. Load inflates the resource through ZlibResource, then TakeBitmap
 * checks the file and hands the packed bitmap to the picture. Attach registers the filter, and
 * Install runs Load and then Attach. The window is held through a QPointer, so once that window is
 * destroyed the banner can attach to another.
 */
#include "controls/DialogBanner.h"

#include "imaging/ZlibResource.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

// The packed bitmap of an inflated bitmap file: everything after its file header.
Result<> TakeBitmap(const ZlibResource& loader, DibPicture& picture) {
    const std::uint8_t* file = loader.Buffer();
    const std::uint32_t size = loader.Size();
    // Both headers (14 + 40 = 54 bytes) and the 'BM' signature must be present before any byte
    // past the file header is read.
    if (size < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M') {
        return Failure(QStringLiteral("The picture resource is not a bitmap."),
                       Failure::Kind::Damaged);
    }
    return picture.SetDib(file + kFileHeaderBytes, size - kFileHeaderBytes);
}

} // namespace

DialogBanner::DialogBanner(QObject* parent) : QObject(parent) {}

DialogBanner::~DialogBanner() {
    // Removing the filter and asking for a repaint makes the window redraw without the picture.
    if (window_) {
        window_->removeEventFilter(this);
        window_->update();
    }
}

Result<> DialogBanner::Load(int resourceId) {
    ZlibResource loader;
    if (Result<> loaded = loader.LoadImageResource(resourceId); !loaded) return loaded;
    return TakeBitmap(loader, picture_);
}

Result<> DialogBanner::Load(const QByteArray& resourceBytes) {
    ZlibResource loader;
    if (Result<> loaded = loader.LoadImageResource(resourceBytes); !loaded) return loaded;
    return TakeBitmap(loader, picture_);
}

Result<> DialogBanner::Attach(QWidget* window) {
    if (window_) return Failure(QStringLiteral("The picture is already shown in a window."));
    if (!window) return Failure(QStringLiteral("There is no window to show the picture in."));
    window_ = window;
    window->installEventFilter(this);
    window->update();
    return {};
}

Result<> DialogBanner::Install(QWidget* window, int resourceId) {
    if (Result<> loaded = Load(resourceId); !loaded) return loaded;
    return Attach(window);
}

Result<> DialogBanner::Install(QWidget* window, const QByteArray& resourceBytes) {
    if (Result<> loaded = Load(resourceBytes); !loaded) return loaded;
    return Attach(window);
}

// Paints before the window's own paint event, so the window's painting and its children
// land on top of the picture.
bool DialogBanner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == window_) {
        QPainter painter(window_);
        picture_.Paint(painter);
    }
    // The event is never consumed, so the window still paints itself after the picture.
    return QObject::eventFilter(watched, event);
}
