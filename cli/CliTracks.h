#pragma once
// The batch tool's track import commands: "tracks playlist FILE.m3u" and
// "tracks folder DIR [--recursive]". Each returns the process exit status (cli::Exit).
#include <QStringList>
#include <QTextStream>

namespace cli {

// args are the words after "tracks".
int Tracks(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace cli
