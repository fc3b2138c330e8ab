#pragma once
// The one label project the program has open, and the file commands around it: New, Open,
// Save, Save As, the save prompt before a project is closed, and the recent-file list.
// Every question and message goes through ui::Current(); the new-label dialog is a function
// the owner gives, so the whole flow runs without windows in tests.
#include "app/RecentFileList.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CVellumarkDoc;
class LabelContext;

class DocumentManager : public QObject {
    Q_OBJECT

public:
    // context: the current label type and the catalogue (the main frame's); recent: the
    // recent-file list. Neither is owned.
    DocumentManager(LabelContext& context, RecentFileList& recent, QObject* parent = nullptr);
    ~DocumentManager() override;

    // The open project, or null.
    CVellumarkDoc* Document() const { return document_.get(); }
    RecentFileList& Recent() const { return recent_; }

    // Asks which kind of label a new project is ("Create a new label"); it sets the
    // context's current label type. Without one the current type stands.
    void SetLabelTypeChooser(std::function<void()> choose);

    // Starts a new project after the open one is closed (its save prompt first). False when
    // the user keeps the open project.
    bool NewDocument();
    // Opens a label file (an older tagged file through its conversion dialogue) in place of
    // the open project. When it cannot be opened the user has been told and the open
    // project stays as it was; a file that no longer opens leaves the recent-file list.
    bool OpenDocument(const QString& path);
    // The open dialog, then OpenDocument.
    bool OpenWithDialog();
    // Saves where the project came from, or asks where (Save As) for a new one.
    bool SaveDocument();
    bool SaveDocumentAs();
    // The save prompt for a modified project: Yes saves (false when that fails or is
    // cancelled), No drops the changes, Cancel keeps the project open (false).
    bool SaveModified();
    // Closes the open project after its save prompt; false when the user keeps it.
    bool CloseDocument();

    // The name the project goes by in prompts: its file name, or "Untitled".
    QString DisplayName() const;

signals:
    // Another project is open (or none, when null): views are built anew for it.
    void documentChanged(CVellumarkDoc* document);

private:
    void Replace(std::unique_ptr<CVellumarkDoc> document);
    void Remember(const QString& path);

    LabelContext& context_;
    RecentFileList& recent_;
    std::function<void()> chooseLabelType_;
    std::unique_ptr<CVellumarkDoc> document_;
};
