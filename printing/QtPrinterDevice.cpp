#include "printing/QtPrinterDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Qt's CUPS engine takes the job's options as a flat list of names and values under this
// engine property.
const auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

const char* InputSlotKeyword(int bin) {
    switch (bin) {
    case 1: return "Upper";
    case 2: return "Lower";
    case 3: return "Middle";
    case 4: return "Manual";
    case 5: return "Envelope";
    case 6: return "ManualEnvelope";
    case 7: return "Auto";
    case 8: return "Tractor";
    case 9: return "SmallFormat";
    case 10: return "LargeFormat";
    case 11: return "LargeCapacity";
    case 14: return "Cassette";
    case 15: return "FormSource";
    default: return nullptr;
    }
}

const char* MediaTypeKeyword(int media) {
    switch (media) {
    case 1: return "Plain";
    case 2: return "Transparency";
    case 3: return "Glossy";
    default: return nullptr;
    }
}

// A new, empty file beside target for the PDF being written; empty when none can be made.
// It is made as any new file of the user's is (the umask applies: a temporary file would be
// private to its owner), and takes the permissions of the file it is to replace.
QString PartialName(const QString& target) {
    const QDir dir = QFileInfo(target).absoluteDir();
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name =
            dir.filePath(QStringLiteral(".vellumark-%1.pdf")
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        ::close(fd);
        if (QFileInfo::exists(target)) QFile::setPermissions(name, QFile::permissions(target));
        return name;
    }
    return {};
}

} // namespace

QStringList CupsOptionsFor(const DevMode& mode) {
    QStringList options;
    if (const char* slot = InputSlotKeyword(mode.defaultSource))
        options << QStringLiteral("InputSlot") << QLatin1String(slot);
    if (const char* media = MediaTypeKeyword(mode.mediaType))
        options << QStringLiteral("MediaType") << QLatin1String(media);
    return options;
}

QtPrinterDevice::QtPrinterDevice(const QString& printerName, bool toFile, int copies)
    : printer_(QPrinter::HighResolution), toFile_(toFile) {
    if (!printerName.isEmpty()) printer_.setPrinterName(printerName);
    // Chosen now: the resolution and the printable area the sheet is laid out for follow
    // the output format.
    if (toFile_) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        // A PDF's "high resolution" is 1200 dpi: four times the pixels of a good print,
        // and a file to match. The batch tool's 300 dpi is plenty.
        printer_.setResolution(kFileDpi);
    }
    printer_.setCopyCount(std::max(1, copies));
    printer_.setFullPage(false); // the drawing origin is the printable area's corner
}

QtPrinterDevice::~QtPrinterDevice() = default;

QString QtPrinterDevice::DeviceName() const {
    return printer_.printerName();
}

Result<> QtPrinterDevice::ResetDC(const DevMode& mode) {
    mode_ = mode;
    if (started_ && !pages_.empty()) return {}; // the page in progress keeps its paper
    if (mode.paperSize != 0) {
        const QPageSize size(QPageSize::id(mode.paperSize));
        if (size.isValid()) printer_.setPageSize(size);
    }
    if (mode.orientation == 1 || mode.orientation == 2)
        printer_.setPageOrientation(mode.orientation == 2 ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
    cupsOptions_ = CupsOptionsFor(mode);
    return {};
}

int QtPrinterDevice::LogPixelsX() const {
    return printer_.resolution();
}

int QtPrinterDevice::LogPixelsY() const {
    return printer_.resolution();
}

int QtPrinterDevice::PhysicalOffsetX() const {
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).left();
}

int QtPrinterDevice::PhysicalOffsetY() const {
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).top();
}

Result<> QtPrinterDevice::StartDoc(const QString& documentName) {
    if (toFile_ && outputFile_.isEmpty())
        return Failure(QStringLiteral("No file was named to print into."));
    if (!toFile_ && !printer_.isValid())
        return Failure(
            QStringLiteral("The printer %1 cannot be used.").arg(printer_.printerName()));
    printer_.setDocName(documentName);
    pages_.clear();
    started_ = true;
    return {};
}

Result<> QtPrinterDevice::StartPage() {
    if (!started_) return Failure(QStringLiteral("The print job has not been started."));
    pages_.emplace_back();
    return {};
}

void QtPrinterDevice::StretchBlt(const QImage& bitmap, const QRect& target) {
    if (!pages_.empty()) pages_.back().push_back(Draw{bitmap, target});
}

Result<> QtPrinterDevice::EndDoc() {
    if (!started_) return Failure(QStringLiteral("The print job has not been started."));
    started_ = false;
    QString partial;
    if (toFile_) {
        partial = PartialName(outputFile_);
        if (partial.isEmpty()) return Failure(QStringLiteral("Cannot write %1.").arg(outputFile_));
        printer_.setOutputFileName(partial);
    } else if (!cupsOptions_.isEmpty()) {
        printer_.printEngine()->setProperty(kCupsOptionsProperty, cupsOptions_);
    }
    QPainter painter;
    if (!painter.begin(&printer_)) {
        if (!partial.isEmpty()) QFile::remove(partial);
        return Failure(QStringLiteral("The printer %1 did not take the job.").arg(DeviceName()));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    bool first = true;
    for (std::vector<Draw>& page : pages_) {
        if (!first) printer_.newPage();
        first = false;
        for (Draw& d : page) {
            painter.drawImage(d.target, d.bitmap);
            d.bitmap = QImage(); // one page's pictures at a time
        }
    }
    pages_.clear();
    const bool ended = painter.end();
    if (partial.isEmpty()) {
        if (!ended) return Failure(QStringLiteral("The printing system refused the job."));
        return {};
    }
    // Put the finished file in place in one step; a failure leaves the target as it was.
    if (!ended || QFileInfo(partial).size() == 0 ||
        std::rename(QFile::encodeName(partial).constData(),
                    QFile::encodeName(outputFile_).constData()) != 0) {
        QFile::remove(partial);
        return Failure(QStringLiteral("Cannot write %1.").arg(outputFile_));
    }
    return {};
}

void QtPrinterDevice::AbortDoc() {
    pages_.clear();
    started_ = false;
}
