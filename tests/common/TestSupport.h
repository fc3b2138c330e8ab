#pragma once
#include "platform/LogFont.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace testsupport {

// A fixture file under tests/data.
QString DataPath(const QString& name);
// The shipped data folder of the source tree (data/).
QString ShippedPath(const QString& name);

// Normal-weight "Arial" with this lfHeight (a size in points, as text items store it).
LogFont ArialFont(std::int32_t height, bool italic = false);

// The UTF-8 texts as strings, for tables of expected names.
std::vector<QString> Strings(std::initializer_list<const char*> texts);

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

// Runs action with the process's file size limit set to maxBytes, so that writes fail
// part-way as on a full disk, even for root. Returns false when the limit cannot be set.
bool WithFileSizeLimit(long maxBytes, const std::function<void()>& action);

// What a finished program gave: its exit status (-1 when it crashed or did not finish in
// 30 s), its output and its error output.
struct ProcessRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
    // The output read as one JSON object (empty when it is not one).
    QJsonObject Json() const;
};

// Runs program with args and waits for it. Without a desktop session the display, the Qt
// platform and the runtime folder are removed from its environment.
ProcessRun RunProcess(const QString& program, const QStringList& args, bool desktopSession = true);

} // namespace testsupport
