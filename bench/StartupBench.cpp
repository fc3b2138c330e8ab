// From process start to the first painted frame: the program opened on a 200-item project
// (the items on its first page, the one it shows), quitting as soon as its label view has
// painted (VELLUMARK_EXIT_AFTER_FIRST_PAINT). Each repetition is one whole run; the median
// is the figure to read.
#include "bench/BusyProject.h"
#include "model/LabelFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StartToFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("busy.vlm"));
    if (Result<> saved = labelfile::WriteFile(file, BusyProject(Disc).doc.Pages()); !saved) {
        state.SkipWithError(qPrintable(saved.Error()));
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELLUMARK_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    // A settings folder of its own: a first run, every time.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    for (auto _ : state) {
        QDir(dir.filePath(QStringLiteral("config"))).removeRecursively();
        QProcess program;
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(VM_PROGRAM_PATH), {file});
        if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit ||
            program.exitCode() != 0) {
            state.SkipWithError("the program did not start and paint");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_StartToFirstPaint)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
