// Settings files are read key by key; lookups must not scan the whole file each time.
#include "platform/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Writes an ini file of `sections` sections, each with ID and Name keys, then times opening it and
// looking up every section. SetComplexityN and Complexity() fit the time against the section
// count, so a reader whose lookups scan the file would show as quadratic.
static void BM_ProfileFileKeyLookups(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ini"));
    {
        QByteArray content;
        for (int n = 1; n <= sections; ++n)
            content += "[LABEL" + QByteArray::number(n) + "]\nID=" + QByteArray::number(n) +
                       "\nName=label " + QByteArray::number(n) + "\n\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }
    for (auto _ : state) {
        // Built inside the timed loop, so each iteration pays for reading the file as well as for
        // the lookups.
        const ProfileFile ini(path);
        int found = 0;
        for (int n = 1; n <= sections; ++n) {
            const QString section = QStringLiteral("label%1").arg(n);
            // The file writes "[LABELn]" and "ID", while the lookups ask for "labeln" and "id". So
            // `found` counts a section only if ProfileFile matches names regardless of case.
            if (ini.KeyListLength(section, 90) > 0 &&
                ini.GetString(section, QStringLiteral("id")).toInt() == n)
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(sections);
}
BENCHMARK(BM_ProfileFileKeyLookups)
    ->Range(1000, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
