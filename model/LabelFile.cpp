/*
 * Reads and writes label files as a four-byte page count followed by each page's record, which
 * CoverPage itself reads and writes. Reading starts every page from a placeholder template that
 * the page then overwrites from the device. A short count, too many pages, an unreadable page or
 * an allocation failure returns a Damaged failure naming the page, and the pages read so far are
 * freed. Writing runs CheckWritable first, so nothing is written that ReadPages would refuse.
 * WriteFile writes through QSaveFile, so path is replaced only after a complete, flushed write.
 */
#include "model/LabelFile.h"

#include "platform/ByteIO.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace labelfile {

const QString kOpenErrorText =
    QStringLiteral("File open error. File does not appear to be a valid label file.");

const QString kFileFilter = QStringLiteral("Label Files (*.vlm);;All Files (*.*)");

namespace {

// Every reading fault is Damaged, so callers can tell a broken file from one that could not be
// opened.
Failure Damaged(const QString& why) {
    return Failure(why, Failure::Kind::Damaged);
}

} // namespace

Result<PageList> ReadPages(QIODevice& device, const LabelTemplate& placeholder) {
    std::uint8_t head[4];
    if (device.read(reinterpret_cast<char*>(head), 4) != 4)
        return Damaged(QStringLiteral("The file is shorter than its page count."));
    const std::uint32_t count = bytes::GetU32(head);
    // A count of 0 passes and yields an empty list; this check keeps a damaged count from creating
    // billions of pages.
    if (count > static_cast<std::uint32_t>(kMaxPages))
        return Damaged(QStringLiteral("The file claims %1 pages.").arg(count));

    PageList pages;
    for (std::uint32_t i = 0; i < count; ++i) {
        try {
            // The placeholder only gives the page a valid starting state; ReadPage replaces it
            // with what the file holds.
            auto page = std::make_unique<CoverPage>(Disc, placeholder, StandardCd);
            if (!page->ReadPage(device))
                return Damaged(QStringLiteral("Page %1 is damaged or cut short.").arg(i + 1));
            pages.push_back(std::move(page));
        } catch (const std::bad_alloc&) {
            return Damaged(QStringLiteral("Page %1 does not fit in memory.").arg(i + 1));
        }
    }
    return pages;
}

Result<PageList> ReadFile(const QString& path, const LabelTemplate& placeholder) {
    const QFileInfo info(path);
    if (info.isDir()) return Failure(QStringLiteral("It is a folder."), Failure::Kind::CannotOpen);
    // Opening a pipe waits for a writer, and a device reads on without end.
    if (info.exists() && !info.isFile())
        return Failure(QStringLiteral("It is not a plain file."), Failure::Kind::CannotOpen);
    QFile file(path);
    // A missing path passes both checks above and fails here with the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file.errorString(), Failure::Kind::CannotOpen);
    return ReadPages(file, placeholder);
}

// Applies the reader's limits: kMaxPages pages, kMaxItemsPerPage items a page, and only items
// whose RecordSize is not 0, which is how LabelItem marks a record above kMaxRecordSize. Page
// numbers in messages count from 1.
Result<> CheckWritable(const PageList& pages) {
    if (pages.size() > static_cast<std::size_t>(kMaxPages))
        return Failure(QStringLiteral("A label file holds at most %1 pages.").arg(kMaxPages));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const CoverPage* page = pages[i].get();
        if (!page) return Failure(QStringLiteral("Page %1 is missing.").arg(i + 1));
        if (page->items.size() > kMaxItemsPerPage)
            return Failure(
                QStringLiteral("Page %1 holds %2 items; a label file takes at most %3 per page.")
                    .arg(i + 1)
                    .arg(page->items.size())
                    .arg(kMaxItemsPerPage));
        for (const auto& item : page->items)
            if (!item || item->RecordSize() == 0)
                return Failure(QStringLiteral("Page %1 holds an item too large for a label file "
                                              "(at most %2 bytes each, picture included).")
                                   .arg(i + 1)
                                   .arg(kMaxRecordSize));
    }
    return {};
}

Result<> WritePages(QIODevice& device, const PageList& pages) {
    // Checked again so that WritePages called on its own never writes what ReadPages refuses; it
    // also guarantees every pages[i] below is non-null.
    if (Result<> writable = CheckWritable(pages); !writable) return writable;
    std::uint8_t head[4];
    bytes::PutU32(head, static_cast<std::uint32_t>(pages.size()));
    if (device.write(reinterpret_cast<const char*>(head), 4) != 4)
        return Failure(QStringLiteral("The page count could not be written."));
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (!pages[i]->WritePage(device))
            return Failure(QStringLiteral("Page %1 could not be written.").arg(i + 1));
    return {};
}

Result<> WriteFile(const QString& path, const PageList& pages) {
    // Refuse what no reader would take back before touching the disk: writing it would
    // replace a good file with one that cannot be opened.
    if (Result<> writable = CheckWritable(pages); !writable) return writable;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure(file.errorString());
    // Uses the device's own error text when there is one, and cancelWriting discards the temporary
    // file so path keeps its earlier contents.
    const auto abandon = [&](const QString& fallback) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : fallback;
        file.cancelWriting();
        return Failure(why);
    };
    if (Result<> written = WritePages(file, pages); !written) return abandon(written.Error());
    // The last buffered bytes only reach the disk here. QSaveFile's commit does not notice
    // when they do not (a full disk or a size limit), and would put a cut file in place.
    if (!file.flush()) return abandon(QStringLiteral("The file could not be written completely."));
    // commit renames the finished temporary file over path.
    if (!file.commit()) return Failure(file.errorString());
    return {};
}

} // namespace labelfile
