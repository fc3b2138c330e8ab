#pragma once
// Label files of the earlier tagged text format: recognising them, and turning one into a
// current label file. The older files are a text part of tagged values ("[fCoverTitle]",
// the title, "[ENDfCoverTitle]") between "[BEGIN]" and "[END]", with up to four picture
// files embedded between "[IMAGEn]" and "[ENDIMAGEn]".
#include "model/CoverPage.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class LabelContext;

// Whether the file is of the older tagged format. Only the bytes before the first NUL
// count, so a current label file (whose page count holds a zero byte) never qualifies, and
// only the first legacylabel::kProbeBytes of the file are looked at: the text part of an older
// label lies at its start, and recognising a file must not read a large one whole. Only
// plain files qualify: pipes and devices are never opened.
bool IsLegacyLabelFile(const QString& path);

// Converts source into a new current-format label file at target, replacing target only
// when the whole file was written. Sets the context's current label type from the file.
// On failure nothing is written and the failure says why.
Result<> ConvertLegacyLabel(const QString& source, const QString& target, LabelContext& context);

// The name offered for the converted file: the source's file name up to its last dot,
// followed by "_converted.vlm", in the source's folder ("label.old.xyz" gives
// "label.old_converted.vlm").
QString ConvertedFileName(const QString& source);

namespace legacylabel {

// How much of a file IsLegacyLabelFile looks at.
constexpr qint64 kProbeBytes = qint64{1} << 20;

// The pages of an older file's contents, for the label type the file names (the
// context's current label type is set to it). Embedded pictures become picture items
// straight from their bytes. Fails (Failure::Kind::Damaged) when the bytes hold no "[END]".
Result<PageList> BuildPages(const QByteArray& file, LabelContext& context);

// The whole of an older file, refusing one far larger than any label (a label file holds
// at most a few pictures within its record limit).
Result<QByteArray> ReadLegacyFile(const QString& path);

// The text part: the bytes before the first "[END]" within the bytes before the first NUL;
// nothing when there is no "[END]" there.
std::optional<QByteArray> TextPart(const QByteArray& file);

// The value of a tag in the text part: the bytes between "[name]" and the next
// "[ENDname]" after it; empty when either is missing. Tag names of the format are short;
// a name beyond 48 characters finds nothing.
QByteArray TagValue(const QByteArray& text, const char* name);

// The bytes of embedded picture n (1 front, 2 back, 3 stretched, 4 disc): from the end of
// the first "[IMAGEn]" to the next "[ENDIMAGEn]" after it; nothing when there is no such
// pair.
std::optional<QByteArray> PictureBytes(const QByteArray& file, int n);

// The values of the "[DELIM]" value "[/DELIM]" fields of a text, in order. A field without
// its closing mark ends the list.
std::vector<QByteArray> DelimFields(const QByteArray& text);

// A text holding "[DELIM]" fields as lines: each group of three values joined by spaces
// and ended by a carriage return. Text without fields is returned unchanged.
QByteArray JoinDelimGroups(const QByteArray& text);

// The extension (without its dot) for an extracted picture, from the path it had when the
// file was made: the part after the last dot of the file name, "tmp" when there is none or
// it is not a plain short extension.
QString PictureExtension(const QByteArray& imagePath);

} // namespace legacylabel
