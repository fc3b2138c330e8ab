/*
 * Holds the state of the font chooser and turns it back into a LogFont. The model keeps the
 * installed faces, the initial font, the selection preselected from it and the current selection.
 * Each setter copies the selection, changes one field and passes the copy to Change, which emits
 * selectionChanged and, when the pitch flips, monospacedChanged. ChosenFont merges the current
 * selection into the initial font through ApplyChoice, so fields the user did not touch keep their
 * stored values; the xfont helpers also cut the sample line and draw the sample image.
 */
#include "controls/FontChoiceModel.h"

#include "platform/DeviceContext.h"
#include "platform/TextCodec.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace xfont {

namespace {

// Fonts cannot be made larger than this (the drawing surface's own limit).
constexpr int kMaxPixelHeight = 16384;
// A sample glyph beyond this only shows a corner of itself and costs time to draw.
constexpr int kMaxSamplePixels = 1024;

// What the dialog starts from without a font: regular weight at the default size.
LogFont NoFont() {
    LogFont font;
    font.lfWeight = FW_NORMAL;
    return font;
}

// Selects the font into a one-pixel surface at screen resolution and reads back the pixel size the
// device context derived from its height.
int PixelHeightOf(const LogFont& font) {
    QImage surface(1, 1, QImage::Format_RGB32);
    DeviceContext dc(surface, kScreenDpi, kScreenDpi);
    dc.SelectFont(font);
    return dc.CurrentQFont().pixelSize();
}

// A flag the user left as it was keeps its stored byte (any non-zero byte means set).
std::uint8_t Flag(std::uint8_t stored, bool preselected, bool chosen) {
    // For example, a stored italic byte of 255 with preselected and chosen both true stays 255,
    // while chosen false gives 0.
    if (preselected == chosen) return stored;
    return chosen ? 1 : 0;
}

} // namespace

FontSelection Preselect(const std::vector<QString>& faces, const LogFont& font) {
    FontSelection s;
    const int face = NearestFace(faces, font);
    if (face >= 0) s.face = faces[static_cast<std::size_t>(face)];
    s.pixelHeight = PixelHeightOf(font);
    // A weight of 0 or below becomes FW_NORMAL, and a weight above 1000 is capped at 1000.
    s.style.weight = font.lfWeight <= 0 ? FW_NORMAL : std::min(font.lfWeight, 1000);
    s.style.italic = font.lfItalic != 0;
    s.underline = font.lfUnderline != 0;
    s.strikeOut = font.lfStrikeOut != 0;
    return s;
}

LogFont ApplyChoice(const LogFont& initial, const FontSelection& preselected,
                    const FontSelection& chosen) {
    LogFont out = initial;
    // An empty chosen face counts as unchanged, so the initial face name stays.
    const bool faceKept = chosen.face.isEmpty() || chosen.face == preselected.face;
    if (!faceKept) {
        out.SetFaceName(textcodec::Encode(chosen.face));
        const Result<FaceMetrics> metrics = MetricsOf(chosen.face);
        out.lfCharSet = metrics ? metrics->charSet : std::uint8_t{DEFAULT_CHARSET};
        // Only a face whose metrics were read and whose TMPF_FIXED_PITCH bit is clear is written
        // as FIXED_PITCH | FF_MODERN; a failed lookup gives VARIABLE_PITCH.
        const bool fixed = metrics && (metrics->pitchAndFamily & TMPF_FIXED_PITCH) == 0;
        out.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : VARIABLE_PITCH;
    }
    const bool sizeKept = chosen.pixelHeight == preselected.pixelHeight;
    // The height is rewritten as -pixelHeight unless the size is unchanged and the initial height
    // is already negative: an initial -13 left at 13 pixels stays -13, while an initial 10 is
    // replaced.
    if (!sizeKept || initial.lfHeight >= 0) out.lfHeight = -chosen.pixelHeight;
    // A stretch asked of one face at one size means nothing for another.
    if (!faceKept || !sizeKept) out.lfWidth = 0;
    if (chosen.style.weight != preselected.style.weight) out.lfWeight = chosen.style.weight;
    out.lfItalic = Flag(initial.lfItalic, preselected.style.italic, chosen.style.italic);
    out.lfUnderline = Flag(initial.lfUnderline, preselected.underline, chosen.underline);
    out.lfStrikeOut = Flag(initial.lfStrikeOut, preselected.strikeOut, chosen.strikeOut);
    return out;
}

QString SampleLine(const QString& text) {
    // Runs of CR and LF split the lines. The first line that is not blank, after tabs become
    // spaces and it is trimmed, is used; if there is none, the standard sample is used.
    for (QString line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")))) {
        line.replace(u'\t', u' ');
        line = line.trimmed();
        if (line.isEmpty()) continue;
        if (line.size() > kMaxSampleLength) {
            qsizetype cut = kMaxSampleLength;
            if (line.at(cut - 1).isHighSurrogate()) --cut; // never half a character
            line = line.left(cut).trimmed();
        }
        return line;
    }
    return QString::fromLatin1(kStandardSample);
}

QImage DrawSample(const LogFont& font, COLORREF color, const QString& line, QSize size,
                  const QColor& background) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(background);
    LogFont upright = font;
    upright.lfEscapement = 0;
    upright.lfOrientation = 0;
    // A height beyond 1024 pixels in either direction becomes -1024, so both 2000 and -2000 draw
    // at -1024.
    if (upright.lfHeight < -kMaxSamplePixels || upright.lfHeight > kMaxSamplePixels)
        upright.lfHeight = -kMaxSamplePixels;
    DeviceContext dc(image, kScreenDpi, kScreenDpi);
    dc.SelectFont(upright);
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    Rect box{0, 0, image.width(), image.height()};
    dc.DrawText(line, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    return image;
}

} // namespace xfont

FontChoiceModel::FontChoiceModel(std::vector<QString> faces, std::optional<LogFont> initial,
                                 QObject* parent)
    : QObject(parent), faces_(std::move(faces)), initial_(initial.value_or(xfont::NoFont())) {
    if (initial) faceName_ = textcodec::Decode(initial->FaceName());
    preselected_ = xfont::Preselect(faces_, initial_);
    selection_ = preselected_;
    if (!initial) {
        // No font to start from: the first face, at the size of a font that asks for none.
        // Nothing was preselected, so the face counts as chosen.
        preselected_.face.clear();
        selection_.face = faces_.empty() ? QString() : faces_.front();
    }
    monospaced_ = xfont::IsMonospaced(selection_.face);
}

std::vector<QString> FontChoiceModel::VisibleFaces() const {
    const QString wanted = filter_.trimmed();
    // A filter of only spaces shows every face. Otherwise a face shows when it contains the
    // trimmed filter, ignoring case.
    if (wanted.isEmpty()) return faces_;
    std::vector<QString> visible;
    std::copy_if(faces_.begin(), faces_.end(), std::back_inserter(visible),
                 [&](const QString& face) { return face.contains(wanted, Qt::CaseInsensitive); });
    return visible;
}

void FontChoiceModel::SetFilter(const QString& filter) {
    if (filter == filter_) return;
    filter_ = filter;
    emit filterChanged();
}

std::vector<xfont::FontStyle> FontChoiceModel::Styles() const {
    return xfont::StylesOf(selection_.face, selection_.style);
}

Result<> FontChoiceModel::SelectFace(const QString& face) {
    // A face outside the installed list is refused, and the selection stays as it was.
    if (std::find(faces_.begin(), faces_.end(), face) == faces_.end())
        return Failure(QStringLiteral("The font \"%1\" is not installed.").arg(face));
    xfont::FontSelection next = selection_;
    next.face = face;
    Change(next);
    return {};
}

void FontChoiceModel::SelectStyle(const xfont::FontStyle& style) {
    xfont::FontSelection next = selection_;
    next.style = style;
    next.style.weight = std::clamp(style.weight, 1, 1000);
    Change(next);
}

void FontChoiceModel::SetPixelHeight(int pixelHeight) {
    xfont::FontSelection next = selection_;
    // Sizes are held between 1 and 16384 pixels, so 0 or a negative entry becomes 1.
    next.pixelHeight = std::clamp(pixelHeight, 1, xfont::kMaxPixelHeight);
    Change(next);
}

void FontChoiceModel::SetUnderline(bool underline) {
    xfont::FontSelection next = selection_;
    next.underline = underline;
    Change(next);
}

void FontChoiceModel::SetStrikeOut(bool strikeOut) {
    xfont::FontSelection next = selection_;
    next.strikeOut = strikeOut;
    Change(next);
}

LogFont FontChoiceModel::ChosenFont() const {
    return xfont::ApplyChoice(initial_, preselected_, selection_);
}

QString FontChoiceModel::UsedFace() const {
    return xfont::ResolvedFace(ChosenFont());
}

QString FontChoiceModel::SubstitutionNote() const {
    const QString own = textcodec::Decode(ChosenFont().FaceName()).trimmed();
    const QString used = UsedFace();
    // There is no note when the font names no face, or when the resolved face has the same name
    // ignoring case.
    if (own.isEmpty() || own.compare(used, Qt::CaseInsensitive) == 0) return {};
    return QStringLiteral("Shown in %1 (%2 is not installed)").arg(used, own);
}

void FontChoiceModel::Change(const xfont::FontSelection& next) {
    // An equal selection emits nothing. The pitch is recomputed only when the face changes, and
    // selectionChanged is emitted before monospacedChanged.
    if (next == selection_) return;
    const bool faceChanged = next.face != selection_.face;
    selection_ = next;
    const bool wasMonospaced = monospaced_;
    if (faceChanged) monospaced_ = xfont::IsMonospaced(selection_.face);
    emit selectionChanged();
    if (monospaced_ != wasMonospaced) emit monospacedChanged(monospaced_);
}
