#pragma once
// Label files: a page count and the page records, nothing else (no signature, no version).
// Reading and writing here never asks the user anything; the document's open and save
// flows and the batch tool put their own words around these results.
#include "model/CoverPage.h"
#include "platform/Result.h"

#include <QString>

class QIODevice;

namespace labelfile {

// Readers refuse files with more pages than this; writers refuse such page lists too.
constexpr int kMaxPages = 100;

// What the program shows for a label file that was read but is not valid.
extern const QString kOpenErrorText;

// The file dialog filter for label files.
extern const QString kFileFilter;

// Reads a label file from the device's current position. Each page starts as a page made
// from placeholder (a standard CD's disc) and then takes the whole saved block it reads.
// Fails with Failure::Kind::Damaged, saying what is wrong, on a short page count, more
// than kMaxPages pages, or a page that cannot be read; nothing read is kept then.
Result<PageList> ReadPages(QIODevice& device, const LabelTemplate& placeholder);

// ReadPages on the file at path. A file that cannot be opened (missing, a folder, a pipe
// or a device, no permission) fails with Failure::Kind::CannotOpen.
Result<PageList> ReadFile(const QString& path, const LabelTemplate& placeholder);

// Whether every reader takes the pages back: at most kMaxPages pages, none of them empty,
// each within the item limits of page records. Fails saying what is beyond them.
Result<> CheckWritable(const PageList& pages);

// Writes the page count and the page records to the device, after CheckWritable.
Result<> WritePages(QIODevice& device, const PageList& pages);

// Writes the pages to path: to a temporary file beside it, renamed over path only when
// complete, so a failed write leaves an earlier file as it was. Refuses, before touching
// the disk, pages that CheckWritable refuses.
Result<> WriteFile(const QString& path, const PageList& pages);

} // namespace labelfile
