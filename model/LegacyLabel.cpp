#include "model/LegacyLabel.h"

#include "model/ImageItem.h"
#include "model/LabelContext.h"
#include "model/LabelFile.h"
#include "model/ProjectPages.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"
#include "platform/DeviceContext.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <array>
#include <string>

namespace legacylabel {

namespace {

constexpr char kBegin[] = "[BEGIN]";
constexpr char kEnd[] = "[END]";
constexpr char kCoverTypeOpen[] = "[covertype]";
constexpr char kCoverTypeClose[] = "[ENDcovertype]";
constexpr char kDelimOpen[] = "[DELIM]";
constexpr char kDelimClose[] = "[/DELIM]";

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A legacy file is a text part and at most four pictures; each picture beyond what a label
// file can store is dropped anyway, so anything far larger is not a label.
constexpr qint64 kMaxLegacyFileBytes = qint64{256} << 20;

// Font sizes far outside anything a label shows would only make text layout crawl.
constexpr std::int32_t kMaxFontHeight = 1000;

// A CD holds at most 99 tracks. Every inserted cell scans its column up to its row, so a
// damaged file with hundreds of thousands of fields would stall conversion.
constexpr int kMaxTrackRows = 999;

// C-library integer conversion: leading blanks, an optional sign, then digits up to the
// first other character; "" gives 0. Saturates instead of overflowing.
std::int32_t ParseInt(const QByteArray& v) {
    qsizetype i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == '\r' || v[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    std::int64_t value = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
        value = std::min<std::int64_t>(value * 10 + (v[i] - '0'), std::int64_t{1} << 32);
        ++i;
    }
    return ClampToInt32(negative ? -value : value);
}

// Values are written by the older program without blanks; tolerate them anyway.
bool EqualsWord(const QByteArray& v, const char* word) {
    return v.trimmed().compare(word, Qt::CaseInsensitive) == 0;
}

// Border and font flags are false only when written "FALSE"; anything else, a missing
// value included, is true.
std::int32_t Flag(const QByteArray& v) {
    return EqualsWord(v, "FALSE") ? 0 : 1;
}

// The inner-circle flag is false only when "0".
std::int32_t InnerCircleFlag(const QByteArray& v) {
    return v.trimmed() == "0" ? 0 : 1;
}

COLORREF ParseColour(const QByteArray& v) {
    return static_cast<COLORREF>(ParseInt(v)) & 0x00FFFFFFu;
}

std::int32_t ParseAlignment(const QByteArray& v) {
    if (EqualsWord(v, "CENTER")) return 1;
    if (EqualsWord(v, "RIGHT")) return 2;
    return 0;
}

// The value between "[" prefix name "]" and the next "[END" prefix name "]" after it (prefix
// may be empty). The tags are put together on the stack: a file is read with dozens of
// them, and each would otherwise cost allocations.
QByteArray PrefixedTagValue(const QByteArray& text, QByteArrayView prefix, QByteArrayView name) {
    constexpr qsizetype kMaxName = 48;
    if (prefix.size() + name.size() > kMaxName) return {};
    char open[kMaxName + 2], close[kMaxName + 5];
    qsizetype o = 0, c = 0;
    const auto put = [](char* out, qsizetype& at, QByteArrayView part) {
        std::copy(part.begin(), part.end(), out + at);
        at += part.size();
    };
    put(open, o, "[");
    put(close, c, "[END");
    for (QByteArrayView part : {prefix, name}) {
        put(open, o, part);
        put(close, c, part);
    }
    put(open, o, "]");
    put(close, c, "]");
    const qsizetype at = text.indexOf(QByteArrayView(open, o));
    if (at < 0) return {};
    const qsizetype start = at + o;
    // The closing tag is looked for after the opening one, so a stray closing tag earlier
    // in the file cannot give a negative length.
    const qsizetype end = text.indexOf(QByteArrayView(close, c), start);
    if (end < 0) return {};
    return text.mid(start, end - start);
}

// What the older file says about one surface: f front, b back, d disc.
struct Surface {
    QByteArray title;
    QByteArray body;
    LogFont font;
    COLORREF textColor = 0;
    COLORREF background = kWhite;
    std::int32_t alignment = 0;
    std::int32_t showBorder = 1;
};

// Only the disc has defaults for empty values: a white background, "Arial", a height of
// -18 and no font effects. Empty front and back values read as any other value does: a
// background of 0 (black), an empty face, a height of 0 and every effect on.
Surface ReadSurface(const QByteArray& text, char p, double heightScale) {
    const bool disc = p == 'd';
    const auto value = [&](const char* name) {
        return PrefixedTagValue(text, QByteArrayView(&p, 1), name);
    };
    Surface s;
    s.title = value("CoverTitle");
    s.body = value("CoverText");
    s.textColor = ParseColour(value("CoverTextColor"));
    const QByteArray background = value("BGColor");
    s.background = disc && background.isEmpty() ? kWhite : ParseColour(background);
    s.alignment = ParseAlignment(value("CoverAlign"));
    s.showBorder = Flag(value("ShowBorder"));

    const QByteArray face = value("CoverTextFontFace");
    s.font.SetFaceName(disc && face.isEmpty() ? std::string("Arial") : face.toStdString());
    // Heights were stored for the older program's screen; 0.72 turns them into the points
    // that text items keep.
    const QByteArray h = value("CoverTextFontHeight");
    const std::int32_t stored = disc && h.isEmpty() ? -18 : ParseInt(h);
    std::int32_t height = TruncToInt32(stored * 0.72);
    if (heightScale != 1.0) height = TruncToInt32(height * heightScale);
    s.font.lfHeight = std::clamp(height, -kMaxFontHeight, kMaxFontHeight);
    s.font.lfWeight = std::clamp(ParseInt(value("CoverTextFontWeight")), 0, 1000);
    const auto effect = [&](const char* name) {
        const QByteArray v = value(name);
        return static_cast<std::uint8_t>(disc && v.isEmpty() ? 0 : Flag(v));
    };
    s.font.lfItalic = effect("CoverTextFontItalic");
    s.font.lfUnderline = effect("CoverTextFontUnderline");
    s.font.lfStrikeOut = effect("CoverTextFontStrikeout");
    return s;
}

// One embedded picture: its bytes and the extension that selects its format code.
struct PictureData {
    bool present = false; // the file has the picture's tag pair
    std::vector<std::uint8_t> bytes;
    QString extension;
};

// A horizontal stretch of a page with its own texts (a cover, a flap, half a wrap).
struct Panel {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
};

// Space kept between a panel's edge and its texts: a twenty-fifth of the panel's width
// (about 5 mm on a CD cover), at least two units.
int Margin(const Panel& p) {
    return std::max(2, p.Width() / 25);
}

// Where a box of the given width starts in the panel for the surface's alignment.
int AlignedLeft(const Panel& p, int width, std::int32_t alignment) {
    switch (alignment) {
    case 1: return p.left + (p.Width() - width) / 2;
    case 2: return p.right - Margin(p) - width;
    default: return p.left + Margin(p);
    }
}

void MoveTo(LabelItem& item, int x, int y) {
    const Rect r = item.GetRect();
    item.Offset(x - r.left, y - r.top);
}

// Appends an item unless it could never be saved (a record above the size limit: a huge
// picture or text), so the converted file always opens again.
template <class Item> Item* Append(CoverPage& page, std::unique_ptr<Item> item) {
    if (!item || item->RecordSize() == 0 || page.items.size() >= kMaxItemsPerPage) return nullptr;
    Item* raw = item.get();
    page.items.push_back(std::move(item));
    return raw;
}

// A text block sized to its text, its box at (0, 0).
TextItem* AddText(CoverPage& page, DeviceContext& dc, const QByteArray& text, const LogFont& font,
                  COLORREF colour, std::int32_t alignment) {
    auto item = std::make_unique<TextItem>(
        0, 0, 0, 0, colour, colour,
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), font);
    item->Data().alignment = alignment;
    item->FitToText(dc);
    return Append(page, std::move(item));
}

// Moves a fitted text and fits it again where it lands. A fit measures from the box's left
// and top, so an upright text's box just moves with it; an italic text's slant is taken on
// its right edge, which the move changes, and a move that ran into the coordinate limits
// changed the box's size: only then does measuring again give another box.
void MoveAndFit(TextItem& item, DeviceContext& dc, int dx, int dy) {
    const Rect before = item.GetRect();
    item.Offset(dx, dy);
    const Rect moved = item.GetRect();
    const bool sameSize = moved.Width() == before.Width() && moved.Height() == before.Height();
    if (item.Data().font.lfItalic != 0 || !sameSize) item.FitToText(dc);
}

void AddBackground(CoverPage& page, COLORREF colour) {
    if (colour == kWhite) return;
    Append(page, std::make_unique<RectangleItem>(0, 0, page.design.width, page.design.height,
                                                 colour, colour));
}

// A picture stretched over the rectangle from (left, top) to (right, bottom); nothing when
// the picture is missing or does not decode.
void AddPicture(CoverPage& page, const PictureData& picture, int left, int top, int right,
                int bottom) {
    if (!picture.present) return;
    auto item = std::make_unique<ImageItem>(0, 0, picture.bytes, picture.extension);
    if (!item->decodeOk()) return;
    item->Resize(1, left, top);
    item->Resize(3, right, bottom);
    Append(page, std::move(item));
}

void AddWholePagePicture(CoverPage& page, const PictureData& picture) {
    AddPicture(page, picture, 0, 0, page.design.width, page.design.height);
}

// The title near the top of the panel and the body text under it, each aligned in the
// panel by the surface's alignment. Returns where the next block may start.
int PlaceTitleAndBody(CoverPage& page, DeviceContext& dc, const Panel& panel, const Surface& s,
                      const QByteArray* body) {
    int y = panel.top + Margin(panel);
    if (TextItem* title = AddText(page, dc, s.title, s.font, s.textColor, s.alignment)) {
        const Rect r = title->GetRect();
        MoveTo(*title, AlignedLeft(panel, r.Width(), s.alignment), y);
        // Half a title line keeps the body clear of the title.
        y += r.Height() + r.Height() / 2;
    }
    if (body) {
        if (TextItem* text = AddText(page, dc, *body, s.font, s.textColor, s.alignment)) {
            const Rect r = text->GetRect();
            MoveTo(*text, AlignedLeft(panel, r.Width(), s.alignment), y);
            y += r.Height();
        }
    }
    return y;
}

// The track listing from the back text's fields: a new listing (thirty numbered rows)
// into which each group of three fields is inserted as one row, number, title and length,
// ahead of the rows already there. The listing keeps its thirty rows.
void AddTrackList(CoverPage& page, DeviceContext& dc, const Panel& panel, const Surface& back,
                  int top) {
    auto list = std::make_unique<TrackListItem>(0, 0, 0, 0, back.textColor, back.textColor, "");
    list->Data().font = back.font;
    list->Data().alignment = 0;
    list->Data().trackLayout = 1;
    const std::vector<QByteArray> fields = DelimFields(back.body);
    const std::size_t count = std::min<std::size_t>(fields.size(), 3 * std::size_t{kMaxTrackRows});
    static constexpr int kColumns[3] = {TrackNumber, TrackTitle, TrackLength};
    for (std::size_t i = 0; i < count; ++i)
        list->InsertTrackCell(
            static_cast<int>(i / 3), kColumns[i % 3],
            std::string_view(fields[i].constData(), static_cast<std::size_t>(fields[i].size())));

    const int index = static_cast<int>(page.items.size());
    TrackListItem* raw = Append(page, std::move(list));
    if (!raw) return;
    page.trackListIndex = index;
    raw->MeasureTracks(dc);
    // The listing's box sits where the surface's texts do, below the title.
    MoveTo(*raw, AlignedLeft(panel, raw->GetRect().Width(), back.alignment), top);
}

// A spine text turned a quarter (angle -90 or 90) and centred on (cx, cy).
void AddSpineText(CoverPage& page, DeviceContext& dc, const QByteArray& text, COLORREF colour,
                  double angle, int cx, int cy) {
    // The font the editor gives new spine texts, so converted and new labels match.
    TextItem* item = AddText(page, dc, text, TrackListItem::DefaultFont(), colour, 0);
    if (!item) return;
    item->Rotate90(angle);
    const Rect r = item->GetRect();
    item->Offset(cx - static_cast<int>((std::int64_t{r.left} + r.right) / 2),
                 cy - static_cast<int>((std::int64_t{r.top} + r.bottom) / 2));
}

// What the older file holds, read once.
struct LegacyContent {
    Surface front, back, disc;
    QByteArray frontSpine, backSpine;
    QByteArray printOverInnerCircle;
    // Indexed 0 front, 1 back, 2 stretched, 3 disc, as [IMAGE1] to [IMAGE4].
    std::array<PictureData, 4> pictures;
};

enum Picture { FrontPicture = 0, BackPicture = 1, StretchedPicture = 2, DiscPicture = 3 };

// Both spine texts on a page with a single spine (slimline insert, DVD wraps), reading
// downwards: the front one in the upper half of the spine and the back one in the lower
// half, or a lone text in the middle.
void AddSpineTextsOnOneSpine(CoverPage& page, DeviceContext& dc, const LegacyContent& c, int cx,
                             int top, int bottom) {
    const int length = bottom - top;
    const int upper = top + length / 4, middle = top + length / 2, lower = top + 3 * length / 4;
    const bool front = !c.frontSpine.isEmpty(), back = !c.backSpine.isEmpty();
    AddSpineText(page, dc, c.frontSpine, c.back.textColor, -90.0, cx,
                 front && !back ? middle : upper);
    AddSpineText(page, dc, c.backSpine, c.back.textColor, -90.0, cx,
                 back && !front ? middle : lower);
    page.spineTextsCreated = 1;
}

void FillDisc(CoverPage& page, const LegacyContent& c, LabelContext& context, DeviceContext& dc) {
    page.ApplyTemplate(page.coverSide, context.TemplateById(1));
    page.printOverInnerCircle = InnerCircleFlag(c.printOverInnerCircle);
    page.showBorder = c.disc.showBorder;
    AddBackground(page, c.disc.background);
    AddWholePagePicture(page, c.pictures[DiscPicture]);
    // Disc texts are always centred: the title one title-height below the top edge, the
    // body straight under it.
    TextItem* title = AddText(page, dc, c.disc.title, c.disc.font, c.disc.textColor, 1);
    TextItem* body = AddText(page, dc, c.disc.body, c.disc.font, c.disc.textColor, 1);
    const int w = page.design.width;
    const int titleHeight = title ? title->GetRect().Height() : 0;
    if (title) MoveAndFit(*title, dc, w / 2 - title->GetRect().Width() / 2, titleHeight);
    if (body) MoveAndFit(*body, dc, w / 2 - body->GetRect().Width() / 2, 2 * titleHeight);
}

// The back surface's texts in its panel: the title, then either the body as text (plain
// prose) or, for "[DELIM]" fields, the track listing built from them. Any non-empty back
// text also gets a listing, so the page has one to edit.
void PlaceBackTexts(CoverPage& page, DeviceContext& dc, const Panel& panel, const Surface& back) {
    const bool fields = back.body.contains(kDelimOpen);
    const int next = PlaceTitleAndBody(page, dc, panel, back, fields ? nullptr : &back.body);
    if (!back.body.isEmpty()) AddTrackList(page, dc, panel, back, next);
}

// Standard CD back cover: the back panel lies between the two spines; the front spine
// text reads upwards on the left spine, the back one downwards on the right spine, as the
// editor places its own spine texts.
void FillBackCover(CoverPage& page, const LegacyContent& c, DeviceContext& dc) {
    const int w = page.design.width, h = page.design.height;
    const int sw = page.design.spineWidth, sh = page.design.spineHeight;
    page.showBorder = c.back.showBorder;
    AddBackground(page, c.back.background);
    AddWholePagePicture(page, c.pictures[BackPicture]);
    const Panel panel{sw, 0, w - sw, h};
    PlaceBackTexts(page, dc, panel, c.back);
    AddSpineText(page, dc, c.frontSpine, c.back.textColor, -90.0, sw / 2, sh / 2);
    AddSpineText(page, dc, c.backSpine, c.back.textColor, 90.0, w - sw + sw / 2, sh / 2);
    page.spineTextsCreated = 1;
}

// Standard CD front cover: its body's "[DELIM]" fields become lines, as the older program
// showed them there.
void FillFrontCover(CoverPage& page, const LegacyContent& c, DeviceContext& dc) {
    page.showBorder = c.front.showBorder;
    AddBackground(page, c.front.background);
    AddWholePagePicture(page, c.pictures[FrontPicture]);
    const QByteArray body = JoinDelimGroups(c.front.body);
    PlaceTitleAndBody(page, dc, {0, 0, page.design.width, page.design.height}, c.front, &body);
}

// Slimline CD insert: the notched back flap on the left, the spine, the front panel on the
// right. The back picture covers the whole insert.
void FillSlimlineInsert(CoverPage& page, const LegacyContent& c, DeviceContext& dc) {
    const int w = page.design.width, h = page.design.height;
    const int sw = page.design.spineWidth, sh = page.design.spineHeight;
    const int ox = page.design.spineOffsetX, cx = page.design.spineCutoutX;
    page.showBorder = c.back.showBorder;
    AddBackground(page, c.back.background);
    AddWholePagePicture(page, c.pictures[BackPicture]);
    PlaceBackTexts(page, dc, {cx, 0, ox, h}, c.back);
    PlaceTitleAndBody(page, dc, {ox + sw, 0, w, h}, c.front, &c.front.body);
    AddSpineTextsOnOneSpine(page, dc, c, ox + sw / 2, 0, sh);
}

// DVD case wraps: back half on the left, the spine in the middle, front half on the right.
// A stretched picture in the file covers the whole wrap, even when it does not decode;
// only without one do the back and front pictures cover their halves.
void FillCaseWrap(CoverPage& page, const LegacyContent& c, DeviceContext& dc) {
    const int w = page.design.width, h = page.design.height;
    const int s = page.design.spineWidth, sh = page.design.spineHeight;
    page.showBorder = c.back.showBorder;
    AddBackground(page, c.back.background);
    if (c.pictures[StretchedPicture].present) {
        AddWholePagePicture(page, c.pictures[StretchedPicture]);
    } else {
        AddPicture(page, c.pictures[BackPicture], 0, 0, w / 2 - s / 2, h);
        AddPicture(page, c.pictures[FrontPicture], w / 2 + s / 2, 0, w, h);
    }
    PlaceBackTexts(page, dc, {0, 0, w / 2 - s / 2, h}, c.back);
    PlaceTitleAndBody(page, dc, {w / 2 + s / 2, 0, w, h}, c.front, &c.front.body);
    AddSpineTextsOnOneSpine(page, dc, c, w / 2, 0, sh);
}

std::int32_t LabelTypeOfCoverType(std::int32_t coverType, std::int32_t current) {
    switch (coverType) {
    case 1: return StandardCd;
    case 4: return SlimlineCd;
    case 2: return StandardDvd;
    case 5: return SlimlineDvd;
    default: return current;
    }
}

// The pictures the file embeds, with the extensions their image path tags name. A picture
// beyond what one item record holds could not be saved and is left out.
void ReadPictures(const QByteArray& file, const QByteArray& text, LegacyContent& c) {
    static constexpr char kPathPrefix[4] = {'f', 'b', 's', 'd'};
    for (int i = 0; i < 4; ++i) {
        const std::optional<QByteArray> bytes = PictureBytes(file, i + 1);
        PictureData& p = c.pictures[static_cast<std::size_t>(i)];
        p.present = bytes.has_value();
        if (!bytes || bytes->size() >= qsizetype{kMaxRecordSize}) continue;
        p.bytes.assign(bytes->begin(), bytes->end());
        p.extension = PictureExtension(
            PrefixedTagValue(text, QByteArrayView(&kPathPrefix[i], 1), "ImagePath"));
    }
}

} // namespace

std::optional<QByteArray> TextPart(const QByteArray& file) {
    const qsizetype nul = file.indexOf('\0');
    const QByteArrayView text = nul < 0 ? QByteArrayView(file) : QByteArrayView(file).first(nul);
    const qsizetype end = text.indexOf(kEnd);
    if (end < 0) return std::nullopt;
    return text.first(end).toByteArray();
}

QByteArray TagValue(const QByteArray& text, const char* name) {
    return PrefixedTagValue(text, {}, name);
}

std::optional<QByteArray> PictureBytes(const QByteArray& file, int n) {
    if (n < 1 || n > 4) return std::nullopt;
    char open[] = "[IMAGE?]";
    char close[] = "[ENDIMAGE?]";
    open[6] = close[9] = static_cast<char>('0' + n);
    const qsizetype at = file.indexOf(QByteArrayView(open));
    if (at < 0) return std::nullopt;
    const qsizetype start = at + QByteArrayView(open).size();
    const qsizetype end = file.indexOf(QByteArrayView(close), start);
    if (end < 0) return std::nullopt;
    return file.mid(start, end - start);
}

std::vector<QByteArray> DelimFields(const QByteArray& text) {
    std::vector<QByteArray> fields;
    const qsizetype openSize = static_cast<qsizetype>(sizeof kDelimOpen - 1);
    const qsizetype closeSize = static_cast<qsizetype>(sizeof kDelimClose - 1);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(kDelimOpen, from);
        if (at < 0) break;
        const qsizetype start = at + openSize;
        const qsizetype end = text.indexOf(kDelimClose, start);
        if (end < 0) break;
        fields.push_back(text.mid(start, end - start));
        from = end + closeSize;
    }
    return fields;
}

QByteArray JoinDelimGroups(const QByteArray& text) {
    if (!text.contains(kDelimOpen)) return text;
    const std::vector<QByteArray> fields = DelimFields(text);
    QByteArray out;
    for (std::size_t g = 0; g < fields.size(); g += 3) {
        out += fields[g];
        for (std::size_t k = g + 1; k < g + 3 && k < fields.size(); ++k)
            out += ' ' + fields[k];
        out += '\r';
    }
    return out;
}

QString PictureExtension(const QByteArray& imagePath) {
    const qsizetype slash = std::max(imagePath.lastIndexOf('\\'), imagePath.lastIndexOf('/'));
    const QByteArray name = imagePath.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray ext = dot < 0 ? QByteArray() : name.mid(dot + 1).trimmed();
    // Anything else could name another folder or no valid file; the content decides the
    // format then anyway.
    const bool plain =
        !ext.isEmpty() && ext.size() <= 8 && std::all_of(ext.begin(), ext.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        });
    return plain ? QString::fromLatin1(ext) : QStringLiteral("tmp");
}

Result<PageList> BuildPages(const QByteArray& file, LabelContext& context) {
    const std::optional<QByteArray> found = TextPart(file);
    if (!found)
        return Failure(
            QStringLiteral("The file is incomplete: its text has no closing [END] mark."),
            Failure::Kind::Damaged);
    const QByteArray& text = *found;
    const QByteArray coverType = TagValue(text, "covertype");
    if (!coverType.trimmed().isEmpty())
        context.SetCurrentLabelType(
            LabelTypeOfCoverType(ParseInt(coverType), context.CurrentLabelType()));
    const std::int32_t type = context.CurrentLabelType();
    const bool dvd = type == StandardDvd || type == SlimlineDvd;

    LegacyContent c;
    c.front = ReadSurface(text, 'f', 1.0);
    c.back = ReadSurface(text, 'b', dvd ? 0.65 : 1.0);
    c.disc = ReadSurface(text, 'd', 1.0);
    c.frontSpine = TagValue(text, "frontCoverSpineText");
    c.backSpine = TagValue(text, "backCoverSpineText");
    c.printOverInnerCircle = TagValue(text, "printOverInnerCircleDisc");
    ReadPictures(file, text, c);

    PageList pages = MakePagesForLabelType(type, context);
    QImage surface(8, 8, QImage::Format_RGB32);
    DeviceContext dc(surface);
    if (!pages.empty()) FillDisc(*pages[0], c, context, dc);
    if (pages.size() >= 2) {
        CoverPage& page = *pages[1];
        const std::int32_t caseTemplate = type == StandardDvd   ? 4
                                          : type == SlimlineDvd ? 5
                                          : type == SlimlineCd  ? 3
                                                                : 2;
        page.ApplyTemplate(page.coverSide, context.TemplateById(caseTemplate));
        if (type == StandardCd)
            FillBackCover(page, c, dc);
        else if (type == SlimlineCd)
            FillSlimlineInsert(page, c, dc);
        else
            FillCaseWrap(page, c, dc);
    }
    if (pages.size() >= 3 && type == StandardCd) {
        CoverPage& page = *pages[2];
        page.ApplyTemplate(page.coverSide, context.TemplateById(2));
        FillFrontCover(page, c, dc);
    }
    return pages;
}

Result<QByteArray> ReadLegacyFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return Failure(QStringLiteral("It is not a plain file."), Failure::Kind::CannotOpen);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return Failure(in.errorString(), Failure::Kind::CannotOpen);
    if (in.size() > kMaxLegacyFileBytes)
        return Failure(QStringLiteral("The file is too large for a label."),
                       Failure::Kind::Damaged);
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return Failure(in.errorString(), Failure::Kind::CannotOpen);
    return bytes;
}

} // namespace legacylabel

bool IsLegacyLabelFile(const QString& path) {
    // A pipe would block the open until a writer comes, and what was read from it would be
    // gone for the real read; a device may never end.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The four marks lie in the text part at the start of the file, and only the bytes
    // before the first NUL count: reading stops there or at the probe limit, so a current
    // label file costs one small read and a large file of any kind a bounded one.
    QByteArray text;
    constexpr qint64 kChunk = 64 * 1024;
    while (text.size() < legacylabel::kProbeBytes) {
        const QByteArray chunk =
            file.read(std::min(kChunk, legacylabel::kProbeBytes - text.size()));
        if (chunk.isEmpty()) break;
        const qsizetype nul = chunk.indexOf('\0');
        text += nul < 0 ? chunk : chunk.left(nul);
        if (nul >= 0) break;
    }
    return text.contains(legacylabel::kBegin) && text.contains(legacylabel::kCoverTypeOpen) &&
           text.contains(legacylabel::kCoverTypeClose) && text.contains(legacylabel::kEnd);
}

Result<> ConvertLegacyLabel(const QString& source, const QString& target, LabelContext& context) {
    const Result<QByteArray> bytes = legacylabel::ReadLegacyFile(source);
    if (!bytes) return bytes.GetFailure();
    const Result<PageList> pages = legacylabel::BuildPages(*bytes, context);
    if (!pages) return pages.GetFailure();
    return labelfile::WriteFile(target, *pages);
}

QString ConvertedFileName(const QString& source) {
    const QString name = QFileInfo(source).fileName();
    const QString folderPart = source.left(source.size() - name.size());
    // A dot that starts the name marks a hidden file, not an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return folderPart + base + QStringLiteral("_converted.vlm");
}
