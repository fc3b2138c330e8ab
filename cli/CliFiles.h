#pragma once
// The batch tool's checks on the files it reads and writes, shared by its command groups.
#include "platform/Result.h"

#include <QString>
#include <QTextStream>

#include <initializer_list>
#include <utility>

class QImage;

namespace cli {

// Whether two names lead to one existing file.
bool SameFile(const QString& a, const QString& b);

// A file the command reads, with what it is for the error text ("the label file").
using NamedInput = std::pair<QString, const char*>;

// Whether target is one of the inputs, which writing it would destroy; reports the
// refusal on err as one line. Inputs with an empty name are skipped.
bool RefuseOverwrite(const QString& target, std::initializer_list<NamedInput> inputs,
                     QTextStream& err);

// Whether path, when it exists, is a plain file; reports a pipe, a device or a folder on
// err as one line. Opening a pipe would wait for a writer, and a device may never end.
bool CheckPlainFile(const QString& path, QTextStream& err);

// Writes image as a PNG file at path whole or not at all: an existing file stays as it was
// when any part of the write fails.
Result<> WritePngWhole(const QImage& image, const QString& path);

} // namespace cli
