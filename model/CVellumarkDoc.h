#pragma once
// One open label project: its pages, the queue of pages waiting to be shown, the modified
// flag and the path name, and the user-facing open and save flows around the label file
// code (LabelFile.h, LegacyLabel.h). The owner that holds the current label type and the
// catalogue is passed in, so the document can be used without a window.
#include "model/CoverPage.h"
#include "model/LabelContext.h"
#include "model/LabelFile.h"
#include "platform/Result.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class CVellumarkDoc : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxPages = labelfile::kMaxPages;

    explicit CVellumarkDoc(LabelContext& context, QObject* parent = nullptr);
    ~CVellumarkDoc() override;

    CVellumarkDoc(const CVellumarkDoc&) = delete;
    CVellumarkDoc& operator=(const CVellumarkDoc&) = delete;

    LabelContext& Context() const { return context_; }

    // Appends a page made from a template, queues its index and marks the document
    // modified. Returns the new page.
    CoverPage& AddPage(std::int32_t side, const LabelTemplate& t, std::int32_t labelType);
    // The page whose index is at the front of the queue, taking it off the queue; null when
    // the queue is empty or the index names no page (the entry then stays queued).
    CoverPage* TakeNextQueuedPage();
    void QueuePageFirst(std::int32_t index);
    // Takes the page out of the list without deleting it and empties the queue. Returns the
    // page's ownership, or null when it is not in the list.
    std::unique_ptr<CoverPage> RemovePage(const CoverPage* page);
    void DeleteAllPages();
    // Replaces the pages with those of the owner's current label type, made from the
    // catalogue's default templates. A label type outside 0 to 3 leaves no page.
    void CreatePagesForLabelType();

    const PageList& Pages() const { return pages_; }
    PageList& Pages() { return pages_; }
    const std::deque<std::int32_t>& PageQueue() const { return pageQueue_; }
    int PageIndex(const CoverPage* page) const;

    bool IsModified() const { return modified_; }
    // Emits modifiedChanged when the flag really changes.
    void SetModifiedFlag(bool modified = true);

    // Asks every view of the document to repaint (updateAllViewsRequested).
    void UpdateAllViews();

    // --- the user-facing flows ----------------------------------------------------------
    // These talk to the user through ui::Current() and return whether the document is
    // open (saved): every failure has been told to the user by then, or the user chose it.

    // Opens a label file. A file of the older tagged format is offered for conversion
    // first: the user names the new file, which is written and then opened instead. On
    // success the pages are replaced, the owner's current label type follows the pages
    // read, the modified flag is clear and PathName() is the file actually read (the
    // converted file after a conversion). When another label stays open (CloseOtherLabel)
    // nothing changes; any other failure leaves the document without pages.
    bool OnOpenDocument(const QString& path);
    // Saves to path. The file is written beside the target and renamed over it only when
    // complete, so a failed save leaves an earlier file intact. On success path becomes
    // PathName() and the modified flag is cleared; on failure the user is told why and the
    // flag stays as it was.
    bool OnSaveDocument(const QString& path);

    // Asks the shell (SetCloseOtherLabelHandler) to close another open label before this
    // one takes its place; false when the user keeps it. Without a handler there is
    // nothing to close.
    bool CloseOtherLabel();
    void SetCloseOtherLabelHandler(std::function<bool()> handler);

    // --- without prompts ----------------------------------------------------------------
    // Reads a current-format label file into the document (TakeLoadedPages). On failure
    // (Failure::Kind::CannotOpen or Damaged) the document is left without pages and the
    // owner's label type as it was.
    Result<> ReadLabelFile(const QString& path);
    // Writes the pages to path (labelfile::WriteFile); the document does not change.
    Result<> WriteLabelFile(const QString& path) const;
    // Replaces the pages with pages read from a file: the queue holds every index in
    // order, the owner's label type follows the last page and the modified flag is clear.
    void TakeLoadedPages(PageList pages);

    const QString& PathName() const { return pathName_; }
    // Emits pathNameChanged when the path really changes.
    void SetPathName(const QString& path);

    // The converted file when this document came from an older label file, else empty.
    // After a conversion PathName() already names this file, so every save goes where the
    // user says.
    const QString& ConvertedPath() const { return convertedPath_; }

signals:
    void modifiedChanged(bool modified);
    void pathNameChanged(const QString& path);
    void updateAllViewsRequested();

private:
    // The conversion dialogue for an older file: the path of the converted file, or
    // nothing when the user declined or the conversion failed (the user was told).
    std::optional<QString> ConvertWithConsent(const QString& path);

    LabelContext& context_;
    PageList pages_;
    std::deque<std::int32_t> pageQueue_;
    bool modified_ = false;
    QString pathName_;
    QString convertedPath_;
    std::function<bool()> closeOtherLabel_;
};
