// The rows MP3 tags give: every ID3 version and text encoding, the artist from the band
// frame only, the length from TLEN or else the audio, and damaged files.
#include "tracks/Mp3Tags.h"
#include "platform/TextCodec.h"
#include "tests/tracks/Mp3Fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mp3fixtures;

namespace {

// A row's five texts decoded, in TrackField order.
std::vector<QString> Texts(const TrackEntry& row) {
    std::vector<QString> out;
    for (const std::string& field : row.fields)
        out.push_back(textcodec::Decode(field));
    return out;
}

std::vector<QString> Expect(const char* number, const QString& title, const QString& artist,
                            const char* length, const QString& album) {
    return {QString::fromUtf8(number), title, artist, QString::fromUtf8(length), album};
}

class Mp3Tags : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) {
        return WriteFile(dir.path(), QStringLiteral("t%1.mp3").arg(++count), bytes);
    }
    TrackEntry ReadBytes(const QByteArray& bytes) { return mp3tags::Read(Write(bytes)); }

    QTemporaryDir dir;
    int count = 0;
};

const QString kGreek = QStringLiteral("Καλημέρα");
const QString kAccents = QStringLiteral("Café Crème");

} // namespace

TEST_F(Mp3Tags, EveryVersionAndEncodingDecodesToTheSameText) {
    struct Case {
        int version;
        Encoding encoding;
        bool bigEndianBom;
        QString title;
    } cases[] = {
        {3, Encoding::Latin1, false, kAccents}, {3, Encoding::Utf16, false, kGreek},
        {3, Encoding::Utf16, true, kGreek},     {4, Encoding::Latin1, false, kAccents},
        {4, Encoding::Utf16, false, kGreek},    {4, Encoding::Utf16BE, false, kGreek},
        {4, Encoding::Utf8, false, kGreek},     {4, Encoding::Utf8, false, kAccents},
    };
    for (const Case& c : cases) {
        const std::vector<Frame> frames = {
            {"TRCK", QStringLiteral("3/12"), c.encoding, c.bigEndianBom},
            {"TIT2", c.title, c.encoding, c.bigEndianBom},
            {"TPE2", QStringLiteral("Band"), c.encoding, c.bigEndianBom},
            {"TALB", c.title + u'!', c.encoding, c.bigEndianBom},
            {"TLEN", QStringLiteral("185000"), c.encoding, c.bigEndianBom}};
        const TrackEntry row = ReadBytes(Id3v2Tag(c.version, frames, 32) + MpegFrames(3));
        EXPECT_EQ(Texts(row),
                  Expect("3/12", c.title, QStringLiteral("Band"), "3:05", c.title + u'!'))
            << "ID3v2." << c.version << " encoding " << static_cast<int>(c.encoding);
    }
}

TEST_F(Mp3Tags, Id3v1GivesTitleAlbumAndTrackButNoArtist) {
    const TrackEntry row =
        ReadBytes(MpegFrames(3) + Id3v1Tag(QStringLiteral("Song"), QStringLiteral("Singer"),
                                           QStringLiteral("Record"), 7));
    EXPECT_EQ(Texts(row)[TrackNumber], QStringLiteral("7"));
    EXPECT_EQ(Texts(row)[TrackTitle], QStringLiteral("Song"));
    EXPECT_EQ(Texts(row)[TrackArtist], QString()); // ID3v1 has only a lead performer
    EXPECT_EQ(Texts(row)[TrackAlbum], QStringLiteral("Record"));

    // An ID3v1.0 tag has no track number.
    EXPECT_EQ(ReadBytes(MpegFrames(3) + Id3v1Tag(QStringLiteral("Song"), {}, {}))[TrackNumber], "");
}

TEST_F(Mp3Tags, OnlyTheBandFrameFillsTheArtist) {
    struct Case {
        std::vector<Frame> frames;
        bool withV1;
        const char* artist;
    } cases[] = {
        {{{"TPE1", QStringLiteral("Lead")}, {"TPE2", QStringLiteral("Band")}}, true, "Band"},
        {{{"TPE1", QStringLiteral("Lead")}}, true, ""},
        {{{"TPE1", QStringLiteral("Lead")}, {"TPE2", QString()}}, false, ""},
        {{{"TIT2", QStringLiteral("Only a title")}}, true, ""},
        {{{"TIT2", QStringLiteral("Only a title")}}, false, ""},
    };
    for (const Case& c : cases) {
        QByteArray bytes = Id3v2Tag(3, c.frames) + MpegFrames(3);
        if (c.withV1) bytes += Id3v1Tag(QStringLiteral("Old"), QStringLiteral("Old artist"), {});
        EXPECT_EQ(Texts(ReadBytes(bytes))[TrackArtist], QString::fromUtf8(c.artist));
    }
}

TEST_F(Mp3Tags, TheId3v2FrameWinsOverTheId3v1Field) {
    const QByteArray bytes =
        Id3v2Tag(4, {{"TIT2", QStringLiteral("New title")}}) + MpegFrames(3) +
        Id3v1Tag(QStringLiteral("Old title"), {}, QStringLiteral("Old album"), 2);
    EXPECT_EQ(Texts(ReadBytes(bytes)),
              Expect("2", QStringLiteral("New title"), {}, "", QStringLiteral("Old album")));
}

TEST_F(Mp3Tags, LengthFromTlenOrElseFromTheAudio) {
    // 200 frames of 1152 samples at 44.1 kHz: 5.2 s.
    const QByteArray audio = MpegFrames(200);
    struct Case {
        std::vector<Frame> frames;
        const char* length;
    } cases[] = {
        {{{"TLEN", QStringLiteral("3723000")}}, "62:03"}, // the tag is believed
        {{{"TLEN", QStringLiteral("abc")}}, ""},          // present but not a number
        {{{"TLEN", QString()}}, ""},
        {{{"TIT2", QStringLiteral("No length")}}, "0:05"}, // no TLEN: the audio's duration
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBytes(Id3v2Tag(4, c.frames) + audio)[TrackLength], c.length);
    EXPECT_EQ(ReadBytes(audio + Id3v1Tag(QStringLiteral("v1 only"), {}, {}))[TrackLength], "0:05");
}

TEST_F(Mp3Tags, UnreadableOrUntaggedFilesGiveEmptyRows) {
    const TrackEntry empty;
    EXPECT_EQ(mp3tags::Read(dir.path() + QStringLiteral("/missing.mp3")), empty);
    EXPECT_EQ(mp3tags::Read(dir.path()), empty); // a folder
    // Nothing that is not a plain file is opened: a pipe or a device would never end.
    const QString pipe = dir.path() + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(mp3tags::Read(pipe), empty);
    EXPECT_EQ(mp3tags::Read(QStringLiteral("/dev/zero")), empty);
    EXPECT_EQ(ReadBytes(MpegFrames(50)), empty); // audio without any tag
    EXPECT_EQ(ReadBytes(QByteArray()), empty);
    EXPECT_EQ(ReadBytes(QByteArray("not an mp3 at all")), empty);
}

TEST_F(Mp3Tags, TagTextCannotBreakTheListingApart) {
    // Line breaks and the listing's own column tags would split the row when it is stored.
    const QByteArray bytes =
        Id3v2Tag(
            4, {{"TIT2", QStringLiteral("One\nTwo@[VLMKTRACKTITLE]::Three"), Encoding::Utf8},
                {"TALB", QStringLiteral("@[VLMKTRACK@[VLMKTRACKNO]::ALBUM]::X"), Encoding::Utf8}}) +
        MpegFrames(3);
    const TrackEntry row = ReadBytes(bytes);
    EXPECT_EQ(row[TrackTitle], "One TwoThree");
    EXPECT_EQ(row[TrackAlbum], "X");
}

TEST_F(Mp3Tags, DamagedFilesNeverCrashAndGiveEmptyRows) {
    const QByteArray tag = Id3v2Tag(3, {{"TIT2", QStringLiteral("Title")},
                                        {"TALB", QStringLiteral("Album")},
                                        {"TLEN", QStringLiteral("185000")}});
    const QByteArray whole = tag + MpegFrames(20);
    const int tagSize = static_cast<int>(tag.size());
    // Cut inside the tag: its header, a frame header, a frame's text.
    for (int cut : {3, 9, 10, 15, 25, 40, tagSize - 1})
        EXPECT_EQ(ReadBytes(whole.left(cut)), TrackEntry()) << "cut at " << cut;
    // Cut inside the audio: the tag is whole and is read.
    EXPECT_EQ(ReadBytes(whole.left(tagSize + 600))[TrackTitle], "Title");

    // A tag size far past the end of the file.
    QByteArray lyingTag = whole;
    lyingTag[6] = 0x7F;
    EXPECT_EQ(ReadBytes(lyingTag), TrackEntry());
    // Frame sizes that lie: two gigabytes, nothing, one byte past the tag.
    for (auto [at, value] : {std::pair{14, '\x7F'}, {17, '\x00'}, {17, '\x07'}}) {
        QByteArray lyingFrame = whole;
        lyingFrame[at] = value;
        if (value == '\0') lyingFrame[14] = lyingFrame[15] = lyingFrame[16] = 0;
        const TrackEntry row = ReadBytes(lyingFrame);
        EXPECT_NE(row[TrackTitle], "Title") << "size byte " << at << " = " << int{value};
    }
    // UTF-16 text of one byte, half a byte order mark; an unknown encoding.
    const TrackEntry odd = ReadBytes(Id3v2Tag(3, {Frame::Raw("TIT2", QByteArray("\x01\xFF", 2)),
                                                  Frame::Raw("TALB", QByteArray("\x09Album", 6))}) +
                                     MpegFrames(3));
    EXPECT_EQ(odd[TrackTitle], "");
}
