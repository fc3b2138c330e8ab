// Converting older tagged label files, over the tests' sample files: once the way a file
// on disk is converted (the older file written out, converted into a label file written
// beside its target and renamed over it, then read back from disk), and once in memory
// (the pages built from the bytes, written to and read back from a buffer), which is what
// the conversion fuzz harness does per input. The difference is the file system's share.
#include "model/LabelContext.h"
#include "model/LabelFile.h"
#include "model/LegacyLabel.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Samples {
    LabelTemplateCatalogue catalogue{QStringLiteral(VM_BENCH_DATA_DIR "/catalogue/defaults.ani")};
    std::vector<QByteArray> files;

    Samples() {
        const QDir dir(QStringLiteral(VM_BENCH_DATA_DIR "/legacy"));
        for (const QString& name : dir.entryList({QStringLiteral("*.legacy")}, QDir::Files)) {
            QFile in(dir.filePath(name));
            if (in.open(QIODevice::ReadOnly)) files.push_back(in.readAll());
        }
    }
};

const Samples& Shared() {
    static const Samples samples;
    return samples;
}

void BM_ConvertLegacyThroughFiles(benchmark::State& state) {
    const Samples& s = Shared();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.legacy"));
    const QString target = dir.filePath(QStringLiteral("out.vlm"));
    for (auto _ : state) {
        for (const QByteArray& bytes : s.files) {
            QFile out(source);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) < 0)
                state.SkipWithError("cannot write the sample");
            out.close();
            CatalogueLabelContext context(s.catalogue);
            if (!ConvertLegacyLabel(source, target, context)) continue;
            benchmark::DoNotOptimize(labelfile::ReadFile(target, context.TemplateById(1)).Ok());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.files.size()));
}
BENCHMARK(BM_ConvertLegacyThroughFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertLegacyInMemory(benchmark::State& state) {
    const Samples& s = Shared();
    for (auto _ : state) {
        for (const QByteArray& bytes : s.files) {
            CatalogueLabelContext context(s.catalogue);
            const Result<PageList> pages = legacylabel::BuildPages(bytes, context);
            if (!pages) continue;
            QByteArray file;
            QBuffer out(&file);
            out.open(QIODevice::WriteOnly);
            if (!labelfile::WritePages(out, *pages)) state.SkipWithError("write failed");
            QBuffer in(&file);
            in.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(labelfile::ReadPages(in, context.TemplateById(1)).Ok());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.files.size()));
}
BENCHMARK(BM_ConvertLegacyInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
