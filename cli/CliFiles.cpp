#include "cli/CliFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace cli {

bool SameFile(const QString& a, const QString& b) {
    const QString file = QFileInfo(a).canonicalFilePath();
    return !file.isEmpty() && file == QFileInfo(b).canonicalFilePath();
}

bool RefuseOverwrite(const QString& target, std::initializer_list<NamedInput> inputs,
                     QTextStream& err) {
    for (const auto& [input, what] : inputs) {
        if (input.isEmpty() || !SameFile(target, input)) continue;
        err << "vellumark-cli: cannot write " << target << ": it is " << what << "\n";
        return true;
    }
    return false;
}

bool CheckPlainFile(const QString& path, QTextStream& err) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return true;
    err << "vellumark-cli: not a plain file: " << path << "\n";
    return false;
}

Result<> WritePngWhole(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure(file.errorString());
    QImageWriter writer(&file, "png");
    QString why;
    if (!writer.write(image))
        why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    // The last buffered bytes reach the disk only here; commit would not notice when they
    // do not (a full disk or a size limit) and would put a cut file in place.
    else if (!file.flush())
        why = QStringLiteral("The file could not be written completely.");
    if (!why.isEmpty()) {
        file.cancelWriting();
        return Failure(why);
    }
    if (!file.commit()) return Failure(file.errorString());
    return {};
}

} // namespace cli
