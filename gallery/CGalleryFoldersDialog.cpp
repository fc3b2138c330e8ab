/*
 * Builds the folder editor dialog around a FoldersEditor copy. The list box starts from the
 * editor's rows. Add and Remove change the editor and the list together. OK passes the editor's
 * folders to the apply callback and closes the dialog only when that succeeds.
 */
#include "gallery/CGalleryFoldersDialog.h"

#include "controls/CExtentListBox.h"
#include "platform/DialogUnits.h"
#include "platform/Ui.h"

#include <QPushButton>

CGalleryFoldersDialog::CGalleryFoldersDialog(const gallery::GalleryFolders& folders, Apply apply,
                                             QWidget* parent)
    : QDialog(parent), editor_(folders), apply_(std::move(apply)) {
    setWindowTitle(QStringLiteral("Gallery Folders"));
    const DialogUnits du(font());
    setFixedSize(du.X(282), du.Y(183));

    list_ = new CExtentListBox(this);
    list_->setObjectName(QStringLiteral("folders"));
    list_->setGeometry(du.Rect(7, 7, 268, 140));
    // With sorting on, a row added later by OnAddFolder takes its sorted place instead of going to
    // the end.
    list_->setSortingEnabled(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->addItems(editor_.Rows());

    // A null action makes the button reject the dialog. The OK entry also becomes the default
    // button, so Enter runs OnOk.
    const struct {
        const char* text;
        QRect rect;
        void (CGalleryFoldersDialog::*action)();
    } buttons[] = {
        {"Add folder", du.Rect(7, 155, 60, 14), &CGalleryFoldersDialog::OnAddFolder},
        {"Remove folder", du.Rect(73, 155, 60, 14), &CGalleryFoldersDialog::OnRemoveFolder},
        {"OK", du.Rect(161, 155, 54, 14), &CGalleryFoldersDialog::OnOk},
        {"Cancel", du.Rect(221, 155, 54, 14), nullptr},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setGeometry(b.rect);
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        if (b.action == &CGalleryFoldersDialog::OnOk) button->setDefault(true);
    }
}

void CGalleryFoldersDialog::OnAddFolder() {
    // A row is added only when the editor stored a folder. A cancelled browse or an existing
    // non-folder leaves the editor and the list unchanged.
    if (const std::optional<QString> row = editor_.AddFolder()) list_->addItem(*row);
}

void CGalleryFoldersDialog::OnRemoveFolder() {
    QListWidgetItem* item = list_->currentItem();
    // A current item that is not selected is not removed.
    if (!item || !item->isSelected()) return;
    // RemoveRow drops the first stored folder matching the row's text, and deleting the item takes
    // it out of the widget. With a folder added twice, either of its two rows removes one stored
    // copy, so rows and folders stay in step.
    editor_.RemoveRow(item->text());
    delete item;
}

void CGalleryFoldersDialog::OnOk() {
    if (apply_) {
        // If applying fails, the error is shown and the dialog stays open with the edits kept.
        // Without an apply callback, OK just accepts.
        if (const Result<> applied = apply_(editor_.Folders()); !applied) {
            ui::Current().MessageBox(windowTitle(),
                                     QStringLiteral("The gallery folders could not be saved.\n\n%1")
                                         .arg(applied.Error()),
                                     ui::Icon::Stop, ui::Buttons::Ok);
            return;
        }
    }
    accept();
}
