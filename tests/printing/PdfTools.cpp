/*
 * Runs poppler's pdfinfo and pdftoppm as child processes through Run, which turns a timeout, a
 * crash or a nonzero exit into a Failure carrying the tool's error output. PdfPageSizes parses
 * pdfinfo's per-page size lines, and RasterisePdf lets pdftoppm write one PNG per page into a
 * temporary folder and loads them back.
 */
#include "tests/printing/PdfTools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace printtest {
namespace {

Result<QString> Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits at most 60 seconds; a tool that runs longer counts as failed, as does one that crashes
    // or exits nonzero.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Failure(program + QStringLiteral(" failed: ") +
                       QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

bool PopplerAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

Result<std::vector<QSizeF>> PdfPageSizes(const QString& pdf) {
    // The -f 1 -l 1000 arguments ask for one size line per page, from page 1 to page 1000, so
    // later pages are not listed.
    const Result<QString> info =
        Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1000"), pdf});
    if (!info) return info.GetFailure();
    // MultilineOption lets ^ match at every line start, so "Page    1 size: 595.276 x 841.89 pts"
    // gives (595.276, 841.89). Output with no matching line yields an empty list, not a failure.
    static const QRegularExpression line(
        QStringLiteral(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"),
        QRegularExpression::MultilineOption);
    std::vector<QSizeF> sizes;
    for (auto it = line.globalMatch(*info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

Result<std::vector<QImage>> RasterisePdf(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    if (const Result<QString> ran =
            Run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
        !ran)
        return ran.GetFailure();
    std::vector<QImage> pages;
    const QStringList files =
        QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

} // namespace printtest
