// libFuzzer entry point for reading an M3U playlist from untrusted bytes. Besides the
// sanitizers' checks: every entry is one non-empty line; an entry below the playlist's
// folder resolves to a clean absolute path whose ".." climbing stops at the root; and a
// missing file's title is a cell that the track listing stores as one line.
#include "tracks/Playlist.h"
#include "tracks/TrackEntry.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Entries the resolver keeps as they are: absolute paths, drive paths, file: URLs.
bool NamesItsOwnPlace(QString entry) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    entry.replace(u'\\', u'/');
    return entry.startsWith(u'/') || drive.match(entry).hasMatch() ||
           entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const playlist::Entries entries = playlist::Parse(bytes);
    if (size == 0) Check(!entries.hasLines);
    Check(entries.paths.size() <= size);
    const QString list = QStringLiteral("/music/lists/party.m3u");
    for (const QString& entry : entries.paths) {
        Check(!entry.isEmpty() && !entry.contains(u'\n'));
        const QString resolved = playlist::Resolve(entry, list);
        Check(!resolved.isEmpty());
        if (!NamesItsOwnPlace(entry)) {
            Check(resolved.startsWith(u'/'));
            Check(!resolved.contains(QLatin1String("/../")) &&
                  !resolved.endsWith(QLatin1String("/..")));
        }
        const std::string title = CellBytes(playlist::MissingTitle(entry));
        Check(title.find('\n') == std::string::npos && title.find('\r') == std::string::npos);
    }
    return 0;
}
