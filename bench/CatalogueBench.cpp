// Start-up work: reading the shipped catalogue and building a new project from it.
#include "model/CVellumarkDoc.h"
#include "platform/AppPaths.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"

#include <benchmark/benchmark.h>

// Times reading and parsing the shipped catalogue file from scratch on every iteration; the
// template count is passed to DoNotOptimize so the load cannot be dropped.
static void BM_CatalogueLoad(benchmark::State& state) {
    const QString path = apppaths::ShippedFile(QStringLiteral("lbl.ani"));
    for (auto _ : state) {
        LabelTemplateCatalogue catalogue(path);
        benchmark::DoNotOptimize(catalogue.Templates().size());
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);

static void BM_CreateStandardCdProject(benchmark::State& state) {
    const LabelTemplateCatalogue catalogue(apppaths::ShippedFile(QStringLiteral("lbl.ani")));
    CatalogueLabelContext context(catalogue, 0);
    CVellumarkDoc doc(context);
    for (auto _ : state) {
        // The catalogue, context and document are built once, outside the loop, so only
        // CreatePagesForLabelType is timed, repeated on the same document.
        doc.CreatePagesForLabelType();
        benchmark::DoNotOptimize(doc.Pages().size());
    }
}
BENCHMARK(BM_CreateStandardCdProject)->Unit(benchmark::kMicrosecond);
