#pragma once
// What the font dialog knows about the installed typefaces: the face list, the metrics of a
// face, whether it is fixed-pitch, the installed face nearest to a wanted one, the styles a
// face offers and the sizes typed by the user. Everything here asks Qt's font database
// (fontconfig on Linux), so it needs a QGuiApplication but no widgets.
#include "platform/LogFont.h"
#include "platform/Result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace xfont {

// The pitch bits of text metrics. Unlike a LogFont's pitch, TMPF_FIXED_PITCH set means the
// face is of *variable* pitch.
enum : std::uint8_t {
    TMPF_FIXED_PITCH = 0x01,
    TMPF_VECTOR = 0x02,
    TMPF_TRUETYPE = 0x04,
};

// The screen resolution at which heights are given in pixels.
inline constexpr int kScreenDpi = 96;
// The range of sizes a user may type, in points.
inline constexpr double kMinPoints = 1.0;
inline constexpr double kMaxPoints = 999.0;

// The metrics of a face at its default size: character set, pitch and family (as text
// metrics give them) and the cell height in pixels at 96 dots per inch.
struct FaceMetrics {
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 0;
    std::int32_t height = 0;
    friend bool operator==(const FaceMetrics&, const FaceMetrics&) = default;
};

// A face's family name without the foundry Qt appends to tell duplicates apart
// ("Nimbus Sans [urw]" is "Nimbus Sans").
QString WithoutFoundry(const QString& family);

// The faces of families, once each (foundries merged), in name order: case-insensitive,
// then case-sensitive on a tie. Faces whose name a LogFont cannot hold (more than 31
// bytes) and Qt's generic aliases ("Sans Serif", "Serif", "Monospace") are left out.
std::vector<QString> SortedFaces(const QStringList& families);
// Every face the font database offers, as SortedFaces lists them.
std::vector<QString> InstalledFaces();

// The metrics of an installed face; a failure when there is no such face.
Result<FaceMetrics> MetricsOf(const QString& face);
// A face is monospaced when it has metrics and they mark it fixed-pitch.
bool IsMonospaced(const QString& face);

// The family that a LogFont really draws with on this machine (what the label's text
// shows: the face itself, or the substitute fontconfig picks for it).
QString ResolvedFace(const LogFont& font);
// The index in faces (a SortedFaces list) of the face that stands for font: its own face,
// matched exactly and then ignoring case, else the face it resolves to; 0 when neither
// is listed; -1 for an empty list.
int NearestFace(const std::vector<QString>& faces, const LogFont& font);

// A character height in pixels at 96 dots per inch, as the size box shows it: a size in
// whole or half points that ParseSize reads back as this height, whole sizes first ("16",
// "10.5"; 11 pixels is "8", not "8.5").
QString SizeText(int pixelHeight);
// The pixel height at 96 dots per inch of a size typed in points (a decimal point or comma
// allowed), or a failure that says what sizes are accepted.
Result<int> ParseSize(const QString& text);
// The sizes the size list offers, in points.
const std::vector<int>& StandardSizes();

// One entry of the style list: a weight (100 thin ... 900 black) and upright or italic.
struct FontStyle {
    int weight = FW_NORMAL;
    bool italic = false;
    // "Regular", "Italic", "Bold", "Bold Italic", "Light", "SemiBold Italic", ...
    QString Name() const;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// The styles offered for face: regular, italic, bold and bold italic (the font machinery
// makes those the face lacks), every other weight the face has, upright and italic, and
// keep (so a chosen style never disappears); ordered by weight, upright first.
std::vector<FontStyle> StylesOf(const QString& face, const FontStyle& keep);

} // namespace xfont
