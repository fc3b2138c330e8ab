#pragma once
// The "Gallery Folders" dialog: the user's own picture folders (without their marker, in
// name order) with "Add folder" and "Remove folder". It works on its own copy of the folder
// list; OK hands the copy to the gallery (which saves and shows it), Cancel drops it.
#include "gallery/FoldersEditor.h"
#include "platform/Result.h"

#include <QDialog>

#include <functional>

class CExtentListBox;
class QPushButton;

class CGalleryFoldersDialog : public QDialog {
    Q_OBJECT

public:
    // apply: saves and shows the edited list; on failure the dialog says why and stays open
    // (the user's edits are kept, to try again or cancel).
    using Apply = std::function<Result<>(const gallery::GalleryFolders&)>;

    CGalleryFoldersDialog(const gallery::GalleryFolders& folders, Apply apply,
                          QWidget* parent = nullptr);

    const gallery::GalleryFolders& Folders() const { return editor_.Folders(); }
    CExtentListBox* FolderList() const { return list_; }

    // The buttons' actions.
    void OnAddFolder();
    void OnRemoveFolder();
    void OnOk();

private:
    FoldersEditor editor_;
    Apply apply_;
    CExtentListBox* list_ = nullptr;
};
