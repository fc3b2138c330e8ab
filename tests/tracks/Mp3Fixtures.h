#pragma once
// Small MP3 files made in the tests: an ID3v2 tag in front of a few valid MPEG audio frames,
// an ID3v1 tag behind them, each part optional.
#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "tests/platform/QtPrinters.h"
#include "tracks/TrackEntry.h"

#include <ostream>

// Rows in test failures: their five texts.
void PrintTo(const TrackEntry& row, std::ostream* out);

namespace mp3fixtures {

// The text encodings of ID3v2 text frames, by their code in the frame.
enum class Encoding { Latin1 = 0, Utf16 = 1, Utf16BE = 2, Utf8 = 3 };

struct Frame {
    Frame(std::string frameId, QString frameText, Encoding textEncoding = Encoding::Latin1,
          bool bigEndian = false)
        : id(std::move(frameId)), text(std::move(frameText)), encoding(textEncoding),
          bigEndianBom(bigEndian) {}
    // A frame whose content is given byte for byte.
    static Frame Raw(std::string frameId, QByteArray content) {
        Frame frame(std::move(frameId), {});
        frame.raw = std::move(content);
        return frame;
    }

    std::string id; // "TIT2", ...
    QString text;
    Encoding encoding = Encoding::Latin1;
    bool bigEndianBom = false; // Utf16 only: FE FF instead of FF FE
    QByteArray raw;            // when not empty, the frame's content as it is
};

// An ID3v2 tag of major version 3 or 4 holding the frames, followed by padding zero bytes.
QByteArray Id3v2Tag(int version, const std::vector<Frame>& frames, int padding = 0);
// A 128-byte ID3v1.1 tag (a track of 0 writes ID3v1.0).
QByteArray Id3v1Tag(const QString& title, const QString& artist, const QString& album,
                    int track = 0);
// count silent MPEG-1 Layer III frames, 128 kbit/s at 44.1 kHz, 417 bytes each: 1000 of
// them last 26.1 s.
QByteArray MpegFrames(int count);
// The bytes as a file in folder; its path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);
// A tagged file of a few frames: TRCK, TIT2, TPE2, TALB and TLEN (in milliseconds) as
// given, each left out when empty, in an ID3v2.4 tag of UTF-8 frames.
QByteArray TaggedMp3(const QString& number, const QString& title, const QString& artist,
                     const QString& album, const QString& lengthMs);

} // namespace mp3fixtures
