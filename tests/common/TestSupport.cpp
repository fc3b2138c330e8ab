/*
 * Helpers shared by the tests: paths into the test and shipped data folders built from
 * compile-time macros, a ready-made Arial LogFont, whole-file reading and writing, a scope that
 * caps the size of files the process may write, and a runner that starts a child program and
 * collects its exit status and both outputs. The functions keep no state between calls.
 */
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

QString DataPath(const QString& name) {
    // VM_TEST_DATA_DIR must be a string literal macro, since it is joined to "/" by literal
    // concatenation at compile time.
    return QStringLiteral(VM_TEST_DATA_DIR "/") + name;
}
QString ShippedPath(const QString& name) {
    return QStringLiteral(VM_SHIPPED_DATA_DIR "/") + name;
}

LogFont ArialFont(std::int32_t height, bool italic) {
    LogFont f;
    f.lfHeight = height;
    f.lfWeight = FW_NORMAL;
    f.lfItalic = italic ? 1 : 0;
    f.lfPitchAndFamily = FF_SWISS;
    f.SetFaceName("Arial");
    return f;
}

std::vector<QString> Strings(std::initializer_list<const char*> texts) {
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A file that cannot be opened is skipped without any report.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

bool WithFileSizeLimit(long maxBytes, const std::function<void()>& action) {
    rlimit saved{};
    // Only the soft limit is lowered; the saved limits are restored after the action, and a
    // maxBytes above the hard limit makes setrlimit fail and the function return false.
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(maxBytes);
    // SIGXFSZ would otherwise end the process when a write crosses the limit; ignored, the write
    // fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, oldHandler);
        return false;
    }
    action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return true;
}

QJsonObject ProcessRun::Json() const {
    return QJsonDocument::fromJson(out).object();
}

ProcessRun RunProcess(const QString& program, const QStringList& args, bool desktopSession) {
    QProcess p;
    if (!desktopSession) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    // Waits up to 30 000 ms; a crash gives exitStatus CrashExit and so a status of -1.
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace testsupport
