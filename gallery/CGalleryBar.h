#pragma once
// The gallery bar on the right of the main window: the category list, the thumbnails of the
// pictures the category shows (drawn by the gallery's worker thread, each shown as soon as
// it is done), two link buttons ("Download More Clipart!", "Add your own images"), and the
// ways a picture reaches the label: double-click, drag with a preview popup onto the view,
// and the context menu. The headless state and rules live in Gallery; the bar shows them and
// turns the user's actions into calls and signals the main window routes on.
#include "gallery/Gallery.h"
#include "platform/CommandIds.h"

#include <QIcon>
#include <QPoint>
#include <QWidget>

#include <functional>

class CGalleryPreview;
class CSkinButton;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;

class CGalleryBar : public QWidget {
    Q_OBJECT

public:
    // The address "Download More Clipart!" opens.
    static const QString kClipartPage;

    // settingsPath and clipartRoot as for Gallery; renderer: how thumbnails are drawn (the
    // gallery's own by default). Call LoadFolders and Refresh to fill the bar.
    CGalleryBar(const QString& settingsPath, const QString& clipartRoot, QWidget* parent = nullptr,
                ThumbnailWorker::Renderer renderer = nullptr);
    ~CGalleryBar() override;

    Gallery& Model() { return gallery_; }
    const Gallery& Model() const { return gallery_; }

    void LoadFolders() { gallery_.LoadFolders(); }
    // Fills the category list and lists the chosen category's pictures anew.
    void Refresh();

    // Runs the "Gallery Folders" dialog modally; OK saves and shows the new folder list.
    void RunFoldersDialog();

    // The page a picture from the gallery would go on.
    enum class TargetPage { None, Other, CaseWrap };
    // Asks which page is shown: the context menu offers adding only while there is one, and
    // its "Fit Front", "Fit Back" and "Fit Spine" only on a DVD case wrap.
    void SetTargetPageQuery(std::function<TargetPage()> targetPage);

    // The context menu's entries enabled for the current state (shown by the caller).
    QMenu* PrepareGalleryMenu();

    // The picture of a drag that a view accepts: the drag ends and the preview hides.
    std::optional<QString> TakeDrop();

    // --- the drag, driven by the picture list's mouse events (public for tests) ------------
    void BeginDrag(int index);
    void DragMoved(QPoint global);
    // The button went up at a screen point: the view there is offered the drop
    // (dropRequested); a drag no view took ends there.
    void DragReleased(QPoint global);

    QComboBox* CategoryCombo() const { return categoryCombo_; }
    QListWidget* PictureList() const { return imageListView_; }
    CGalleryPreview* Preview() const { return preview_; }
    CSkinButton* DownloadButton() const { return downloadButton_; }
    CSkinButton* AddOwnButton() const { return addOwnButton_; }

signals:
    // Double-click: add this stored picture path to the active view at its default place.
    void addPictureRequested(const QString& storedPath);
    // A drag ended at a screen point: the active view there should take the drop (TakeDrop).
    void dropRequested(QPoint global);
    // A context menu command, for the program's command routing.
    void commandRequested(cmd::CommandId id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void FillCategoryCombo();
    void RebuildPictureList();
    void OnThumbnail(int index);
    void OnCategoryChosen(int comboIndex);
    void OnDoubleClicked(QListWidgetItem* item);
    void OnDragChanged(bool dragging);
    void Layout();

    Gallery gallery_;
    QIcon emptySlot_; // what a picture shows until its thumbnail is drawn
    std::function<TargetPage()> targetPage_;
    QLabel* title_ = nullptr;
    QLabel* chooseLabel_ = nullptr;
    QLabel* imagesLabel_ = nullptr;
    CSkinButton* downloadButton_ = nullptr;
    CSkinButton* addOwnButton_ = nullptr;
    QComboBox* categoryCombo_ = nullptr;
    QListWidget* imageListView_ = nullptr;
    CGalleryPreview* preview_ = nullptr;
    QMenu* galleryMenu_ = nullptr;
};
