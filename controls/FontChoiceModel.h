#pragma once
// The font dialog without its widgets: which face, style, size and effects are chosen,
// which faces the search shows, whether the chosen face is monospaced, and the LogFont the
// choice gives back. The dialog shows this state and forwards the user's changes to it;
// every change is announced.
#include "controls/FontFaces.h"
#include "platform/LogFont.h"
#include "platform/Result.h"
#include "platform/Types.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace xfont {

// The sample shown when the user has no text of their own to try the font on.
inline constexpr char kStandardSample[] = "AaBbYyZz 0123456789";
// The longest sample line taken from the user's text, in characters.
inline constexpr int kMaxSampleLength = 64;

// What the dialog's controls hold.
struct FontSelection {
    QString face;        // an entry of the face list ("" when there are no faces)
    int pixelHeight = 0; // character height in pixels at 96 dots per inch
    FontStyle style;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontSelection&, const FontSelection&) = default;
};

// What a LogFont preselects: the nearest listed face, its character height in pixels at 96
// dots per inch (a positive height is a cell height, 0 the default 12 points), its weight
// (0 counts as regular) and its effects.
FontSelection Preselect(const std::vector<QString>& faces, const LogFont& font);

// The LogFont that chosen gives, starting from initial (which preselected preselected; an
// empty preselected face when there was none to preselect): what the user left as it was
// keeps initial's bytes, so an unchanged choice gives back initial itself (with a height
// of 0 or above turned into the negative pixel height); a face the user picked brings its
// own character set and pitch. The turn, precisions and quality are always initial's.
LogFont ApplyChoice(const LogFont& initial, const FontSelection& preselected,
                    const FontSelection& chosen);

// The line a sample shows of the user's text: its first line with anything but spaces,
// tabs as spaces, trimmed and cut to kMaxSampleLength characters; the standard sample
// when there is no such line.
QString SampleLine(const QString& text);

// The sample as the label draws it: the line in font (upright) and color, centred on a
// surface of size filled with background.
QImage DrawSample(const LogFont& font, COLORREF color, const QString& line, QSize size,
                  const QColor& background);

} // namespace xfont

class FontChoiceModel : public QObject {
    Q_OBJECT

public:
    // faces: the face list (xfont::InstalledFaces() for the real dialog). initial: the font
    // to preselect; without one the first face is chosen at 12 points, regular.
    FontChoiceModel(std::vector<QString> faces, std::optional<LogFont> initial,
                    QObject* parent = nullptr);

    // The face of the initial font as it was given; empty when none was.
    const QString& FaceName() const { return faceName_; }
    const std::vector<QString>& Faces() const { return faces_; }
    // The faces whose name contains the filter, ignoring case; all for an empty filter.
    std::vector<QString> VisibleFaces() const;
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter);

    const xfont::FontSelection& Selection() const { return selection_; }
    // The styles offered for the chosen face.
    std::vector<xfont::FontStyle> Styles() const;
    // Whether the chosen face is fixed-pitch.
    bool Monospaced() const { return monospaced_; }

    // Chooses a face of the list; a face that is not listed is refused and changes nothing.
    Result<> SelectFace(const QString& face);
    void SelectStyle(const xfont::FontStyle& style);
    // A character height in pixels at 96 dots per inch, kept within what fonts can be made at.
    void SetPixelHeight(int pixelHeight);
    void SetUnderline(bool underline);
    void SetStrikeOut(bool strikeOut);

    // The font the choice gives (see xfont::ApplyChoice).
    LogFont ChosenFont() const;
    // The family the chosen font really draws with here.
    QString UsedFace() const;
    // When the chosen font's own face is not installed: a line that names the face used
    // instead ("Shown in Liberation Sans (Arial is not installed)"); otherwise empty.
    QString SubstitutionNote() const;

signals:
    void selectionChanged();
    void monospacedChanged(bool monospaced);
    void filterChanged();

private:
    void Change(const xfont::FontSelection& next);

    std::vector<QString> faces_;
    LogFont initial_;
    QString faceName_;
    xfont::FontSelection preselected_;
    xfont::FontSelection selection_;
    QString filter_;
    bool monospaced_ = false;
};
