/*
 * Gallery keeps the folder list, the chosen ViewMode, the listed stored paths, and a thumbnail
 * vector of the same length filled by the ThumbnailWorker. Refresh rebuilds the listing and
 * restarts the worker. Each thumbnailReady reaches OnThumbnail, which stores the image at its
 * index and emits thumbnailChanged. ApplyFolders saves first, then carries the chosen folder into
 * the new list and refreshes. A drag holds the stored and the resolved path until TakeDrag or
 * CancelDrag clears both.
 */
#include "gallery/Gallery.h"

#include "gallery/GalleryMarker.h"
#include "gallery/Thumbnail.h"
#include "platform/AppPaths.h"

#include <utility>

using gallery::ViewMode;

Gallery::Gallery(QString settingsPath, QString clipartRoot, ThumbnailWorker::Renderer renderer,
                 QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath)), clipartRoot_(std::move(clipartRoot)),
      worker_(renderer ? std::move(renderer)
                       : ThumbnailWorker::Renderer(gallery::RenderThumbnail)) {
    connect(&worker_, &ThumbnailWorker::thumbnailReady, this, &Gallery::OnThumbnail);
    connect(&worker_, &ThumbnailWorker::allDrawn, this, &Gallery::allThumbnailsDrawn);
}

Gallery::~Gallery() {
    worker_.Stop();
}

QString Gallery::DefaultSettingsPath() {
    return apppaths::UserConfigDir() + u'/' + gallery::kSettingsFile;
}

QString Gallery::DefaultClipartRoot() {
    return apppaths::ShippedFile(QStringLiteral("Clipart"));
}

void Gallery::LoadFolders() {
    folders_ = gallery::GalleryFolders::LoadFolders(settingsPath_, clipartRoot_);
    emit foldersChanged();
}

Result<> Gallery::ApplyFolders(const gallery::GalleryFolders& folders) {
    // Saving comes first, and a failure returns before any member changes, so the folders, mode
    // and listing stay as they were.
    if (Result<> saved = folders.SaveFolders(settingsPath_, clipartRoot_); !saved) return saved;
    // This must run before folders_ is replaced, because CarriedViewMode looks up the chosen
    // folder in the old list.
    viewMode_ = CarriedViewMode(folders);
    folders_ = folders;
    emit foldersChanged();
    emit viewModeChanged();
    Refresh();
    return {};
}

ViewMode Gallery::CarriedViewMode(const gallery::GalleryFolders& next) const {
    // Trace: the old list [A, B, C] with Folder(1) (B) and the new list [A, X, B, C] give
    // OfFolder(2). If B is gone, or the index is past the old list, the result is All.
    if (viewMode_.GetKind() != ViewMode::Kind::Folder) return viewMode_;
    const auto& before = folders_.Folders();
    const auto index = static_cast<std::size_t>(viewMode_.FolderIndex());
    if (index >= before.size()) return ViewMode::All();
    const auto& after = next.Folders();
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] == before[index]) return ViewMode::OfFolder(static_cast<int>(i));
    return ViewMode::All();
}

std::vector<Gallery::Category> Gallery::Categories() const {
    // The two fixed entries come first, so folder k is entry k + 2, the same offset ViewMode::Code
    // uses.
    std::vector<Category> list{{QStringLiteral("View All Images"), ViewMode::All()},
                               {QStringLiteral("View My Images Only"), ViewMode::UserFolders()}};
    const auto& folders = folders_.Folders();
    for (std::size_t k = 0; k < folders.size(); ++k)
        list.push_back({gallery::DisplayName(folders[k]), ViewMode::OfFolder(static_cast<int>(k))});
    return list;
}

void Gallery::SetViewMode(ViewMode mode) {
    // Refresh runs even when the mode is unchanged, so choosing the same category again lists its
    // pictures anew.
    if (!(mode == viewMode_)) {
        viewMode_ = mode;
        emit viewModeChanged();
    }
    Refresh();
}

void Gallery::Refresh() {
    imagePaths_ = gallery::ListPictures(folders_.Folders(), viewMode_);
    // thumbnails_ is kept the same length as imagePaths_, which the index checks in Thumbnail and
    // OnThumbnail rely on.
    thumbnails_.assign(imagePaths_.size(), QImage());
    selectedPath_.clear(); // the list shows no selection now
    worker_.Restart(imagePaths_);
    emit picturesReset();
}

QImage Gallery::Thumbnail(int index) const {
    if (index < 0 || index >= PictureCount()) return {};
    return thumbnails_[static_cast<std::size_t>(index)];
}

QString Gallery::PictureName(int index) const {
    if (index < 0 || index >= PictureCount()) return {};
    const QString& path = imagePaths_[static_cast<std::size_t>(index)];
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void Gallery::OnThumbnail(int index, const QImage& thumbnail) {
    // An index outside the current list is ignored.
    if (index < 0 || index >= PictureCount()) return;
    thumbnails_[static_cast<std::size_t>(index)] = thumbnail;
    emit thumbnailChanged(index);
}

void Gallery::SetSelected(int index) {
    if (index < 0 || index >= PictureCount()) {
        selectedPath_.clear();
        return;
    }
    selectedPath_ = imagePaths_[static_cast<std::size_t>(index)];
}

void Gallery::BeginDrag(int index) {
    if (index < 0 || index >= PictureCount()) return;
    dragStoredPath_ = imagePaths_[static_cast<std::size_t>(index)];
    // DragPath() exposes this marker-free file path. TakeDrag hands over the stored path with the
    // marker instead.
    dragPath_ = gallery::PicturePath(dragStoredPath_);
    dragging_ = true;
    emit dragChanged(true);
}

std::optional<QString> Gallery::TakeDrag() {
    if (!dragging_) return std::nullopt;
    const QString path = dragStoredPath_;
    // CancelDrag also emits dragChanged(false), so a taken drop ends the drag exactly as a cancel
    // does.
    CancelDrag();
    return path;
}

void Gallery::CancelDrag() {
    if (!dragging_) return;
    dragging_ = false;
    dragPath_.clear();
    dragStoredPath_.clear();
    emit dragChanged(false);
}
