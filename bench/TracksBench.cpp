// Importing a playlist of 1,000 MP3 files of a real size (4 MB each, the tag at the front
// with a TLEN frame): goal under 1 s. Each file holds its tag and a run of MPEG frames,
// and is then extended to 4 MB without writing the rest (a sparse tail, which reads as
// zeros): a reader that went through whole files would still copy 4 GB, while the import
// should read only the tags and the file ends TagLib looks at for trailing tags.
// Beside it: 100 files without TLEN frames, whose length comes from the audio stream. Their
// frames fill the whole 4 MB, as in a real file (TagLib looks for the last frame from the
// end of the file).
#include "tests/tracks/Mp3Fixtures.h"
#include "tracks/Playlist.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr qint64 kFileBytes = 4 * 1024 * 1024;
// MPEG frames of 417 bytes that fill a 4 MB file.
constexpr int kFullFrames = static_cast<int>(kFileBytes / 417);

// A folder of MP3 files and a playlist naming them all.
struct PlaylistFolder {
    QTemporaryDir dir;
    QString playlist;
    int files;

    PlaylistFolder(int count, bool withLength) : files(count) {
        const QByteArray audio = mp3fixtures::MpegFrames(withLength ? 60 : kFullFrames);
        QByteArray list("#EXTM3U\r\n");
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("track%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
            const QString number = QString::number(i + 1);
            const QByteArray bytes = mp3fixtures::TaggedMp3(
                number, QStringLiteral("Title ") + number, QStringLiteral("Band"),
                QStringLiteral("Album"), withLength ? QStringLiteral("185000") : QString());
            QFile file(mp3fixtures::WriteFile(dir.path(), name, bytes + audio));
            if (!file.resize(kFileBytes)) throw std::runtime_error("cannot size the MP3 file");
            list += "#EXTINF:185,Band - Title\r\n" + name.toUtf8() + "\r\n";
        }
        playlist = mp3fixtures::WriteFile(dir.path(), QStringLiteral("all.m3u"), list);
    }
};

void Import(benchmark::State& state, PlaylistFolder& folder) {
    for (auto _ : state) {
        const Result<playlist::Import> imported = playlist::ImportFile(folder.playlist);
        if (!imported || imported->rows.size() != static_cast<std::size_t>(folder.files) ||
            imported->missing) {
            state.SkipWithError("the playlist did not import every file");
            return;
        }
        benchmark::DoNotOptimize(imported->rows.data());
    }
    state.counters["files"] = folder.files;
}

void BM_ImportPlaylistOf1000FilesWithTlen(benchmark::State& state) {
    static PlaylistFolder folder(1000, true);
    Import(state, folder);
}
BENCHMARK(BM_ImportPlaylistOf1000FilesWithTlen)->Unit(benchmark::kMillisecond);

void BM_ImportPlaylistOf100FullFilesWithoutTlen(benchmark::State& state) {
    static PlaylistFolder folder(100, false);
    Import(state, folder);
}
BENCHMARK(BM_ImportPlaylistOf100FullFilesWithoutTlen)->Unit(benchmark::kMillisecond);

} // namespace
