/*
 * Clipart side bar: a title, two link buttons, a category combo and an icon list of pictures over
 * a Gallery model that holds folders, view mode, pictures, thumbnails, selection and drag state.
 * Gallery's signals drive the widgets: a folder or view-mode change refills the combo, a reset
 * rebuilds the list, and each finished thumbnail replaces one icon; the user's choices go back
 * through SetViewMode and SetSelected. A drag starts in the list's own subclass, moves a floating
 * preview and on release emits dropRequested; TakeDrop hands over Gallery::TakeDrag's result, and
 * the release then cancels the drag. The context menu's entries carry command ids and are enabled
 * from the target page each time it opens.
 */
#include "gallery/CGalleryBar.h"

#include "controls/CSkinButton.h"
#include "gallery/CGalleryFoldersDialog.h"
#include "gallery/CGalleryPreview.h"
#include "gallery/Thumbnail.h"
#include "platform/DialogUnits.h"
#include "resources/ResourceIds.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

const QString CGalleryBar::kClipartPage = QStringLiteral("https://www.vellumark.org/clipart/");

namespace {

// The picture list: icon view, one selection, and a drag that is the gallery's own (the
// mouse stays captured by the list until the button goes up, wherever the mouse is).
class GalleryListView : public QListWidget {
public:
    GalleryListView(CGalleryBar* bar, QWidget* parent) : QListWidget(parent), bar_(bar) {}

protected:
    void startDrag(Qt::DropActions) override {
        if (!leftHeld_) return; // only the left button's release ends a drag
        if (const QModelIndex index = currentIndex(); index.isValid()) bar_->BeginDrag(index.row());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // While a gallery drag runs, a move only moves the preview; the list's own handler is
        // skipped.
        if (bar_->Model().Dragging()) {
            bar_->DragMoved(event->globalPosition().toPoint());
            return;
        }
        // Recorded before the base handler, which is where startDrag is called once the drag
        // distance is passed, so startDrag sees the buttons of this very move.
        leftHeld_ = event->buttons().testFlag(Qt::LeftButton);
        QListWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only the left button ends a gallery drag; other releases, and releases outside a drag,
        // go to the list as usual.
        if (event->button() == Qt::LeftButton && bar_->Model().Dragging()) {
            bar_->DragReleased(event->globalPosition().toPoint());
            event->accept();
            return;
        }
        QListWidget::mouseReleaseEvent(event);
    }

private:
    CGalleryBar* bar_;
    bool leftHeld_ = false; // during the move that may start a drag
};

// What a picture's slot shows until its thumbnail is drawn: the thumbnail's white ground
// and grey outline, empty.
QIcon EmptySlot() {
    QImage slot(gallery::kThumbnailWidth, gallery::kThumbnailHeight, QImage::Format_RGB32);
    slot.fill(Qt::white);
    QPainter p(&slot);
    p.setPen(QColor(192, 192, 192));
    // The outline lies on the last column and row, hence width - 1 and height - 1: a one-pixel
    // pen's drawRect covers width + 1 pixels.
    p.drawRect(0, 0, slot.width() - 1, slot.height() - 1);
    p.end();
    return QIcon(QPixmap::fromImage(slot));
}

QFont StaticFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.5);
    return font;
}

QFont LinkFont(bool bold) {
    QFont font(QStringLiteral("Arial"));
    // A pixel size rather than points, so the link text is 14 pixels whatever the screen's
    // resolution.
    font.setPixelSize(14);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(true);
    return font;
}

void MakeLink(CSkinButton* button, bool bold) {
    button->setFont(LinkFont(bold));
    (void)button->SetColor(CSkinButton::ColorSlot::IdleText, QColor(50, 51, 254), false);
    (void)button->SetColor(CSkinButton::ColorSlot::HoverText, QColor(0, 51, 254), false);
    button->SetDrawBorder(false, false);
    button->SetFlat(true, false);
    button->setEnabled(true);
    (void)button->SetButtonCursor(resources::kCursorHand); // without it the arrow stays: harmless
}

} // namespace

// The gallery is built first, and emptySlot_ is drawn once and shared by every picture still
// waiting for its thumbnail; the connections come after BuildControls because their slots use the
// widgets.
CGalleryBar::CGalleryBar(const QString& settingsPath, const QString& clipartRoot, QWidget* parent,
                         ThumbnailWorker::Renderer renderer)
    : QWidget(parent), gallery_(settingsPath, clipartRoot, std::move(renderer)),
      emptySlot_(EmptySlot()) {
    setObjectName(QStringLiteral("GalleryBar"));
    BuildControls();
    connect(&gallery_, &Gallery::foldersChanged, this, &CGalleryBar::FillCategoryCombo);
    // A view-mode change refills the combo too, so its current row follows the mode.
    connect(&gallery_, &Gallery::viewModeChanged, this, &CGalleryBar::FillCategoryCombo);
    connect(&gallery_, &Gallery::picturesReset, this, &CGalleryBar::RebuildPictureList);
    connect(&gallery_, &Gallery::thumbnailChanged, this, &CGalleryBar::OnThumbnail);
    connect(&gallery_, &Gallery::dragChanged, this, &CGalleryBar::OnDragChanged);
}

CGalleryBar::~CGalleryBar() {
    // The worker ends before the widgets its results would reach.
    gallery_.Worker().Stop();
}

void CGalleryBar::BuildControls() {
    // Positions and sizes below are dialog units of the bar's font, which DialogUnits turns into
    // pixels.
    const DialogUnits du(font());
    setMinimumWidth(du.X(124));
    setMinimumHeight(du.Y(150));

    title_ = new QLabel(QStringLiteral("Clipart"), this);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title_->setFont(StaticFont());
    title_->setGeometry(du.Rect(7, 3, 110, 9));

    downloadButton_ = new CSkinButton(this);
    downloadButton_->setText(QStringLiteral("Download More Clipart!"));
    downloadButton_->setGeometry(du.Rect(7, 17, 110, 12));
    MakeLink(downloadButton_, true);
    (void)downloadButton_->SetUrl(kClipartPage); // the button opens it when clicked

    addOwnButton_ = new CSkinButton(this);
    addOwnButton_->setText(QStringLiteral("Add your own images"));
    addOwnButton_->setGeometry(du.Rect(7, 31, 110, 12));
    MakeLink(addOwnButton_, false);
    connect(addOwnButton_, &QAbstractButton::clicked, this, &CGalleryBar::RunFoldersDialog);

    chooseLabel_ = new QLabel(QStringLiteral("Choose a clipart category:"), this);
    chooseLabel_->setFont(StaticFont());
    chooseLabel_->setGeometry(du.Rect(7, 50, 110, 9));

    categoryCombo_ = new QComboBox(this);
    const QRect combo = du.Rect(7, 61, 110, 12);
    // Only place and width come from dialog units; the height is the combo's own size hint.
    categoryCombo_->setGeometry(combo.x(), combo.y(), combo.width(),
                                categoryCombo_->sizeHint().height());
    connect(categoryCombo_, qOverload<int>(&QComboBox::activated), this,
            &CGalleryBar::OnCategoryChosen);

    imagesLabel_ = new QLabel(QStringLiteral("Clipart Images:"), this);
    imagesLabel_->setGeometry(du.Rect(7, 82, 109, 8));

    imageListView_ = new GalleryListView(this, this);
    imageListView_->setGeometry(du.Rect(7, 92, 110, 166));
    imageListView_->setViewMode(QListView::IconMode);
    imageListView_->setMovement(QListView::Static);
    imageListView_->setResizeMode(QListView::Adjust);
    imageListView_->setSelectionMode(QAbstractItemView::SingleSelection);
    imageListView_->setIconSize(QSize(gallery::kThumbnailWidth, gallery::kThumbnailHeight));
    imageListView_->setUniformItemSizes(true);
    imageListView_->setWordWrap(true);
    imageListView_->setDragEnabled(true);
    imageListView_->setDragDropMode(QAbstractItemView::DragOnly);
    connect(imageListView_, &QListWidget::itemDoubleClicked, this, &CGalleryBar::OnDoubleClicked);
    // The selection, not the current row: a click beside the pictures clears the one and
    // keeps the other.
    connect(imageListView_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = imageListView_->selectedItems();
        gallery_.SetSelected(chosen.isEmpty() ? -1 : imageListView_->row(chosen.front()));
    });

    preview_ = new CGalleryPreview(this);
    galleryMenu_ = new QMenu(this);
    auto addEntry = [this](QMenu* menu, cmd::CommandId id, const char* text) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        // The command id rides in the action's data so PrepareGalleryMenu can enable entries by
        // id.
        a->setData(int{id});
        connect(a, &QAction::triggered, this, [this, id] { emit commandRequested(id); });
    };
    addEntry(galleryMenu_, cmd::AddGalleryPicture, "Add To Label");
    // The auto-size entries sit in a submenu whose own action PrepareGalleryMenu enables with the
    // picture rule.
    QMenu* autoSize = galleryMenu_->addMenu(QStringLiteral("Add To Label (Auto Size)"));
    addEntry(autoSize, cmd::AddGalleryPictureFitPage, "Fit Entire Label");
    addEntry(autoSize, cmd::AddGalleryPictureFitFront, "Fit Front");
    addEntry(autoSize, cmd::AddGalleryPictureFitBack, "Fit Back");
    addEntry(autoSize, cmd::AddGalleryPictureFitSpine, "Fit Spine");
    galleryMenu_->addSeparator();
    addEntry(galleryMenu_, cmd::EditClipartFolders, "Edit Clipart Folders...");
}

void CGalleryBar::Refresh() {
    // The combo is refilled from the current folders before the gallery reloads its pictures.
    FillCategoryCombo();
    gallery_.Refresh();
}

void CGalleryBar::FillCategoryCombo() {
    // Blocked so clearing and refilling emit none of the combo's signals while it is rebuilt.
    const QSignalBlocker quiet(categoryCombo_);
    categoryCombo_->clear();
    for (const Gallery::Category& c : gallery_.Categories())
        categoryCombo_->addItem(c.name, c.mode.Code());
    // The current row is the view mode's code, so each category's row must equal its mode's code.
    categoryCombo_->setCurrentIndex(gallery_.GetViewMode().Code());
}

void CGalleryBar::RebuildPictureList() {
    // Painting is off during the rebuild and the viewport is repainted once at the end.
    imageListView_->setUpdatesEnabled(false);
    {
        // Blocked so clear() does not report an empty selection to the gallery through
        // itemSelectionChanged.
        const QSignalBlocker quiet(imageListView_);
        imageListView_->clear();
        for (int i = 0; i < gallery_.PictureCount(); ++i) {
            const QImage drawn = gallery_.Thumbnail(i);
            imageListView_->addItem(
                new QListWidgetItem(drawn.isNull() ? emptySlot_ : QIcon(QPixmap::fromImage(drawn)),
                                    gallery_.PictureName(i)));
        }
    }
    imageListView_->setUpdatesEnabled(true);
    imageListView_->viewport()->update();
}

void CGalleryBar::OnThumbnail(int index) {
    // An index with no item in the list is ignored.
    if (QListWidgetItem* item = imageListView_->item(index))
        item->setIcon(QIcon(QPixmap::fromImage(gallery_.Thumbnail(index))));
}

void CGalleryBar::OnCategoryChosen(int comboIndex) {
    // Each row stores its mode's code as item data; a code FromCode does not know gives no mode
    // and the choice is ignored.
    const std::optional<gallery::ViewMode> mode =
        gallery::ViewMode::FromCode(categoryCombo_->itemData(comboIndex).toInt());
    if (mode) gallery_.SetViewMode(*mode);
}

void CGalleryBar::OnDoubleClicked(QListWidgetItem* item) {
    const int index = imageListView_->row(item);
    // Guards the ImagePaths index below; a row with no picture does nothing.
    if (index < 0 || index >= gallery_.PictureCount()) return;
    // Any drag the clicks began is cancelled and its preview hidden before the picture is asked to
    // be added.
    gallery_.CancelDrag();
    preview_->hide();
    emit addPictureRequested(gallery_.ImagePaths()[static_cast<std::size_t>(index)]);
}

void CGalleryBar::RunFoldersDialog() {
    // Modal; the dialog applies folders through Gallery::ApplyFolders, whose result the callback
    // passes back to it.
    CGalleryFoldersDialog dialog(
        gallery_.Folders(),
        [this](const gallery::GalleryFolders& folders) { return gallery_.ApplyFolders(folders); },
        window());
    dialog.exec();
}

void CGalleryBar::SetTargetPageQuery(std::function<TargetPage()> targetPage) {
    targetPage_ = std::move(targetPage);
}

QMenu* CGalleryBar::PrepareGalleryMenu() {
    // Without a query there is no target page, so every add entry is disabled.
    const TargetPage page = targetPage_ ? targetPage_() : TargetPage::None;
    // Adding needs a selected picture and a page; fitting to front, back or spine needs a case
    // wrap as well.
    const bool picture = !gallery_.SelectedPath().isEmpty() && page != TargetPage::None;
    const bool wrap = page == TargetPage::CaseWrap;
    // The lambda receives itself as self, so it can recurse into submenus without a std::function.
    const auto enable = [&](QMenu* menu, auto&& self) -> void {
        for (QAction* a : menu->actions()) {
            // A submenu's action follows the picture rule, then its own entries are set one by
            // one.
            if (a->menu()) {
                a->setEnabled(picture);
                self(a->menu(), self);
                continue;
            }
            switch (a->data().toInt()) {
            case cmd::AddGalleryPicture:
            case cmd::AddGalleryPictureFitPage: a->setEnabled(picture); break;
            case cmd::AddGalleryPictureFitFront:
            case cmd::AddGalleryPictureFitBack:
            case cmd::AddGalleryPictureFitSpine: a->setEnabled(picture && wrap); break;
            // Entries not listed, such as the folders entry, keep their state.
            default: break;
            }
        }
    };
    enable(galleryMenu_, enable);
    return galleryMenu_;
}

void CGalleryBar::contextMenuEvent(QContextMenuEvent* event) {
    // Only over the picture list.
    if (!imageListView_->geometry().contains(mapFromGlobal(event->globalPos()))) return;
    PrepareGalleryMenu()->exec(event->globalPos());
}

void CGalleryBar::BeginDrag(int index) {
    // A row outside the pictures starts nothing.
    if (index < 0 || index >= gallery_.PictureCount()) return;
    gallery_.BeginDrag(index);
    // The preview shows the dragged picture centred on the cursor; the wait cursor stays on the
    // list until OnDragChanged sees the drag end.
    preview_->SetPicture(gallery_.DragPath(), gallery_.Thumbnail(index));
    preview_->CentreAt(QCursor::pos());
    preview_->show();
    imageListView_->viewport()->setCursor(Qt::WaitCursor);
}

void CGalleryBar::DragMoved(QPoint global) {
    // Moves after the drag has ended are ignored.
    if (gallery_.Dragging()) preview_->CentreAt(global);
}

void CGalleryBar::DragReleased(QPoint global) {
    if (!gallery_.Dragging()) return;
    // Receivers connected directly run before CancelDrag below, while the drag still holds its
    // path for TakeDrop.
    emit dropRequested(global);
    // No view took it: the drag ends where the button went up, so a later click on the
    // label does not drop a picture the user let go of elsewhere.
    gallery_.CancelDrag();
}

std::optional<QString> CGalleryBar::TakeDrop() {
    // Passes straight to Gallery::TakeDrag.
    return gallery_.TakeDrag();
}

void CGalleryBar::OnDragChanged(bool dragging) {
    // Only the end of a drag needs work here; BeginDrag sets up the preview and cursor itself.
    if (dragging) return;
    preview_->hide();
    imageListView_->viewport()->unsetCursor();
}

void CGalleryBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Base handler first, then the list is stretched to the new height.
    Layout();
}

void CGalleryBar::Layout() {
    // The list keeps its place and width and reaches down to the title's distance from the
    // bottom.
    QRect list = imageListView_->geometry();
    // QRect's bottom is inclusive, hence the - 1: with the title at y 3 and a height of 400 the
    // bottom row is 396, leaving rows 397 to 399 free, as many as above the title.
    list.setBottom(height() - title_->y() - 1);
    imageListView_->setGeometry(list);
}
