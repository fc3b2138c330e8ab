#pragma once
// The batch tool's gallery commands: "gallery" (the folder list and the pictures a category
// shows) and "thumbnail" (a picture's gallery thumbnail as PNG).
#include <QStringList>
#include <QTextStream>

namespace cli {

bool IsGalleryCommand(const QString& command);
// Runs a gallery command with the arguments after its name; returns the exit status.
int RunGalleryCommand(const QString& command, const QStringList& args, QTextStream& out,
                      QTextStream& err);

} // namespace cli
