/*
 * Keeps the one open project as an owned CVellumarkDoc and runs the file commands against it.
 * Every path that drops or swaps the project asks through SaveModified first: New and Close call
 * it directly, and Open calls it through the new document's close handler. Every swap goes through
 * Replace, which emits documentChanged. Saves and successful opens put the path on the recent-file
 * list, and an open that fails because the file has vanished takes it off.
 */
#include "app/DocumentManager.h"

#include "model/CVellumarkDoc.h"
#include "model/LabelFile.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Caption of the save prompt's message box.
const QString kCaption = QStringLiteral("Vellumark");

} // namespace

DocumentManager::DocumentManager(LabelContext& context, RecentFileList& recent, QObject* parent)
    : QObject(parent), context_(context), recent_(recent) {}

DocumentManager::~DocumentManager() = default;

void DocumentManager::SetLabelTypeChooser(std::function<void()> choose) {
    chooseLabelType_ = std::move(choose);
}

QString DocumentManager::DisplayName() const {
    // No project, or one never saved, gives "Untitled"; otherwise only the last path component is
    // shown, so "labels/cd.vlm" shows as "cd.vlm".
    if (!document_ || document_->PathName().isEmpty()) return QStringLiteral("Untitled");
    return QFileInfo(document_->PathName()).fileName();
}

void DocumentManager::Replace(std::unique_ptr<CVellumarkDoc> document) {
    // The views of the old project go before the project itself.
    std::unique_ptr<CVellumarkDoc> old = std::move(document_);
    document_ = std::move(document);
    // Receivers get the new project, or null after CloseDocument, while the old one still exists
    // in the local above.
    emit documentChanged(document_.get());
}

void DocumentManager::Remember(const QString& path) {
    recent_.Add(path);
}

bool DocumentManager::SaveModified() {
    if (!document_ || !document_->IsModified()) return true;
    switch (ui::Current().MessageBox(kCaption,
                                     QStringLiteral("Save changes to %1?").arg(DisplayName()),
                                     ui::Icon::Warning, ui::Buttons::YesNoCancel)) {
    case ui::Answer::Yes: return SaveDocument();
    case ui::Answer::No: return true;
    // Cancel, and any other answer, keeps the project and tells the caller to stop.
    default: return false;
    }
}

bool DocumentManager::CloseDocument() {
    if (!SaveModified()) return false;
    Replace(nullptr);
    return true;
}

bool DocumentManager::NewDocument() {
    if (!SaveModified()) return false;
    // The chooser runs after the prompt and before any pages are made, so CreatePagesForLabelType
    // builds them for the type just chosen.
    if (chooseLabelType_) chooseLabelType_();
    auto document = std::make_unique<CVellumarkDoc>(context_);
    document->CreatePagesForLabelType();
    // Freshly made pages count as unchanged, so closing an untouched new project asks nothing.
    document->SetModifiedFlag(false);
    Replace(std::move(document));
    return true;
}

bool DocumentManager::OpenDocument(const QString& path) {
    // Only plain files are read: a pipe would block the window for good, and a device
    // would be read as a project made of whatever it gives.
    const QFileInfo info(path);
    // Directories and paths that do not exist pass on to OnOpenDocument, which decides about them.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        ui::Current().MessageBox(QStringLiteral("Open"),
                                 QStringLiteral("Cannot open %1.\n\nIt is not a regular file.")
                                     .arg(QDir::toNativeSeparators(path)),
                                 ui::Icon::Stop, ui::Buttons::Ok);
        return false;
    }
    auto document = std::make_unique<CVellumarkDoc>(context_);
    // The open project is asked to save before the file is read; it stays open when the
    // file cannot be opened after all, so nothing is lost to a failed open.
    document->SetCloseOtherLabelHandler([this] { return SaveModified(); });
    if (!document->OnOpenDocument(path)) {
        // Only a file that is gone leaves the recent list; one that exists but fails to read stays
        // listed.
        if (!QFileInfo::exists(path)) recent_.Remove(path);
        return false;
    }
    // The path recorded is the one the document holds after opening.
    Remember(document->PathName());
    Replace(std::move(document));
    return true;
}

bool DocumentManager::OpenWithDialog() {
    ui::FileDialog dialog;
    dialog.caption = QStringLiteral("Open");
    dialog.filter = labelfile::kFileFilter;
    dialog.defaultExtension = QStringLiteral("vlm");
    const std::optional<QString> path = ui::Current().GetOpenFileName(dialog);
    // A cancelled dialog gives no path and returns false without touching the open project.
    return path && OpenDocument(*path);
}

bool DocumentManager::SaveDocument() {
    if (!document_) return false;
    // A project never saved has no path, so Save behaves as Save As.
    if (document_->PathName().isEmpty()) return SaveDocumentAs();
    if (!document_->OnSaveDocument(document_->PathName())) return false;
    Remember(document_->PathName());
    return true;
}

bool DocumentManager::SaveDocumentAs() {
    if (!document_) return false;
    ui::FileDialog dialog;
    dialog.caption = QStringLiteral("Save As");
    dialog.proposedName =
        document_->PathName().isEmpty() ? QStringLiteral("Untitled.vlm") : document_->PathName();
    dialog.filter = labelfile::kFileFilter;
    dialog.defaultExtension = QStringLiteral("vlm");
    const std::optional<QString> path = ui::Current().GetSaveFileName(dialog);
    // Cancel and a failed write both return false and leave the recent-file list alone.
    if (!path || !document_->OnSaveDocument(*path)) return false;
    Remember(*path);
    return true;
}
