/*
 * Runs a CUPS scheduler inside a temporary folder so print tests can drive real queues without
 * touching the machine's own printing. Start finds cupsd, lpadmin and lpstat, lays out the folder
 * and its two configuration files, points CUPS_SERVER at the folder's socket, launches cupsd and
 * polls until lpstat gets an answer. After that, AddQueue registers queues whose file device
 * writes into out/, and CollectOutput waits for a queue to drain and moves its output. Client runs
 * each command-line tool synchronously. The destructor stops the scheduler and clears CUPS_SERVER.
 */
#include "tests/printing/PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>

namespace printtest {
namespace {

// Returns an empty string when the program is found neither on PATH nor in either sbin folder.
QString FindProgram(const QString& name) {
    // The scheduler and lpadmin live in sbin, which a user's PATH often lacks.
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// Writing fewer bytes than given counts as a failure, the same as not being able to open the file.
Result<> WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return Failure(QStringLiteral("Cannot write %1").arg(path));
    return {};
}

} // namespace

Result<std::unique_ptr<PrivateCups>> PrivateCups::Start() {
    const QString cupsd = FindProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || FindProgram(QStringLiteral("lpadmin")).isEmpty() ||
        FindProgram(QStringLiteral("lpstat")).isEmpty())
        return Failure(QStringLiteral("cupsd, lpadmin and lpstat are needed (packages cups, "
                                      "cups-client)"));
    // Uses new because the constructor is private, which make_unique could not reach.
    std::unique_ptr<PrivateCups> cups(new PrivateCups);
    // The temporary folder, with everything the scheduler wrote into it, is removed when the
    // object is destroyed.
    if (!cups->dir_.isValid()) return Failure(QStringLiteral("No temporary folder"));
    const QDir dir(cups->dir_.path());
    // The filters run as the scheduler's own user: they must reach the spool and temp folders.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out"})
        dir.mkpath(QString::fromLatin1(sub));
    // Sets every permission flag Qt defines on tmp, so filters running as another user can create
    // files there.
    QFile::setPermissions(dir.filePath(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777));
    // Converts to the file-system encoding so the paths written into the configuration files match
    // the real folder.
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray socket = root + "/cups.sock";
    // The scheduler listens only on the folder's Unix socket, with no authentication, browsing or
    // web interface, and allows every request.
    if (auto w = WriteText(dir.filePath(QStringLiteral("cupsd.conf")),
                           "Listen " + socket +
                               "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                               "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                               "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                               "    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
        !w)
        return w.GetFailure();
    if (auto w = WriteText(dir.filePath(QStringLiteral("cups-files.conf")),
                           "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " +
                               root + "/cache\nStateDir " + root + "/state\nTempDir " + root +
                               "/tmp\nAccessLog " + root + "/log/access_log\nErrorLog " + root +
                               "/log/error_log\nPageLog " + root + "/log/page_log\nPrintcap " +
                               root + "/printcap\nFileDevice Yes\n");
        !w)
        return w.GetFailure();

    // Every CUPS client of this process, Qt's included, talks to this scheduler only.
    qputenv("CUPS_SERVER", socket);
    // Merges the two output channels, so a single readAll after a crash returns everything cupsd
    // printed.
    cups->scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    // Should the test process die, the scheduler goes with it.
    cups->scheduler_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground so that QProcess tracks the scheduler itself. -c and -s
    // name the two configuration files written above.
    cups->scheduler_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                                   dir.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                                   dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!cups->scheduler_.waitForStarted(10000))
        return Failure(QStringLiteral("cupsd did not start: ") + cups->scheduler_.errorString());
    QElapsedTimer clock;
    clock.start();
    // Checks every 100 ms for up to 20 s. The scheduler counts as ready once its socket exists and
    // lpstat -r succeeds through it.
    while (clock.elapsed() < 20000) {
        // If cupsd exits during startup, this returns its output and the log at once instead of
        // waiting out the 20 s.
        if (cups->scheduler_.state() != QProcess::Running)
            return Failure(QStringLiteral("cupsd stopped: ") +
                           QString::fromLocal8Bit(cups->scheduler_.readAll()) + cups->ErrorLog());
        if (QFileInfo::exists(QString::fromLocal8Bit(socket)) &&
            cups->Client(QStringLiteral("lpstat"), {QStringLiteral("-r")}))
            return cups;
        QThread::msleep(100);
    }
    return Failure(QStringLiteral("cupsd did not answer on its socket: ") + cups->ErrorLog());
}

// Asks the scheduler to stop and waits 10 s, then kills it. Unsetting CUPS_SERVER keeps later CUPS
// clients in this process from trying to reach the dead socket.
PrivateCups::~PrivateCups() {
    if (scheduler_.state() != QProcess::NotRunning) {
        scheduler_.terminate();
        if (!scheduler_.waitForFinished(10000)) {
            scheduler_.kill();
            scheduler_.waitForFinished(5000);
        }
    }
    qunsetenv("CUPS_SERVER");
}

// Waits up to 30 s. A timeout, a crash or a nonzero exit gives a failure carrying the tool's
// stderr. A missing program gives an empty path, and the start then fails the same way.
Result<QString> PrivateCups::Client(const QString& program, const QStringList& args) const {
    QProcess p;
    p.start(FindProgram(program), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Failure(program + QStringLiteral(" failed: ") +
                       QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

Result<> PrivateCups::AddQueue(const QString& name, const QByteArray& ppd) {
    // The PPD is kept in the folder under the queue's name, so queues with different names do not
    // overwrite each other's PPD.
    const QString ppdFile = QDir(dir_.path()).filePath(name + QStringLiteral(".ppd"));
    if (auto w = WriteText(ppdFile, ppd); !w) return w;
    // -E enables the queue and lets it accept jobs; -v sets the file device to OutputFile(name).
    const Result<QString> added =
        Client(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file://") + OutputFile(name), QStringLiteral("-P"), ppdFile});
    if (!added) return added.GetFailure();
    return {};
}

QString PrivateCups::OutputFile(const QString& name) const {
    return QDir(dir_.path()).filePath(QStringLiteral("out/") + name + QStringLiteral(".out"));
}

// lpstat -o name lists the queue's unfinished jobs, so empty output means every job is done. The
// timeout is checked only after a listing, so at least one check always runs.
Result<> PrivateCups::CollectOutput(const QString& name, const QString& target, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const Result<QString> jobs = Client(QStringLiteral("lpstat"), {QStringLiteral("-o"), name});
        if (!jobs) return jobs.GetFailure();
        if (jobs->trimmed().isEmpty()) break;
        if (clock.elapsed() > timeoutMs)
            return Failure(QStringLiteral("The job did not finish: ") + *jobs + ErrorLog());
        QThread::msleep(100);
    }
    const QString out = OutputFile(name);
    // A missing output file has size 0, so it fails here as well.
    if (QFileInfo(out).size() <= 0)
        return Failure(QStringLiteral("The queue wrote nothing: ") + ErrorLog());
    // Removes the target first because QFile::rename does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::rename(out, target)) return Failure(QStringLiteral("Cannot move ") + out);
    return {};
}

QByteArray PrivateCups::JobRecords() const {
    QByteArray all;
    const QDir spool(QDir(dir_.path()).filePath(QStringLiteral("spool")));
    // Concatenates, in name order, the spool files whose names begin with "c"; files that cannot
    // be opened are skipped.
    for (const QString& f : spool.entryList({QStringLiteral("c*")}, QDir::Files, QDir::Name)) {
        QFile file(spool.filePath(f));
        if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    return all;
}

QString PrivateCups::ErrorLog() const {
    QFile log(QDir(dir_.path()).filePath(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    // Only the last 4000 bytes are kept, to keep failure messages short. A missing log gives an
    // empty string.
    return QString::fromLocal8Bit(log.readAll().right(4000));
}

} // namespace printtest
