#pragma once
// The row an MP3 file's tags give. Tags are read with TagLib: ID3v2 (2.2 to 2.4, every text
// encoding) and ID3v1.
#include "tracks/TrackEntry.h"

#include <QString>

namespace mp3tags {

// The number (TRCK, or the ID3v1 track), title (TIT2), artist (TPE2 only: the band or
// album artist, which a listing of one disc shares; the lead performer is not read), album
// (TALB) and length (TLEN as "m:ss"; without a TLEN frame, the audio
// stream's duration) of the file at path. An ID3v2 frame with text wins over the ID3v1
// field. Never fails: a file that cannot be read, is not MPEG audio, has no tag, or whose
// tag claims more bytes than the file holds (cut off, or lying) gives a row of five empty
// texts, and so does anything that is not a plain file (a folder, pipe or device). Reads the
// audio frames only for a tag without TLEN.
TrackEntry Read(const QString& path);

} // namespace mp3tags
