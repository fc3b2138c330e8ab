/*
 * Reads and writes the user's folders in the settings file and provides the name order and path
 * helpers. LoadFolders reads "foldernum" as a C-style leading number cut to 16 signed bits, reads
 * that many numbered keys, then appends every sub-folder of the clipart root. SaveFolders writes
 * back only the entries outside the clipart root, so the built-in categories are listed again from
 * disk on each load rather than stored.
 */
#include "gallery/GalleryFolders.h"

#include "gallery/GalleryMarker.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace gallery {
namespace {

const QString kCountKey = QStringLiteral("foldernum");
const QString kFolderKey = QStringLiteral("folder");

// The leading decimal number of a settings value as the C library reads one (blanks, a
// sign, digits up to the first other character), or nothing without digits. Saturates
// instead of overflowing.
std::optional<std::int64_t> LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    // For example, "  -12abc" skips the blanks, takes the sign, then reads 12, giving -12.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    std::int64_t value = 0;
    const qsizetype firstDigit = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i].unicode() - u'0'), INT32_MAX);
    // With no digit after the optional sign, as in "+" or "abc", there is no number.
    if (i == firstDigit) return std::nullopt;
    return negative ? -value : value;
}

// How many numbered folder keys "foldernum" announces: its value taken as a 16-bit signed
// number, 0 when that is not positive or the value is no number.
int AnnouncedCount(const QString& value) {
    const std::optional<std::int64_t> n = LeadingNumber(value);
    if (!n) return 0;
    // Keeps the low 16 bits as a signed value: 5 stays 5, 65541 gives 5, and 40000 gives -25536,
    // then 0. The saturated 2147483647 and -1 both give -1, then 0.
    const auto count = static_cast<std::int16_t>(static_cast<std::uint16_t>(*n & 0xffff));
    return std::max<int>(count, 0);
}

// The sub-folders of root in name order ("." and ".." are never listed).
QStringList SubFolders(const QString& root) {
    // Hidden sub-folders are listed as categories too.
    QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}

} // namespace

bool NameLess(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // For example, "apple" sorts before "Banana". The tie "Apple"/"apple" is broken
    // case-sensitively, putting "Apple" first.
    if (folded != 0) return folded < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

bool InsideFolder(const QString& folder, const QString& root) {
    if (root.isEmpty()) return false;
    // One trailing slash is dropped, and the prefix test includes "/". So "/clip/a" is inside
    // "/clip/", but "/clipart2" is not inside "/clip".
    const QString base = root.endsWith(u'/') ? root.chopped(1) : root;
    return folder == base || folder.startsWith(base + u'/');
}

bool GalleryFolders::AddFolder(const QString& stored) {
    const QFileInfo info(stored);
    if (info.exists() && !info.isDir()) return false;
    folders_.push_back(stored);
    return true;
}

GalleryFolders GalleryFolders::LoadFolders(const QString& settingsPath,
                                           const QString& clipartRoot) {
    GalleryFolders list;
    const ProfileFile settings(settingsPath);
    const int count = AnnouncedCount(settings.GetString(kSettingsSection, kCountKey));
    for (int i = 0; i < count; ++i) {
        const QString value = settings.GetString(kSettingsSection, kFolderKey + QString::number(i),
                                                 QString(), kMaxFolderChars + 1);
        // Empty or missing keys are skipped without renumbering. "foldernum=3" with only folder0
        // and folder2 gives two folders.
        if (!value.isEmpty()) list.AddFolder(value);
    }
    // An empty root adds no built-in categories rather than listing some other folder's
    // sub-folders.
    if (!clipartRoot.isEmpty()) {
        for (const QString& name : SubFolders(clipartRoot))
            list.AddFolder(PictureInFolder(clipartRoot, name));
    }
    return list;
}

std::vector<QString> GalleryFolders::SavedFolders(const QString& clipartRoot) const {
    std::vector<QString> saved;
    for (const QString& folder : folders_)
        if (!InsideFolder(WithoutUserMarker(folder), clipartRoot)) saved.push_back(folder);
    return saved;
}

Result<> GalleryFolders::SaveFolders(const QString& settingsPath,
                                     const QString& clipartRoot) const {
    const std::vector<QString> saved = SavedFolders(clipartRoot);
    QStringList lines;
    // The count written equals the number of folder lines, renumbered from 0, so a reload reads
    // exactly these keys.
    lines << kCountKey + u'=' + QString::number(saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        lines << kFolderKey + QString::number(i) + u'=' + saved[i];
    ProfileFile settings(settingsPath);
    // A file that could not be loaded returns its load failure before anything is written.
    if (!settings.Loaded()) return settings.Loaded();
    return settings.WriteSection(kSettingsSection, lines);
}

QString DisplayName(const QString& stored) {
    const qsizetype slash = stored.lastIndexOf(u'/');
    QString name = slash >= 0 ? stored.mid(slash + 1) : stored;
    // A path ending in a slash, or whose last element is only the marker, shows in full.
    if (name.isEmpty() || name == kUserMarker) name = stored;
    if (HasUserMarker(name)) return QStringLiteral("-- ") + WithoutUserMarker(name);
    return name;
}

} // namespace gallery
