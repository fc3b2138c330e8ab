#include "cli/CliFiles.h"

#include <QBuffer>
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
    // Encoded in memory first: a failed write then comes from the file alone, where it is
    // caught, and never from inside the PNG encoder, which prints its own complaint.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return Failure(writer.errorString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure(file.errorString());
    // The last buffered bytes reach the disk only at the flush; commit would not notice
    // when they do not (a full disk or a size limit) and would put a cut file in place.
    if (file.write(png) != png.size() || !file.flush()) {
        file.cancelWriting();
        return Failure(QStringLiteral("The file could not be written completely."));
    }
    if (!file.commit()) return Failure(file.errorString());
    return {};
}

} // namespace cli
