#include "tests/fuzz/FuzzQtStart.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

// fontconfig keeps the font patterns Qt asked for until the process ends, which the leak
// check at exit reports; they do not grow with the inputs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace fuzzsupport {

void StartHeadlessQt(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    static QGuiApplication app(*argc, *argv);
}

} // namespace fuzzsupport
