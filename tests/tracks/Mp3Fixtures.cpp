/*
 * Builds MP3 test files byte by byte. Each Frame's text is encoded into an ID3v2 frame body and
 * wrapped in a frame header and a tag header. Silent MPEG audio frames can follow, and Id3v1Tag
 * builds the fixed 128-byte trailer. TaggedMp3 joins a v2.4 tag and four audio frames for the
 * common case, and WriteFile puts any bytes on disk, throwing when it cannot.
 */
#include "tests/tracks/Mp3Fixtures.h"

#include <QFile>

#include <stdexcept>

// Prints each field in quotes, separated by commas and without escaping, for gtest failure
// messages.
void PrintTo(const TrackEntry& row, std::ostream* out) {
    *out << "{";
    for (std::size_t i = 0; i < row.fields.size(); ++i)
        *out << (i ? ", \"" : "\"") << row.fields[i] << "\"";
    *out << "}";
}

namespace mp3fixtures {
namespace {

void PutBigEndian(QByteArray& out, quint32 value) {
    // Most significant byte first: 0x102 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// Seven bits per byte, as ID3v2 writes tag sizes (and frame sizes from version 4 on).
void PutSyncsafe(QByteArray& out, quint32 value) {
    // 200 is 1 × 128 + 72, so it is written as 00 00 01 48; bits above the 28th are dropped.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.append(static_cast<char>((value >> shift) & 0x7F));
}

QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray out;
    // One 16-bit code unit per QChar, with no byte order mark and no terminator; characters
    // outside the BMP stay two surrogate units.
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

QByteArray FrameBody(const Frame& frame) {
    // Raw frames skip encoding, so tests can write bodies that are malformed. Otherwise the body
    // is the encoding byte followed by the text, with no terminating zero.
    if (!frame.raw.isEmpty()) return frame.raw;
    QByteArray body(1, static_cast<char>(frame.encoding));
    switch (frame.encoding) {
    case Encoding::Latin1: body += frame.text.toLatin1(); break;
    case Encoding::Utf16:
        body += frame.bigEndianBom ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        body += Utf16(frame.text, frame.bigEndianBom);
        break;
    case Encoding::Utf16BE: body += Utf16(frame.text, true); break;
    case Encoding::Utf8: body += frame.text.toUtf8(); break;
    }
    return body;
}

QByteArray Fixed(const QString& text, int size) {
    // Cuts the text to size or pads it with zeros: "Song" in 30 gives 4 letters and 26 zero bytes.
    QByteArray out = text.toLatin1().left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

} // namespace

QByteArray Id3v2Tag(int version, const std::vector<Frame>& frames, int padding) {
    QByteArray body;
    for (const Frame& frame : frames) {
        // Each frame is a 4-byte id, a 4-byte size counting only the content, 2 flag bytes, then
        // the content. Version 3 writes that size as plain big-endian and version 4 as syncsafe.
        const QByteArray content = FrameBody(frame);
        body += QByteArray::fromStdString(frame.id);
        if (version >= 4)
            PutSyncsafe(body, static_cast<quint32>(content.size()));
        else
            PutBigEndian(body, static_cast<quint32>(content.size()));
        body += QByteArray(2, '\0'); // flags
        body += content;
    }
    body += QByteArray(padding, '\0');
    QByteArray tag("ID3");
    tag.append(static_cast<char>(version));
    tag.append('\0'); // revision
    tag.append('\0'); // flags
    // The size in the 10-byte header counts the frames and padding but not the header itself.
    PutSyncsafe(tag, static_cast<quint32>(body.size()));
    return tag + body;
}

QByteArray Id3v1Tag(const QString& title, const QString& artist, const QString& album, int track) {
    QByteArray tag("TAG");
    tag +=
        Fixed(title, 30) + Fixed(artist, 30) + Fixed(album, 30) + Fixed(QStringLiteral("2001"), 4);
    // Bytes 28 and 29 of the comment are a zero and the track, which marks ID3v1.1. A track of 0
    // leaves the comment all zeros, which reads as ID3v1.0, and a track above 255 is cut to one
    // byte.
    QByteArray comment = Fixed(QString(), 30);
    if (track > 0) {
        comment[28] = '\0';
        comment[29] = static_cast<char>(track);
    }
    tag += comment;
    tag.append(static_cast<char>(255)); // no genre
    // 3 + 30 + 30 + 30 + 4 + 30 + 1 gives the 128 bytes of an ID3v1 tag.
    return tag;
}

QByteArray MpegFrames(int count) {
    // Sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44.1 kHz, no padding; stereo.
    QByteArray frame("\xFF\xFB\x90\x00", 4);
    // 144 × 128000 / 44100 is 417.96, so an unpadded frame at these settings takes 417 bytes,
    // header included.
    frame.append(QByteArray(417 - 4, '\0'));
    return frame.repeated(count);
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + u'/' + name;
    QFile file(path);
    // A failed open or a short write throws std::runtime_error naming the path, which gtest
    // reports as a failure of the test that called it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    return path;
}

QByteArray TaggedMp3(const QString& number, const QString& title, const QString& artist,
                     const QString& album, const QString& lengthMs) {
    std::vector<Frame> frames;
    const std::pair<const char*, const QString*> fields[] = {{"TRCK", &number},
                                                             {"TIT2", &title},
                                                             {"TPE2", &artist},
                                                             {"TALB", &album},
                                                             {"TLEN", &lengthMs}};
    for (const auto& [id, text] : fields)
        if (!text->isEmpty()) frames.push_back({id, *text, Encoding::Utf8});
    return Id3v2Tag(4, frames, 16) + MpegFrames(4);
}

} // namespace mp3fixtures
