/*
 * Locates the shipped data folder and the per-user folders. ShippedDataDir tries the executable's
 * folder, then ../share/vellumark beside it, taking the presence of lbl.ani as the sign of a data
 * folder. Failing both, it uses the install folder fixed at build time. The user folders follow
 * the XDG variables, fall back to folders under home, and are created on every call.
 * UserFileSeeded combines both sides: it returns a per-user copy of a shipped file, copying the
 * file in on first use.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#ifndef VELLUMARK_INSTALL_DATADIR
// Used only when the build does not define its own install folder.
#define VELLUMARK_INSTALL_DATADIR "/usr/local/share/vellumark"
#endif

namespace apppaths {
namespace {

QString ExecutableDir() {
    // applicationDirPath needs an application object to exist.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object (early start-up, some tools) ask the kernel.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // /proc/self/exe links to the running executable. Where it is absent, the current folder is
    // used instead.
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

QString EnvDir(const char* variable, const QString& fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    // Empty or relative values are ignored, as the XDG base directory rules require.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

QString EnsureDir(const QString& path) {
    // The result of mkpath is not checked, so the path comes back even if it could not be created.
    QDir().mkpath(path);
    return path;
}

} // namespace

QString ShippedDataDir() {
    const QString exeDir = ExecutableDir();
    // Build tree: the data is copied beside the executables.
    if (QFileInfo::exists(exeDir + QStringLiteral("/lbl.ani"))) return exeDir;
    // Relocatable install: <prefix>/bin/../share/vellumark.
    const QString relative = QDir::cleanPath(exeDir + QStringLiteral("/../share/vellumark"));
    if (QFileInfo::exists(relative + QStringLiteral("/lbl.ani"))) return relative;
    // Neither candidate holds lbl.ani.
    return QStringLiteral(VELLUMARK_INSTALL_DATADIR);
}

QString ShippedFile(const QString& name) {
    return ShippedDataDir() + QLatin1Char('/') + name;
}

QString UserConfigDir() {
    return EnsureDir(EnvDir("XDG_CONFIG_HOME", QStringLiteral(".config")) +
                     QStringLiteral("/vellumark"));
}

QString UserCacheDir() {
    return EnsureDir(EnvDir("XDG_CACHE_HOME", QStringLiteral(".cache")) +
                     QStringLiteral("/vellumark"));
}

QString UserFileSeeded(const QString& name) {
    const QString target = UserConfigDir() + QLatin1Char('/') + name;
    // A copy that already exists is kept, even when the shipped file is newer.
    if (QFileInfo::exists(target)) return target;
    const QString shipped = ShippedFile(name);
    // With no shipped file, the target path is returned even though it does not exist yet.
    if (!QFileInfo::exists(shipped)) return target;
    // Copy through a temporary name so a half-written copy never passes for the real one.
    const QString partial = target + QStringLiteral(".partial");
    // QFile::copy refuses to overwrite, so a partial copy left by an earlier failed run has to go
    // first.
    QFile::remove(partial);
    if (QFile::copy(shipped, partial)) {
        // The copy carries the shipped file's possibly read-only mode, so it is set to owner
        // read-write and read for everyone else.
        QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (QFile::rename(partial, target)) return target;
        QFile::remove(partial);
    }
    // Any failure falls back to the shipped file, which is readable but maybe not writable.
    return shipped;
}

void OpenUserGuide() {
    // The result of openUrl is ignored.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ShippedFile(QStringLiteral("help/index.html"))));
}

} // namespace apppaths
