#pragma once
// The clipart gallery without its widgets: the folder list and where it is kept, the chosen
// category, the listed pictures with their thumbnails (drawn by the thumbnail worker), the
// picture last selected and a drag in progress. The gallery bar shows this state and turns
// the user's actions into calls; every change is announced by a signal.
#include "gallery/GalleryFolders.h"
#include "gallery/GalleryListing.h"
#include "gallery/ThumbnailWorker.h"
#include "platform/Result.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class Gallery : public QObject {
    Q_OBJECT

public:
    // The entries of the category list: "View All Images", "View My Images Only", then one
    // per folder of the folder list, each with the mode it chooses.
    struct Category {
        QString name;
        gallery::ViewMode mode;
    };

    // settingsPath: the settings file ("label.ini" of the user's configuration folder);
    // clipartRoot: the shipped clipart folder. The worker thread starts here, idle.
    Gallery(QString settingsPath, QString clipartRoot, ThumbnailWorker::Renderer renderer = nullptr,
            QObject* parent = nullptr);
    ~Gallery() override;

    // The settings file and clipart folder of this user and installation.
    static QString DefaultSettingsPath();
    static QString DefaultClipartRoot();

    const QString& SettingsPath() const { return settingsPath_; }
    const QString& ClipartRoot() const { return clipartRoot_; }

    // --- folders ------------------------------------------------------------------------
    // Reads the folder list from the settings file and the clipart folder (no Refresh).
    void LoadFolders();
    const gallery::GalleryFolders& Folders() const { return folders_; }
    // Saves folders to the settings file and, once they are saved, shows them (Refresh). On
    // failure nothing changes: the gallery keeps the list the file still holds, and the
    // failure says why.
    Result<> ApplyFolders(const gallery::GalleryFolders& folders);

    // --- categories and pictures ------------------------------------------------------------
    std::vector<Category> Categories() const;
    gallery::ViewMode GetViewMode() const { return viewMode_; }
    // Chooses a category and lists its pictures (Refresh).
    void SetViewMode(gallery::ViewMode mode);
    // Lists the pictures anew; every thumbnail is drawn again from the first picture on.
    void Refresh();

    // The listed pictures as stored paths (stored folder, "/", file name).
    const std::vector<QString>& ImagePaths() const { return imagePaths_; }
    int PictureCount() const { return static_cast<int>(imagePaths_.size()); }
    // The thumbnail of picture index; null until the worker has drawn it (and for ever for
    // a picture that does not decode).
    QImage Thumbnail(int index) const;
    // The file name a picture is shown with.
    QString PictureName(int index) const;

    // --- selection and drag ---------------------------------------------------------------
    // The picture the list reports as chosen (the context menu's commands add it); an
    // invalid index: none is.
    void SetSelected(int index);
    // Stored path of the chosen picture (marker kept); empty when none.
    const QString& SelectedPath() const { return selectedPath_; }

    // Starts dragging picture index (nothing for an invalid index).
    void BeginDrag(int index);
    bool Dragging() const { return dragging_; }
    // The dragged picture's file (marker removed); empty when not dragging.
    const QString& DragPath() const { return dragPath_; }
    // Ends the drag and hands over its picture as a stored path (marker kept), which the view
    // reaches through PicturePath like every other gallery path: the file path itself would
    // lose a "-USER" that really ends its folder's name. Nothing when no drag is in progress.
    std::optional<QString> TakeDrag();
    // Ends a drag without a drop.
    void CancelDrag();

    ThumbnailWorker& Worker() { return worker_; }

signals:
    void foldersChanged();
    void viewModeChanged();
    // The picture list was rebuilt: every picture and thumbnail may have changed.
    void picturesReset();
    void thumbnailChanged(int index);
    void allThumbnailsDrawn();
    void dragChanged(bool dragging);

private:
    void OnThumbnail(int index, const QImage& thumbnail);
    // The mode that shows the same folder in the new list, or All.
    gallery::ViewMode CarriedViewMode(const gallery::GalleryFolders& next) const;

    QString settingsPath_;
    QString clipartRoot_;
    gallery::GalleryFolders folders_;
    gallery::ViewMode viewMode_;
    std::vector<QString> imagePaths_;
    std::vector<QImage> thumbnails_;
    QString selectedPath_;
    bool dragging_ = false;
    QString dragPath_;
    QString dragStoredPath_;
    ThumbnailWorker worker_;
};
