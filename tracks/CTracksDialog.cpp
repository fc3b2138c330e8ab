/*
 * Builds the Tracks dialog over a TracksEditor. It sizes the dialog and places the grid and
 * buttons in dialog units of its own font, and connects each button to an editor action. The
 * editor's signals come back to enable the row buttons, scroll a row into view and focus the grid.
 * Column widths are set in the constructor and once more at the first show. OK stores an open cell
 * editor, has the editor write its rows back, keeps whether that changed anything, and accepts.
 */
#include "tracks/CTracksDialog.h"

#include "platform/DialogUnits.h"
#include "tracks/CEditableListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The dialog's size and its controls' places, in dialog units.
constexpr int kWidthUnits = 346;
constexpr int kHeightUnits = 186;
const QRect kGridUnits(7, 7, 262, 172);

QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

} // namespace

CTracksDialog::CTracksDialog(TrackListItem* list, QWidget* owner) : QDialog(owner), editor_(list) {
    setWindowTitle(QStringLiteral("Tracks"));
    setFont(DialogFont());
    // The units are measured in the font set just above, so setFont must come first.
    const DialogUnits units(font());
    setFixedSize(units.X(kWidthUnits), units.Y(kHeightUnits));

    grid_ = new CEditableListCtrl(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->SetGrid(&editor_.Grid(), &editor_.Selection());
    grid_->setGeometry(
        units.Rect(kGridUnits.x(), kGridUnits.y(), kGridUnits.width(), kGridUnits.height()));

    connect(AddButton(Control::InsertTrack, "Insert Track", {276, 7, 63, 14}),
            &QPushButton::clicked, &editor_, [this] { editor_.InsertTrack(); });
    connect(AddButton(Control::RemoveTrack, "Remove Track", {276, 25, 63, 14}),
            &QPushButton::clicked, &editor_, &TracksEditor::RemoveTrack);
    connect(AddButton(Control::MoveUp, "Move Up", {276, 43, 63, 14}), &QPushButton::clicked,
            &editor_, &TracksEditor::MoveUp);
    connect(AddButton(Control::MoveDown, "Move Down", {276, 61, 63, 14}), &QPushButton::clicked,
            &editor_, &TracksEditor::MoveDown);
    connect(AddButton(Control::ImportPlaylist, "Import Playlist", {276, 89, 63, 14}),
            &QPushButton::clicked, &editor_, &TracksEditor::ImportPlaylist);
    connect(AddButton(Control::ImportMp3Folder, "Import MP3 Folder", {276, 107, 63, 14}),
            &QPushButton::clicked, &editor_, &TracksEditor::ImportMp3Folder);
    connect(AddButton(Control::Ok, "OK", {276, 165, 63, 14}), &QPushButton::clicked, this,
            &CTracksDialog::OnOk);

    // These three start disabled; only rowButtonsEnabledChanged turns them on.
    for (Control id : {Control::RemoveTrack, Control::MoveUp, Control::MoveDown})
        Button(id)->setEnabled(false);
    connect(&editor_, &TracksEditor::rowButtonsEnabledChanged, this, [this](bool enabled) {
        for (Control id : {Control::RemoveTrack, Control::MoveUp, Control::MoveDown})
            Button(id)->setEnabled(enabled);
    });
    connect(&editor_, &TracksEditor::rowShown, grid_, &CEditableListCtrl::ShowRow);
    connect(&editor_, &TracksEditor::gridFocusWanted, grid_,
            [this] { grid_->setFocus(Qt::OtherFocusReason); });
    // An import or a removal rebuilds rows under an open cell editor: its text goes first.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != Button(Control::Ok))
            connect(button, &QPushButton::pressed, grid_, &CEditableListCtrl::CommitCellEditor);
    SizeColumns();
}

CTracksDialog::~CTracksDialog() {
    // The grid and an open cell editor go before the rows they show: the editor stores its
    // text as it closes.
    delete grid_;
}

// Escape or closing the window rejects the dialog, which makes this false whatever was edited.
bool CTracksDialog::Run(TrackListItem& list, QWidget* owner) {
    CTracksDialog dialog(&list, owner);
    return dialog.exec() == QDialog::Accepted && dialog.Changed();
}

QPushButton* CTracksDialog::AddButton(Control id, const char* text, QRect rect) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QStringLiteral("control%1").arg(static_cast<int>(id)));
    // With autoDefault, a focused button takes Enter itself; the dialog's keyPressEvent swallows
    // any Enter that reaches it.
    button->setAutoDefault(true);
    button->setGeometry(DialogUnits(font()).Rect(rect.x(), rect.y(), rect.width(), rect.height()));
    buttons_[id] = button;
    return button;
}

QPushButton* CTracksDialog::Button(Control id) const {
    const auto it = buttons_.find(id);
    // Null for an id that has no button, such as Grid.
    return it == buttons_.end() ? nullptr : it->second;
}

void CTracksDialog::SizeColumns() {
    QHeaderView* header = grid_->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const auto fitHeader = [&](GridColumn column) {
        const int c = static_cast<int>(column);
        const QString text = editor_.Grid().headerData(c, Qt::Horizontal).toString();
        grid_->setColumnWidth(c, metrics.horizontalAdvance(text) + 16);
    };
    grid_->updateGeometry();
    int client = grid_->contentsRect().width();
    // When the rows overflow a page, the vertical scroll bar takes part of the width. Example: a
    // client width of 400 gives the title 133, the artist 80 and the album 100 pixels.
    if (editor_.Grid().RowCount() > grid_->RowsPerPage())
        client -= grid_->verticalScrollBar()->sizeHint().width();
    fitHeader(GridColumn::No);
    fitHeader(GridColumn::Length);
    grid_->setColumnWidth(static_cast<int>(GridColumn::Title), client / 3);
    grid_->setColumnWidth(static_cast<int>(GridColumn::Artist), client / 5);
    grid_->setColumnWidth(static_cast<int>(GridColumn::Album), client / 4);
}

void CTracksDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first show sizes the columns again from the grid's width at that point; later shows keep
    // the widths as they are.
    if (!columnsSized_) SizeColumns();
    columnsSized_ = true;
}

void CTracksDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog's handling would press the default button and end the dialog; swallowing Enter keeps
    // it open, while Escape still reaches QDialog and rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTracksDialog::OnOk() {
    // The open editor's text must reach the rows before Commit reads them, and changed_ must be
    // set before accept so Run sees it.
    grid_->CommitCellEditor();
    changed_ = editor_.Commit();
    accept();
}
