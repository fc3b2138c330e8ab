#include "tracks/Mp3Tags.h"

#include "tracks/TrackLength.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tdebuglistener.h>

#include <optional>

namespace mp3tags {
namespace {

// TagLib reports damaged tags on standard error in some builds; a damaged file is an empty
// row here, and the batch tool's error channel stays ours.
class Silent : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

void SilenceTagLib() {
    static Silent silent;
    static const bool installed = [] {
        TagLib::setDebugListener(&silent);
        return true;
    }();
    (void)installed;
}

QString ToQString(const TagLib::String& s) {
    return QString::fromUtf8(s.toCString(true));
}

// The text of the tag's first frame with this id; nothing when the tag has no such frame.
std::optional<QString> FrameText(const TagLib::ID3v2::Tag* tag, const char* id) {
    if (!tag) return std::nullopt;
    const TagLib::ID3v2::FrameList& frames = tag->frameList(id);
    if (frames.isEmpty()) return std::nullopt;
    return ToQString(frames.front()->toString());
}

// The first of the texts that is not empty, or "".
QString FirstText(std::initializer_list<std::optional<QString>> texts) {
    for (const std::optional<QString>& t : texts)
        if (t && !t->isEmpty()) return *t;
    return {};
}

std::optional<QString> V1(const TagLib::ID3v1::Tag* tag,
                          TagLib::String (TagLib::Tag::*field)() const) {
    if (!tag) return std::nullopt;
    return ToQString((tag->*field)());
}

std::optional<QString> V1Track(const TagLib::ID3v1::Tag* tag) {
    if (!tag || tag->track() == 0) return std::nullopt;
    return QString::number(tag->track());
}

// The audio's duration as the length column shows it.
std::string StreamLength(TagLib::MPEG::File& file) {
    const TagLib::MPEG::Properties properties(&file, TagLib::AudioProperties::Fast);
    return tracklength::Format(properties.lengthInMilliseconds());
}

} // namespace

TrackEntry Read(const QString& path) {
    SilenceTagLib();
    // Only plain files: a pipe would wait for a writer, a device never ends.
    if (!QFileInfo(path).isFile()) return {};
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isOpen() || !file.isValid()) return {};
    const TagLib::ID3v2::Tag* v2 = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
    const TagLib::ID3v1::Tag* v1 = file.hasID3v1Tag() ? file.ID3v1Tag() : nullptr;
    if (!v2 && !v1) return {};
    // A tag that claims more bytes than the file has was cut off or lies about its size:
    // whatever its frames say is not to be trusted.
    if (v2 && static_cast<std::int64_t>(v2->header()->completeTagSize()) > file.length()) return {};

    TrackEntry row;
    row[TrackNumber] = CellBytes(FirstText({FrameText(v2, "TRCK"), V1Track(v1)}));
    row[TrackTitle] = CellBytes(FirstText({FrameText(v2, "TIT2"), V1(v1, &TagLib::Tag::title)}));
    row[TrackArtist] = CellBytes(FirstText({FrameText(v2, "TPE2")}));
    row[TrackAlbum] = CellBytes(FirstText({FrameText(v2, "TALB"), V1(v1, &TagLib::Tag::album)}));
    if (const std::optional<QString> tlen = FrameText(v2, "TLEN"))
        row[TrackLength] = tracklength::FromMillisecondsText(tlen->toStdString());
    else
        row[TrackLength] = StreamLength(file);
    return row;
}

} // namespace mp3tags
