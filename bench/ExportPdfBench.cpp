// Printing a busy project into a PDF: a standard CD project whose disc holds 175 shapes,
// 20 texts and 5 JPEG pictures of 2000 x 2000, every sheet at 300 dpi. Once as the batch
// tool runs it (the whole command, from process start to the file written), once in
// process (the print run and the PDF alone). The PDF's size is the counter pdf_MB.
#include "bench/BusyProject.h"
#include "model/LabelFile.h"
#include "printing/core/ExportPdf.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDpi = 300;

void BM_ExportPdfCommand(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("busy.vlm"));
    const QString pdf = dir.filePath(QStringLiteral("busy.pdf"));
    if (Result<> saved = labelfile::WriteFile(file, BusyProject(Disc, true).doc.Pages()); !saved) {
        state.SkipWithError(qPrintable(saved.Error()));
        return;
    }
    for (auto _ : state) {
        QProcess cli;
        QElapsedTimer clock;
        clock.start();
        cli.start(QStringLiteral(VM_CLI_PATH),
                  {QStringLiteral("export-pdf"), file, pdf, QStringLiteral("--catalogue"),
                   QStringLiteral(VM_SHIPPED_DATA_DIR "/lbl.ani"), QStringLiteral("--dpi"),
                   QString::number(kDpi)});
        if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit ||
            cli.exitCode() != 0) {
            state.SkipWithError(qPrintable(QString::fromLocal8Bit(cli.readAllStandardError())));
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

void BM_ExportPdfInProcess(benchmark::State& state) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("busy.pdf"));
    BusyProject project(Disc, true);
    for (auto _ : state) {
        const Result<std::vector<PrintedSheet>> sheets = ExportPdf(project.doc, pdf, kDpi);
        if (!sheets) {
            state.SkipWithError(qPrintable(sheets.Error()));
            return;
        }
    }
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_ExportPdfCommand)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdfInProcess)->Iterations(3)->Unit(benchmark::kMillisecond);
