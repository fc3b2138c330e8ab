#pragma once
// A CUPS scheduler of the test's own: its configuration, spool, logs and socket in a
// temporary folder, nothing of the machine's printing system used or changed. Queues added
// to it write each job's output into the folder. The scheduler is stopped when the object
// goes, whatever happened.
#include "platform/Result.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace printtest {

class PrivateCups {
public:
    // Starts the scheduler and points this process's CUPS clients (Qt's printers among them)
    // at it. Fails with the reason when the programs are missing or the scheduler does not
    // come up.
    static Result<std::unique_ptr<PrivateCups>> Start();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Adds an enabled queue named name whose printer is described by the PPD text ppd and
    // whose device writes every job into OutputFile(name).
    Result<> AddQueue(const QString& name, const QByteArray& ppd);
    QString OutputFile(const QString& name) const;
    // Waits until the queue has no job left (at most timeoutMs), then moves the output of
    // its last job to target.
    Result<> CollectOutput(const QString& name, const QString& target, int timeoutMs = 60000);
    // The scheduler's records of the jobs it has run (their IPP attributes), one after the
    // other.
    QByteArray JobRecords() const;
    // The scheduler's error log, for failure messages.
    QString ErrorLog() const;

private:
    PrivateCups() = default;
    Result<QString> Client(const QString& program, const QStringList& args) const;

    QTemporaryDir dir_;
    QProcess scheduler_;
};

} // namespace printtest
