#pragma once
// A printer that writes every sheet of a run as one page of a single PDF file: each page has
// its sheet's paper size and orientation, the drawing origin is the paper's corner (no
// unprintable margin), and the resolution is the one asked for. The file is written beside
// its target and put in its place only by Finish, so it appears whole or not at all.
#include "platform/Printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QString>

#include <memory>

class CheckedOutput;
class QPdfWriter;
class QSaveFile;

class PdfSheetWriter : public Printer {
public:
    PdfSheetWriter(QString path, int dpi);
    ~PdfSheetWriter() override;

    QString DeviceName() const override { return QStringLiteral("PDF"); }
    QString OutputFile() const override { return path_; }
    Result<> ResetDC(const DevMode& mode) override;
    DevMode Mode() const override { return mode_; }
    int LogPixelsX() const override { return dpi_; }
    int LogPixelsY() const override { return dpi_; }
    int PhysicalOffsetX() const override { return 0; }
    int PhysicalOffsetY() const override { return 0; }
    // The first document opens the file; later ones add their pages to it.
    Result<> StartDoc(const QString& documentName) override;
    Result<> StartPage() override;
    void StretchBlt(const QImage& bitmap, const QRect& target) override;
    Result<> EndPage() override { return {}; }
    Result<> EndDoc() override { return {}; }
    // An aborted document spoils the file: Finish then refuses it.
    void AbortDoc() override { aborted_ = true; }

    // Pages written so far.
    int PageCount() const { return pages_; }
    // Puts the file in place. Fails, leaving nothing behind and any earlier file at the
    // target as it was, when no page was written, a document was aborted or the file could
    // not be written.
    Result<> Finish();

private:
    QString path_;
    int dpi_;
    DevMode mode_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<CheckedOutput> output_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int pages_ = 0;
    bool aborted_ = false;
};

// The paper of a device mode: its DMPAPER size (A4 for a code Qt does not know) turned by
// its orientation, without margins.
QPageLayout PageLayoutOf(const DevMode& mode);
