#pragma once
// The recent-file list of the File menu: the four label files opened or saved last, newest
// first, kept in the user's settings under "Recent File List" as "File1" to "File4".
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

class RecentFileList : public QObject {
    Q_OBJECT

public:
    static constexpr int kSize = 4;

    // Reads the list from settings (the application's own when null). Not owned.
    explicit RecentFileList(QSettings* settings = nullptr, QObject* parent = nullptr);
    ~RecentFileList() override;

    const QStringList& Files() const { return files_; }
    // Puts a file first (moving it when listed already, as its absolute path), drops the
    // oldest beyond four, and saves the list.
    void Add(const QString& path);
    // Takes a file off the list (one that could no longer be opened) and saves the list.
    void Remove(const QString& path);

signals:
    void changed();

private:
    void Save();

    std::unique_ptr<QSettings> ownSettings_;
    QSettings* settings_;
    QStringList files_;
};
