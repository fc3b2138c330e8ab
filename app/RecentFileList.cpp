/*
 * Mirrors the list between memory and one settings group: the constructor reads it once, and each
 * change rewrites all four keys, syncs them and emits changed.
 */
#include "app/RecentFileList.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Recent File List");

// Zero-based index to one-based key: index 0 is "File1".
QString KeyOf(int i) {
    return QStringLiteral("File%1").arg(i + 1);
}

} // namespace

RecentFileList::RecentFileList(QSettings* settings, QObject* parent)
    : QObject(parent), ownSettings_(settings ? nullptr : std::make_unique<QSettings>()),
      settings_(settings ? settings : ownSettings_.get()) {
    settings_->beginGroup(kSection);
    for (int i = 0; i < kSize; ++i) {
        const QString file = settings_->value(KeyOf(i)).toString();
        // Empty and repeated stored entries are skipped, so an empty File1 with File2 set loads as
        // a one-entry list.
        if (!file.isEmpty() && !files_.contains(file)) files_ << file;
    }
    settings_->endGroup();
}

RecentFileList::~RecentFileList() = default;

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) return;
    const QString file = QFileInfo(path).absoluteFilePath();
    files_.removeAll(file);
    // Example: with a,b,c,d listed, Add(c) gives c,a,b,d; Add(e) then gives e,c,a,b after d is
    // dropped.
    files_.prepend(file);
    while (files_.size() > kSize)
        files_.removeLast();
    Save();
}

void RecentFileList::Remove(const QString& path) {
    // Both the absolute form and the path as given are removed, since entries read from settings
    // are not made absolute; when neither matched, nothing is saved and changed is not emitted.
    if (files_.removeAll(QFileInfo(path).absoluteFilePath()) + files_.removeAll(path) == 0) return;
    Save();
}

void RecentFileList::Save() {
    settings_->beginGroup(kSection);
    for (int i = 0; i < kSize; ++i) {
        if (i < files_.size())
            settings_->setValue(KeyOf(i), files_[i]);
        else
            settings_->remove(KeyOf(i));
    }
    settings_->endGroup();
    settings_->sync();
    emit changed();
}
