// vellumark-cli: the headless batch front end over the label libraries.
#include "cli/CliCommands.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    // The tool never opens a window: everything renders off-screen, whatever platform the
    // session names for its programs (one that needs a display would abort without it).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session Qt warns about a missing runtime folder on stderr, which
    // scripts read as our error channel: give it a private one.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime =
            QDir::tempPath() + QStringLiteral("/vellumark-runtime-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // Fonts and the clipboard need a GUI application, never widgets.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vellumark"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = cli::Run(app.arguments().mid(1), out, err);
    out.flush();
    // Output cut short (a full disk) must not pass for a result.
    if (out.status() != QTextStream::Ok && status == cli::Ok) {
        err << "vellumark-cli: the output could not be written\n";
        status = cli::Failed;
    }
    err.flush();
    return status;
}
