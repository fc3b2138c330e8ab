#pragma once
// The batch tool's subcommands. Each returns the process exit status; results go to out as
// JSON, errors to err as one line.
#include "cli/Exit.h"

#include <QStringList>
#include <QTextStream>

namespace cli {

int Run(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace cli
