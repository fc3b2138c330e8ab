// libFuzzer entry point for converting an older tagged label file. Besides the sanitizers'
// checks: a conversion succeeds exactly when the text has its "[END]" mark and a failed one
// says why; the pages it builds write a label file that reads back whole, as many pages as
// were written, with every track listing index naming an item. (That pages read back write
// the same bytes again is the page reader harness's check.)
//
// Everything runs in memory: the converter takes the file's bytes and writes through a
// device, so a run costs no files, folders, renames or flushes to disk, only the conversion
// itself.
#include "model/LabelContext.h"
#include "model/LabelFile.h"
#include "model/LegacyLabel.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "tests/fuzz/FuzzQtStart.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const LabelTemplateCatalogue* gCatalogue = nullptr;

QByteArray Written(const PageList& pages) {
    // The file's size is known beforehand; growing the buffer step by step would cost a
    // copy per step.
    qsizetype size = 4;
    for (const auto& page : pages) {
        size += static_cast<qsizetype>(CoverPageFields::kBlockSize) + 4;
        for (const auto& item : page->items)
            size += 4 + static_cast<qsizetype>(item->RecordSize());
    }
    QByteArray bytes;
    bytes.reserve(size);
    QBuffer out(&bytes);
    Check(out.open(QIODevice::WriteOnly));
    Check(labelfile::WritePages(out, pages).Ok());
    return bytes;
}

Result<PageList> ReadBack(const QByteArray& file, const LabelTemplate& placeholder) {
    QBuffer in;
    in.setData(file);
    Check(in.open(QIODevice::ReadOnly));
    Result<PageList> pages = labelfile::ReadPages(in, placeholder);
    Check(in.atEnd());
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::StartHeadlessQt(argc, argv); // text layout needs fonts
    gCatalogue = new LabelTemplateCatalogue(QStringLiteral(VM_FUZZ_CATALOGUE));
    Check(!gCatalogue->Templates().empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The text part is what comes before the first NUL; it must hold the closing mark.
    const QByteArrayView view(bytes);
    const qsizetype nul = view.indexOf('\0');
    const bool hasEnd = (nul < 0 ? view : view.first(nul)).contains("[END]");
    CatalogueLabelContext context(*gCatalogue, StandardCd);
    const Result<PageList> pages = legacylabel::BuildPages(bytes, context);
    Check(pages.Ok() == hasEnd);
    if (!pages) {
        Check(!pages.Error().isEmpty());
        return 0;
    }
    Check(context.CurrentLabelType() >= StandardCd && context.CurrentLabelType() <= SlimlineDvd);
    Check(pages->size() >= 2);

    const QByteArray file = Written(*pages);
    const Result<PageList> back = ReadBack(file, context.TemplateById(1));
    Check(back.Ok());
    Check(back->size() == pages->size());
    for (const auto& page : *back) {
        const std::int32_t list = page->trackListIndex;
        Check(list == -1 || (list >= 0 && static_cast<std::size_t>(list) < page->items.size()));
    }
    return 0;
}
