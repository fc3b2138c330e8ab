/*
 * Keeps one label project's pages as owned pointers in pages_, with pageQueue_ holding positions
 * in that list that TakeNextQueuedPage consumes from the front. The queue stores positions rather
 * than pages, so RemovePage and DeleteAllPages clear it and TakeLoadedPages rebuilds it. The
 * modified flag and path change only through setters that emit a signal on a real change. Opening
 * runs CloseOtherLabel, DeleteAllPages, an optional legacy conversion through ConvertWithConsent,
 * and then ReadLabelFile, which passes the pages to TakeLoadedPages. Saving writes the file first
 * and updates the path and flag only when the write succeeds.
 */
#include "model/CVellumarkDoc.h"

#include "model/LegacyLabel.h"
#include "model/ProjectPages.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// The context is held by reference and must outlive the document.
CVellumarkDoc::CVellumarkDoc(LabelContext& context, QObject* parent)
    : QObject(parent), context_(context) {}

CVellumarkDoc::~CVellumarkDoc() = default;

CoverPage& CVellumarkDoc::AddPage(std::int32_t side, const LabelTemplate& t,
                                  std::int32_t labelType) {
    // The page is heap-held, so the returned reference stays valid when pages_ reallocates, for as
    // long as the page remains in the list.
    pages_.push_back(std::make_unique<CoverPage>(side, t, labelType));
    pageQueue_.push_back(static_cast<std::int32_t>(pages_.size() - 1));
    SetModifiedFlag(true);
    return *pages_.back();
}

CoverPage* CVellumarkDoc::TakeNextQueuedPage() {
    if (pageQueue_.empty()) return nullptr;
    const std::int32_t index = pageQueue_.front();
    // An out-of-range front entry is not popped, so every later call also returns null until the
    // queue is cleared.
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    pageQueue_.pop_front();
    return pages_[static_cast<std::size_t>(index)].get();
}

void CVellumarkDoc::QueuePageFirst(std::int32_t index) {
    // The index is not checked here; TakeNextQueuedPage checks it when the entry is taken.
    pageQueue_.push_front(index);
}

std::unique_ptr<CoverPage> CVellumarkDoc::RemovePage(const CoverPage* page) {
    std::unique_ptr<CoverPage> taken;
    const auto it = std::find_if(pages_.begin(), pages_.end(),
                                 [page](const auto& p) { return p.get() == page; });
    if (it != pages_.end()) {
        taken = std::move(*it);
        pages_.erase(it);
    }
    // The queue is cleared even when the page was not found, because erasing shifts the positions
    // of every later page.
    pageQueue_.clear();
    return taken;
}

void CVellumarkDoc::DeleteAllPages() {
    pages_.clear();
    pageQueue_.clear();
}

void CVellumarkDoc::CreatePagesForLabelType() {
    // The modified flag is not changed by the deletion itself. Each AddPage below sets it, so an
    // empty plan leaves it as it was.
    DeleteAllPages();
    const std::int32_t type = context_.CurrentLabelType();
    for (const PagePlan& plan : PagesOfLabelType(type))
        AddPage(plan.side, context_.TemplateById(plan.templateId), type);
}

int CVellumarkDoc::PageIndex(const CoverPage* page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) return static_cast<int>(i);
    return -1;
}

void CVellumarkDoc::SetModifiedFlag(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

void CVellumarkDoc::UpdateAllViews() {
    emit updateAllViewsRequested();
}

void CVellumarkDoc::SetPathName(const QString& path) {
    if (pathName_ == path) return;
    pathName_ = path;
    emit pathNameChanged(path);
}

// Without a handler, nothing blocks the open.
bool CVellumarkDoc::CloseOtherLabel() {
    return closeOtherLabel_ ? closeOtherLabel_() : true;
}

void CVellumarkDoc::SetCloseOtherLabelHandler(std::function<bool()> handler) {
    closeOtherLabel_ = std::move(handler);
}

void CVellumarkDoc::TakeLoadedPages(PageList pages) {
    pages_ = std::move(pages);
    pageQueue_.clear();
    // The queue becomes 0 to n-1, so pages are taken in file order. The path name is left to the
    // caller.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pageQueue_.push_back(static_cast<std::int32_t>(i));
    // The owner's label type is that of the last page read.
    if (!pages_.empty()) context_.SetCurrentLabelType(pages_.back()->labelType);
    SetModifiedFlag(false);
}

Result<> CVellumarkDoc::ReadLabelFile(const QString& path) {
    // Clearing first means a failed read leaves the document without pages.
    DeleteAllPages();
    Result<PageList> read = labelfile::ReadFile(path, context_.TemplateById(1));
    if (!read) return read.GetFailure();
    TakeLoadedPages(std::move(read).Value());
    return {};
}

Result<> CVellumarkDoc::WriteLabelFile(const QString& path) const {
    return labelfile::WriteFile(path, pages_);
}

bool CVellumarkDoc::OnSaveDocument(const QString& path) {
    // On failure the path and modified flag stay as they were; only the message is shown.
    if (const Result<> written = WriteLabelFile(path); !written) {
        ui::Current().MessageBox(QStringLiteral("Save"),
                                 QStringLiteral("The label could not be saved to %1.\n\n%2")
                                     .arg(QDir::toNativeSeparators(path), written.Error()),
                                 ui::Icon::Stop, ui::Buttons::Ok);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

// Returns nothing when the user answers No, cancels or gives an empty name, declines to overwrite
// an existing file, or the conversion fails.
std::optional<QString> CVellumarkDoc::ConvertWithConsent(const QString& path) {
    ui::Ui& prompt = ui::Current();
    const QString question = QStringLiteral(
        "The label you are opening was not created by this version of the software. Would "
        "you like to convert the label?\n\nIf you choose 'Yes' you will be prompted for a "
        "location to save the converted label.");
    if (prompt.MessageBox(QStringLiteral("Convert?"), question, ui::Icon::Question,
                          ui::Buttons::YesNo) != ui::Answer::Yes)
        return std::nullopt;
    const std::optional<QString> chosen =
        prompt.GetSaveFileName({QStringLiteral("Save As"), ConvertedFileName(path),
                                labelfile::kFileFilter, QStringLiteral("vlm")});
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    if (QFileInfo::exists(*chosen) &&
        prompt.MessageBox(QStringLiteral("Overwrite?"),
                          QStringLiteral("Overwrite the existing file?"), ui::Icon::Question,
                          ui::Buttons::YesNo) != ui::Answer::Yes)
        return std::nullopt;
    if (const Result<> converted = ConvertLegacyLabel(path, *chosen, context_); !converted) {
        // Opening whatever already is at the chosen path would pass an unrelated file off
        // as the converted label.
        prompt.MessageBox(QStringLiteral("Convert"),
                          QStringLiteral("The label %1 could not be converted.\n\n%2")
                              .arg(QDir::toNativeSeparators(path), converted.Error()),
                          ui::Icon::Stop, ui::Buttons::Ok);
        return std::nullopt;
    }
    return chosen;
}

bool CVellumarkDoc::OnOpenDocument(const QString& path) {
    // Cleared first so that an earlier conversion's path does not outlive a new open.
    convertedPath_.clear();
    // Returning here happens before DeleteAllPages, so the current pages survive when the other
    // label stays open.
    if (!CloseOtherLabel()) return false;
    DeleteAllPages();
    QString readPath = path;
    if (IsLegacyLabelFile(path)) {
        const std::optional<QString> converted = ConvertWithConsent(path);
        if (!converted) return false;
        readPath = *converted;
    }

    const Result<> read = ReadLabelFile(readPath);
    if (read) {
        // Set only when a converted file, not the chosen one, was read.
        if (readPath != path) convertedPath_ = readPath;
        SetPathName(readPath);
        return true;
    }
    // A file that cannot be opened gets a message naming it and the reason. Any other failure gets
    // the general open error text.
    if (read.GetFailure().kind == Failure::Kind::CannotOpen) {
        ui::Current().MessageBox(QStringLiteral("Open"),
                                 QStringLiteral("Cannot open %1.\n\n%2")
                                     .arg(QDir::toNativeSeparators(readPath), read.Error()),
                                 ui::Icon::Stop, ui::Buttons::Ok);
        return false;
    }
    ui::Current().MessageBox(QStringLiteral("Open"), labelfile::kOpenErrorText, ui::Icon::Stop,
                             ui::Buttons::Ok);
    return false;
}
