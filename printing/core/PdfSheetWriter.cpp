#include "printing/core/PdfSheetWriter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

// The file as the PDF engine writes it, watched: the engine takes a short write (a full
// disk) for a whole one, and so would the file left behind.
class CheckedOutput : public QIODevice {
public:
    explicit CheckedOutput(QSaveFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        if (failed_) return -1;
        if (file_.write(data, length) != length) failed_ = true;
        return failed_ ? -1 : length;
    }

private:
    QSaveFile& file_;
    bool failed_ = false;
};

QPageLayout PageLayoutOf(const DevMode& mode) {
    QPageSize size(QPageSize::id(mode.paperSize));
    if (!size.isValid()) size = QPageSize(QPageSize::A4);
    const auto orientation = mode.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

PdfSheetWriter::PdfSheetWriter(QString path, int dpi) : path_(std::move(path)), dpi_(dpi) {}

PdfSheetWriter::~PdfSheetWriter() {
    if (painter_.isActive()) painter_.end();
    // Without Finish the temporary file goes and the target stays as it was.
    writer_.reset();
    output_.reset();
    if (file_) file_->cancelWriting();
}

Result<> PdfSheetWriter::ResetDC(const DevMode& mode) {
    mode_ = mode;
    return {};
}

Result<> PdfSheetWriter::StartDoc(const QString& documentName) {
    if (file_) return {};
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        const QString why = file_->errorString();
        file_.reset();
        return Failure(QStringLiteral("Cannot write %1: %2").arg(path_, why),
                       Failure::Kind::CannotOpen);
    }
    output_ = std::make_unique<CheckedOutput>(*file_);
    writer_ = std::make_unique<QPdfWriter>(output_.get());
    writer_->setResolution(dpi_);
    writer_->setTitle(documentName);
    writer_->setCreator(QStringLiteral("Vellumark"));
    return {};
}

Result<> PdfSheetWriter::StartPage() {
    if (!writer_) return Failure(QStringLiteral("The PDF document has not been started."));
    // The layout set now is the one of the page that begins.
    if (!writer_->setPageLayout(PageLayoutOf(mode_)))
        return Failure(QStringLiteral("The PDF page cannot take the paper size."));
    if (!painter_.isActive()) {
        if (!painter_.begin(writer_.get()))
            return Failure(QStringLiteral("Cannot write %1.").arg(path_));
    } else if (!writer_->newPage()) {
        return Failure(QStringLiteral("Cannot add a page to %1.").arg(path_));
    }
    ++pages_;
    return {};
}

void PdfSheetWriter::StretchBlt(const QImage& bitmap, const QRect& target) {
    if (!painter_.isActive()) return;
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.drawImage(target, bitmap);
}

Result<> PdfSheetWriter::Finish() {
    if (painter_.isActive()) painter_.end();
    writer_.reset();
    const bool writeFailed = output_ && output_->Failed();
    output_.reset();
    if (!file_) return Failure(QStringLiteral("Nothing was printed."));
    // The last buffered bytes reach the disk only at the flush, and commit would put the
    // file in place without them when they do not (a full disk).
    if (writeFailed || !file_->flush()) {
        file_->cancelWriting();
        file_.reset();
        return Failure(QStringLiteral("Cannot write %1: the file could not be written completely.")
                           .arg(path_));
    }
    if (aborted_ || pages_ == 0) {
        file_->cancelWriting();
        file_.reset();
        return Failure(aborted_ ? QStringLiteral("The printing was cancelled.")
                                : QStringLiteral("Nothing was printed."));
    }
    const bool committed = file_->commit();
    const QString why = file_->errorString();
    file_.reset();
    if (!committed) return Failure(QStringLiteral("Cannot write %1: %2").arg(path_, why));
    return {};
}
