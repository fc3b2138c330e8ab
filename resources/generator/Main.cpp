// vm_resgen OUTDIR: draws every picture, icon and cursor of the program into OUTDIR, with
// OUTDIR/resources.qrc naming the files to embed. Runs at build time; the same sources
// always give the same bytes.
#include "platform/Result.h"
#include "resources/generator/Families.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Makes the parent folder first; mkpath also succeeds when the folder already exists. QSaveFile
// writes to a temporary file and replaces the path only on commit, so a failed or short write
// leaves any earlier file at the path untouched. Returns an empty Result on success.
Result<> WriteFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Failure(QStringLiteral("cannot make the folder of %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return {};
}

// Lists only the assets marked embedded, in the order the Add functions put them in the list, all
// under the prefix "/".
QByteArray QrcFor(const std::vector<resgen::Asset>& assets) {
    QByteArray qrc;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const resgen::Asset& asset : assets) {
        if (asset.embedded) out << "  <file>" << asset.path << "</file>\n";
    }
    out << "</qresource>\n</RCC>\n";
    // QTextStream buffers its output, so without this flush the returned bytes could lack the
    // closing tags.
    out.flush();
    return qrc;
}

// The order of the Add calls fixes the order of the files in resources.qrc. The first failure
// stops the run, and files written before it stay on disk.
Result<> Generate(const QString& outDir) {
    resgen::AssetList assets;
    resgen::AddBanners(assets);
    resgen::AddDiagrams(assets);
    resgen::AddToolbarStrips(assets);
    resgen::AddToolIcons(assets);
    resgen::AddPageIcons(assets);
    resgen::AddSmallBitmaps(assets);
    resgen::AddCursors(assets);
    resgen::AddAppIcon(assets);
    for (const resgen::Asset& asset : assets.Items()) {
        // Empty bytes are taken as a failed encoding, so no empty file is ever written.
        if (asset.bytes.isEmpty())
            return Failure(QStringLiteral("could not encode %1").arg(asset.path));
        if (Result<> written = WriteFile(outDir + '/' + asset.path, asset.bytes); !written)
            return written;
    }
    // Written last, so resources.qrc appears only after every asset file was written.
    return WriteFile(outDir + QStringLiteral("/resources.qrc"), QrcFor(assets.Items()));
}

} // namespace

// Exit codes: 2 for a wrong argument count, 1 for a failed generation, 0 for success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vm_resgen OUTDIR\n");
        return 2;
    }
    const Result<> done = Generate(QString::fromLocal8Bit(argv[1]));
    if (!done) {
        std::fprintf(stderr, "vm_resgen: %s\n", qPrintable(done.Error()));
        return 1;
    }
    return 0;
}
