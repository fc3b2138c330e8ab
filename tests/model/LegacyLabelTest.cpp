// Labels of the older tagged text format: recognition, the tag rules, and what a conversion
// puts on each page. Conversions are checked on the file they write, read back.
#include "model/LegacyLabel.h"
#include "model/CVellumarkDoc.h"
#include "model/ImageItem.h"
#include "model/TrackColumns.h"
#include "model/TrackListItem.h"
#include "platform/TextCodec.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Resolves a fixture name under the "legacy/" test data folder, so cases name only the file, for
// example Legacy("dvd.legacy").
QString Legacy(const char* name) {
    return testsupport::DataPath(QStringLiteral("legacy/") + name);
}

// Reads a fixture whole and widens it to a byte vector, the type ItemData::imageBytes is compared
// against, so a converted picture can be checked byte for byte.
std::vector<std::uint8_t> FixtureBytes(const char* name) {
    const QByteArray b = testsupport::ReadAll(Legacy(name));
    return {b.begin(), b.end()};
}

// Turns bytes into std::string so gtest can compare them with string literals and print readable
// values when a check fails.
std::string Bytes(const QByteArray& b) {
    return b.toStdString();
}

// Each test gets its own catalogue, context, document and temporary folder. Members initialise in
// declaration order, so catalogue must stay above context, and context above doc, because each is
// built from the one before it.
struct LegacyFixture : testing::Test {
    LabelTemplateCatalogue catalogue{
        testsupport::DataPath(QStringLiteral("catalogue/defaults.ani"))};
    CatalogueLabelContext context{catalogue, StandardCd};
    CVellumarkDoc doc{context};
    // Holds the converted file and any written source. QTemporaryDir deletes it with the fixture,
    // so tests leave no files.
    QTemporaryDir dir;

    // Returns the same path on every call, so a loop of conversions in one test overwrites one
    // target file each time.
    QString Target() const { return dir.filePath(QStringLiteral("converted.vlm")); }

    // Converts a file and reads the result back into doc.
    void ConvertAndRead(const QString& source) {
        // A fatal ASSERT inside a void helper leaves only this helper, not the calling test. The
        // caller keeps running on whatever doc already holds, and the failure message carries the
        // conversion's own error text.
        const Result<> converted = ConvertLegacyLabel(source, Target(), context);
        ASSERT_TRUE(converted) << converted.Error().toStdString();
        // The result is checked by reading it back, not by inspecting the converter.
        // EachCoverTypeBuildsItsProjectWithTheDefaultTemplates compares the full list of sides
        // after each read, so it expects a read to leave only the newly read file's pages.
        const Result<> read = doc.ReadLabelFile(Target());
        ASSERT_TRUE(read) << read.Error().toStdString();
    }
    // Writes raw bytes to a fixed source name, replacing the previous source, so tests can build a
    // legacy file inline and convert it as if it were a fixture.
    void ConvertBytes(const QByteArray& legacy) {
        const QString source = dir.filePath(QStringLiteral("source.legacy"));
        testsupport::WriteAll(source, legacy);
        ConvertAndRead(source);
    }

    // at() throws std::out_of_range when the document has fewer pages than asked for, and gtest
    // reports that as a failure rather than reading past the end.
    const CoverPage& Page(std::size_t i) const { return *doc.Pages().at(i); }
};

// GetKind returns a plain int32, so the enum is cast for the comparison. Items keep page order,
// and later checks such as items[0] and spines[0] depend on that order.
std::vector<const LabelItem*> OfKind(const CoverPage& page, ItemKind kind) {
    std::vector<const LabelItem*> out;
    for (const auto& item : page.items)
        if (item->GetKind() == static_cast<std::int32_t>(kind)) out.push_back(item.get());
    return out;
}

// Finds the first text item whose stored bytes equal text exactly, or returns nullptr. Text is
// compared as bytes, so a Windows-1252 title is looked up with "\xe9", not UTF-8.
const LabelItem* TextItemWith(const CoverPage& page, const std::string& text) {
    for (const LabelItem* item : OfKind(page, ItemKind::Text))
        if (item->Data().text == text) return item;
    return nullptr;
}

// The spine texts of a page: the text items turned a quarter.
std::vector<const LabelItem*> SpineTexts(const CoverPage& page) {
    // Any non-zero rotation counts as a spine. Results follow page order, so spines[0] is
    // whichever spine text the page holds first.
    std::vector<const LabelItem*> out;
    for (const LabelItem* item : OfKind(page, ItemKind::Text))
        if (item->Data().rotation != 0.0) out.push_back(item);
    return out;
}

// trackListIndex is a position in page.items. The kind check confirms that the item there really
// is the listing before it is treated as a TrackListItem.
const TrackListItem& Listing(const CoverPage& page) {
    EXPECT_GE(page.trackListIndex, 0);
    const LabelItem* item = page.items.at(static_cast<std::size_t>(page.trackListIndex)).get();
    EXPECT_EQ(item->GetKind(), static_cast<std::int32_t>(ItemKind::TrackList));
    return static_cast<const TrackListItem&>(*item);
}

// Reads the number, title and length cells of one listing row, so a row can be compared with a
// three-string vector such as {"1", "Pier", "3:12"}.
std::vector<std::string> Row(const TrackListItem& list, int row) {
    return {list.GetTrackField(row, TrackNumber), list.GetTrackField(row, TrackTitle),
            list.GetTrackField(row, TrackLength)};
}

// Integer halving truncates, for example left 3 and right 8 give 5, which is why centre checks
// allow a difference of 1.
int CentreX(const Rect& r) {
    return (r.left + r.right) / 2;
}
int CentreY(const Rect& r) {
    return (r.top + r.bottom) / 2;
}

// Checks horizontal containment only. For example, Inside(r, sw, w - sw) asks whether a rect stays
// on the panel between two spines; its vertical place is not tested.
bool Inside(const Rect& r, int left, int right) {
    return r.left >= left && r.right <= right;
}

} // namespace

// Recognition needs [BEGIN], [covertype], [ENDcovertype] and [END], all inside the probed start of
// the file and none after a zero byte. Paths that cannot be read as files, a missing file or a
// folder, are not legacy files.
TEST(LegacyRecognition, OnlyTaggedTextWithAllFourMarksBeforeAnyNul) {
    QTemporaryDir dir;
    // Returns the written path, so written cases and fixture paths can sit in one table.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        testsupport::WriteAll(path, bytes);
        return path;
    };
    // Sizes are given explicitly where the bytes hold a zero, since the char* constructor stops
    // there. "after-nul" is 7+11+1+1+14+5 = 39 bytes. In "marks-in-reach" the 33-byte prefix plus
    // kProbeBytes-40 spaces plus the 5-byte [END] ends 2 bytes inside the probe. In
    // "end-out-of-reach", [END] starts 33 bytes past it.
    const struct {
        QString path;
        bool legacy;
    } cases[] = {
        {Legacy("standard-cd.legacy"), true},
        {Legacy("bad-pictures.legacy"), true},
        {Legacy("no-end.legacy"), false},
        {write("minimal", "[BEGIN][covertype]1[ENDcovertype][END]"), true},
        {write("no-begin", "[covertype]1[ENDcovertype][END]"), false},
        {write("no-close", "[BEGIN][covertype]1[END]"), false},
        // A current label file: its page count holds zero bytes before any text.
        {write("binary",
               QByteArray("\x01\x00\x00\x00", 4) + "[BEGIN][covertype][ENDcovertype][END]"),
         false},
        {write("after-nul", QByteArray("[BEGIN][covertype]1\0[ENDcovertype][END]", 39)), false},
        // Only the start of a file is looked at: marks beyond it are not seen.
        {write("marks-in-reach", "[BEGIN][covertype]1[ENDcovertype]" +
                                     QByteArray(legacylabel::kProbeBytes - 40, ' ') + "[END]"),
         true},
        {write("end-out-of-reach", "[BEGIN][covertype]1[ENDcovertype]" +
                                       QByteArray(legacylabel::kProbeBytes, ' ') + "[END]"),
         false},
        {dir.filePath(QStringLiteral("missing")), false},
        {dir.path(), false},
    };
    // SCOPED_TRACE adds the path to any failure, and EXPECT lets the remaining cases run after one
    // fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(IsLegacyLabelFile(c.path), c.legacy);
    }
}

TEST(LegacyTags, ValuesPicturesAndFieldsStayWithinTheirMarks) {
    using namespace legacylabel;
    // The leading [ENDa] comes before [a] and must not pair with it, so the value is "value". An
    // unclosed [b], an empty [c] and an absent tag all read as empty, so TagValue cannot tell
    // absent from empty.
    const QByteArray text = "[ENDa]x[a]value[ENDa][b]open only[c][ENDc]";
    EXPECT_EQ(Bytes(TagValue(text, "a")), "value");
    EXPECT_EQ(Bytes(TagValue(text, "b")), "");
    EXPECT_EQ(Bytes(TagValue(text, "c")), "");
    EXPECT_EQ(Bytes(TagValue(text, "missing")), "");
    // A closing picture tag before the opening one is not a picture.
    EXPECT_EQ(PictureBytes("[ENDIMAGE1]abc[IMAGE1]", 1), std::nullopt);
    // 8 bytes of open mark, 3 of data and 11 of close mark make 22. Zero bytes inside a picture
    // are kept, and an empty pair gives an empty array, while no valid pair gives nullopt.
    EXPECT_EQ(PictureBytes(QByteArray("[IMAGE2]\0\1\2[ENDIMAGE2]", 22), 2),
              QByteArray("\0\1\2", 3));
    EXPECT_EQ(PictureBytes("[IMAGE3][ENDIMAGE3]", 3), QByteArray());
    // A well-formed pair numbered 5 still yields no picture.
    EXPECT_EQ(PictureBytes("[IMAGE5]x[ENDIMAGE5]", 5), std::nullopt);

    // Only complete [DELIM]…[/DELIM] pairs become fields, in order. Text between pairs is skipped,
    // an empty pair gives an empty field, and the trailing unclosed [DELIM] is dropped.
    EXPECT_EQ(DelimFields("[DELIM]a[/DELIM]junk[DELIM][/DELIM][DELIM]c[/DELIM][DELIM]open"),
              (std::vector<QByteArray>{"a", "", "c"}));
    // Fields are taken three at a time, joined by spaces and ended with \r. A short last group
    // such as "2","Tide" becomes "2 Tide\r" with no trailing space, and text without fields passes
    // through unchanged.
    EXPECT_EQ(Bytes(JoinDelimGroups("[DELIM]1[/DELIM][DELIM]Pier[/DELIM][DELIM]3:12[/DELIM]"
                                    "[DELIM]2[/DELIM][DELIM]Tide[/DELIM]")),
              "1 Pier 3:12\r2 Tide\r");
    EXPECT_EQ(Bytes(JoinDelimGroups("plain\r\ntext")), "plain\r\ntext");

    // The extension comes from the last path part only and keeps its case. A dot in a folder name,
    // no dot, an empty name, a slash after the dot, an extension as long as "waytoolongext" or an
    // empty one all fall back to "tmp".
    const struct {
        const char* path;
        const char* extension;
    } extensions[] = {
        {"C:\\Art\\photo.JPG", "JPG"},
        {"/home/a/b.c/pic.png", "png"},
        {"C:\\my.pics\\photo", "tmp"},
        {"noextension", "tmp"},
        {"", "tmp"},
        {"x.p/ng", "tmp"},
        {"x.waytoolongext", "tmp"},
        {"x.", "tmp"},
    };
    for (const auto& e : extensions)
        EXPECT_EQ(PictureExtension(e.path).toStdString(), e.extension) << e.path;
}

// Only the file name's last extension is replaced by "_converted.vlm". Dots in folders are
// ignored, and a name that starts with a dot, like ".hidden", is treated as having no extension,
// so the suffix is appended.
TEST(LegacyTags, ProposedNameReplacesTheLastExtensionOfTheFileName) {
    const struct {
        const char* path;
        const char* proposed;
    } cases[] = {
        {"label.old.xyz", "label.old_converted.vlm"},
        {"/data/label.old.xyz", "/data/label.old_converted.vlm"},
        {"/data/v1.2/label", "/data/v1.2/label_converted.vlm"},
        {"/data/.hidden", "/data/.hidden_converted.vlm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertedFileName(c.path).toStdString(), c.proposed);
}

// Each cover type gives its own pages in a fixed order of sides, with template ids taken from the
// default catalogue, and every page carries the file's label type.
TEST_F(LegacyFixture, EachCoverTypeBuildsItsProjectWithTheDefaultTemplates) {
    const struct {
        const char* file;
        int labelType;
        std::vector<int> sides, templates;
    } cases[] = {
        {"standard-cd.legacy", StandardCd, {Disc, BackCover, FrontCover}, {1, 2, 2}},
        {"slimline-cd.legacy", SlimlineCd, {Disc, SlimlineCdInsert}, {1, 3}},
        {"dvd.legacy", StandardDvd, {Disc, DvdCaseWrap}, {1, 4}},
        {"slim-dvd.legacy", SlimlineDvd, {Disc, SlimlineDvdCaseWrap}, {1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Starting from a different label type makes the later CurrentLabelType check prove that
        // the conversion set it, rather than it simply being left as it was.
        context.SetCurrentLabelType(c.labelType == StandardCd ? SlimlineDvd : StandardCd);
        ConvertAndRead(Legacy(c.file));
        EXPECT_EQ(context.CurrentLabelType(), c.labelType);
        std::vector<int> sides, templates;
        // Sides and template ids are collected in page order, so an extra, missing or reordered
        // page fails the vector comparison.
        for (const auto& page : doc.Pages()) {
            sides.push_back(page->coverSide);
            templates.push_back(page->templateId);
            EXPECT_EQ(page->labelType, c.labelType);
        }
        EXPECT_EQ(sides, c.sides);
        EXPECT_EQ(templates, c.templates);
        // Case pages get their spine texts here, so the editor adds no placeholders.
        EXPECT_EQ(Page(1).spineTextsCreated, 1);
    }
}

// A cover type of 9 is not one of the cases above, so the project follows the context's current
// type; here StandardDvd gives a disc and a DVD case wrap.
TEST_F(LegacyFixture, UnknownCoverTypeKeepsTheCurrentLabelType) {
    context.SetCurrentLabelType(StandardDvd);
    ConvertBytes("[BEGIN][covertype]9[ENDcovertype][END]");
    EXPECT_EQ(context.CurrentLabelType(), StandardDvd);
    ASSERT_EQ(doc.Pages().size(), 2u);
    EXPECT_EQ(Page(1).coverSide, DvdCaseWrap);
}

// The disc takes its own font and colour defaults. A white background adds no rectangle, and both
// texts are centred whatever alignment the file gives.
TEST_F(LegacyFixture, DiscTextsAreCentredWithTheDiscFontAndDefaults) {
    ConvertAndRead(Legacy("standard-cd.legacy"));
    const CoverPage& disc = Page(0);
    EXPECT_EQ(disc.printOverInnerCircle, 1);
    EXPECT_EQ(disc.showBorder, 1);
    // An empty disc background is white: no rectangle.
    EXPECT_TRUE(OfKind(disc, ItemKind::Rectangle).empty());
    const LabelItem* title = TextItemWith(disc, "Harbour Lights");
    const LabelItem* body = TextItemWith(disc, "Live at the quay\r\n2004");
    ASSERT_TRUE(title && body);
    for (const LabelItem* t : {title, body}) {
        const ItemData& d = t->Data();
        EXPECT_EQ(d.alignment, 1); // the file's LEFT does not apply to the disc
        EXPECT_EQ(d.lineColor, 8388608u);
        EXPECT_EQ(d.fillColor, 8388608u);
        // Empty face and height: "Arial", -18 scaled by 0.72; missing flags are off.
        EXPECT_EQ(d.font.FaceName(), "Arial");
        // -18 × 0.72 = -12.96, truncated toward zero to -12 rather than rounded to -13.
        EXPECT_EQ(d.font.lfHeight, -12);
        EXPECT_EQ(d.font.lfWeight, 400);
        EXPECT_EQ(d.font.lfItalic + d.font.lfUnderline + d.font.lfStrikeOut, 0);
    }
    const Rect t = title->GetRect(), b = body->GetRect();
    ASSERT_GT(t.Height(), 0);
    // Comparing left + right with the full width avoids halving, so an odd total is still within 1
    // of centre.
    EXPECT_LE(std::abs(t.left + t.right - disc.design.width), 1);
    EXPECT_LE(std::abs(b.left + b.right - disc.design.width), 1);
    // The title starts one of its own heights below the top edge, and the body starts at twice
    // that, directly under the title.
    EXPECT_EQ(t.top, t.Height());
    EXPECT_EQ(b.top, 2 * t.Height());
}

// On a standard CD back cover, the picture fills the whole page, the title and listing sit on the
// panel between the two spines, and each spine holds one turned text.
TEST_F(LegacyFixture, StandardCdBackCoverHoldsPictureTitleListingAndBothSpines) {
    ConvertAndRead(Legacy("standard-cd.legacy"));
    const CoverPage& back = Page(1);
    const int w = back.design.width, h = back.design.height, sw = back.design.spineWidth;
    ASSERT_GT(sw, 0);
    EXPECT_EQ(back.showBorder, 1);
    EXPECT_TRUE(OfKind(back, ItemKind::Rectangle).empty()); // white background

    const auto pictures = OfKind(back, ItemKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetRect(), (Rect{0, 0, w, h}));
    EXPECT_EQ(pictures[0]->Data().imageBytes, FixtureBytes("back.bmp"));

    const LabelItem* title = TextItemWith(back, "Harbour Lights");
    ASSERT_TRUE(title);
    const ItemData& font = title->Data();
    EXPECT_EQ(font.font.FaceName(), "Liberation Sans");
    EXPECT_EQ(font.font.lfHeight, 10); // trunc(14 x 0.72)
    EXPECT_EQ(font.font.lfUnderline, 1);
    EXPECT_EQ(font.font.lfItalic, 0);
    EXPECT_EQ(font.fillColor, 32768u);
    EXPECT_EQ(font.alignment, 2);
    // Right-aligned in the panel between the spines, near its top.
    const Rect t = title->GetRect();
    EXPECT_TRUE(Inside(t, sw, w - sw));
    // The right edge must lie within the last tenth of the panel width. For example, with w 1000
    // and sw 50, the panel runs 50..950 and the right edge must exceed 950 - 90 = 860.
    EXPECT_GT(t.right, (w - sw) - (w - 2 * sw) / 10);
    EXPECT_LT(t.top, h / 10);

    // The listing copies the title's font and colour but uses its own alignment and layout. The
    // file's three rows come first, and row 3 is the listing's own first row, numbered 1 again.
    const TrackListItem& list = Listing(back);
    EXPECT_EQ(list.Data().font, font.font);
    EXPECT_EQ(list.Data().alignment, 0);
    EXPECT_EQ(list.Data().trackLayout, 1);
    EXPECT_EQ(list.Data().fillColor, 32768u);
    EXPECT_EQ(list.Data().trackCount, 30);
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"1", "Pier", "3:12"}));
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"3", "Gulls", "2:58"}));
    EXPECT_EQ(Row(list, 3), (std::vector<std::string>{"1", "", ""})); // its own first row
    // Measured to its rows, on the back panel below the title.
    const Rect l = list.GetRect();
    // The listing is sized to its rows, so it is taller than two title lines, and it starts below
    // the title's bottom.
    EXPECT_GT(l.Height(), 2 * t.Height());
    EXPECT_TRUE(Inside(l, sw, w - sw));
    EXPECT_GE(l.top, t.bottom);
    // The listing takes the place of the fields: they never show as raw text.
    for (const LabelItem* item : OfKind(back, ItemKind::Text))
        EXPECT_EQ(item->Data().text.find("[DELIM]"), std::string::npos);

    // The left spine is turned -90 and the right one +90. Each is centred on its spine strip, at
    // sw/2 and at w - sw + sw/2, and on spineHeight/2 vertically, and both use the listing's
    // default font, not the file's font.
    const auto spines = SpineTexts(back);
    ASSERT_EQ(spines.size(), 2u);
    const LabelItem* left = TextItemWith(back, "HARBOUR LIGHTS");
    const LabelItem* right = TextItemWith(back, "QUAY 7");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->Data().rotation, -90.0);
    EXPECT_EQ(right->Data().rotation, 90.0);
    for (const LabelItem* s : {left, right}) {
        EXPECT_GT(s->GetRect().Height(), s->GetRect().Width()); // reads along the spine
        EXPECT_LE(std::abs(CentreY(s->GetRect()) - back.design.spineHeight / 2), 1);
        EXPECT_EQ(s->Data().font, TrackListItem::DefaultFont());
    }
    EXPECT_LE(std::abs(CentreX(left->GetRect()) - sw / 2), 1);
    EXPECT_LE(std::abs(CentreX(right->GetRect()) - (w - sw + sw / 2)), 1);
}

// On the front cover, the background rectangle comes first and the picture second, so both are
// drawn under the texts, and both span the whole page.
TEST_F(LegacyFixture, StandardCdFrontCoverJoinsFieldsAndKeepsTextBytes) {
    ConvertAndRead(Legacy("standard-cd.legacy"));
    const CoverPage& front = Page(2);
    const int w = front.design.width, h = front.design.height;
    EXPECT_EQ(front.showBorder, 0);
    // Background first, then the picture, then the texts.
    ASSERT_GE(front.items.size(), 4u);
    EXPECT_EQ(front.items[0]->GetKind(), static_cast<std::int32_t>(ItemKind::Rectangle));
    EXPECT_EQ(front.items[0]->GetRect(), (Rect{0, 0, w, h}));
    EXPECT_EQ(front.items[0]->Data().lineColor, 16711680u);
    EXPECT_EQ(front.items[0]->Data().fillColor, 16711680u);
    EXPECT_EQ(front.items[1]->GetKind(), static_cast<std::int32_t>(ItemKind::Picture));
    EXPECT_EQ(front.items[1]->GetRect(), (Rect{0, 0, w, h}));
    EXPECT_EQ(front.items[1]->Data().imageBytes, FixtureBytes("front.png"));

    // Windows-1252 bytes stay bytes; they read as the text they were.
    const LabelItem* title = TextItemWith(front, "Caf\xe9 Harbour");
    ASSERT_TRUE(title);
    // The stored text keeps the file's single-byte encoding, and textcodec::Decode turns 0xE9 back
    // into é.
    EXPECT_EQ(textcodec::Decode(title->Data().text), QStringLiteral("Caf\u00e9 Harbour"));
    const LabelItem* body = TextItemWith(front, "1 Pier 3:12\r2 Tide 4:05\r");
    ASSERT_TRUE(body);
    for (const LabelItem* t : {title, body}) {
        const LogFont& f = t->Data().font;
        EXPECT_EQ(f.FaceName(), "Liberation Serif");
        // 25 × 0.72 = 18.0 exactly, so truncation changes nothing here.
        EXPECT_EQ(f.lfHeight, 18); // trunc(25 x 0.72)
        EXPECT_EQ(f.lfWeight, 700);
        EXPECT_EQ(f.lfItalic, 1);
        EXPECT_EQ(f.lfUnderline, 0);
        EXPECT_EQ(t->Data().fillColor, 255u);
        EXPECT_EQ(t->Data().alignment, 1);
        EXPECT_LE(std::abs(t->GetRect().left + t->GetRect().right - w), 1);
    }
    // The title starts below the top edge and ends above the body. A front cover gets no spine
    // texts and no listing, shown by an index of -1.
    EXPECT_GT(title->GetRect().top, 0);
    EXPECT_LE(title->GetRect().bottom, body->GetRect().top);
    EXPECT_TRUE(SpineTexts(front).empty());
    EXPECT_EQ(front.trackListIndex, -1);
}

// The same field text goes into the front text and the disc text for each cover type. Only cover
// type 1 page 2 gets the joined form; the other case pages keep the raw bytes.
TEST_F(LegacyFixture, FieldsAreJoinedOnTheStandardCdFrontCoverOnly) {
    const QByteArray fields = "[DELIM]1[/DELIM][DELIM]Pier[/DELIM][DELIM]3:12[/DELIM]";
    const struct {
        const char* coverType;
        std::size_t page;
        bool joined;
    } cases[] = {
        {"1", 2, true},  // standard CD front cover
        {"4", 1, false}, // slimline insert's front panel
        {"2", 1, false}, // DVD wrap's front half
        {"5", 1, false}, // slimline DVD wrap's front half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coverType);
        ConvertBytes(QByteArray("[BEGIN][covertype]") + c.coverType + "[ENDcovertype][fCoverText]" +
                     fields + "[ENDfCoverText][dCoverText]" + fields + "[ENDdCoverText][END]");
        // The expected string follows the case: the joined "1 Pier 3:12\r" where fields are
        // joined, otherwise the field text byte for byte.
        EXPECT_TRUE(TextItemWith(Page(c.page), c.joined ? "1 Pier 3:12\r" : Bytes(fields)));
        // The disc's body text never has its fields joined.
        EXPECT_TRUE(TextItemWith(Page(0), Bytes(fields)));
    }
}

// On a slimline insert, the back flap lies between the cutout and the spine, the spine at
// spineOffsetX, and the front panel to its right, over one background and the back picture.
TEST_F(LegacyFixture, SlimlineInsertSplitsIntoBackFlapSpineAndFrontPanel) {
    ConvertAndRead(Legacy("slimline-cd.legacy"));
    const CoverPage& disc = Page(0);
    EXPECT_EQ(disc.printOverInnerCircle, 0);
    EXPECT_EQ(disc.showBorder, 0);
    ASSERT_FALSE(disc.items.empty());
    EXPECT_EQ(disc.items[0]->GetKind(), static_cast<std::int32_t>(ItemKind::Rectangle));
    EXPECT_EQ(disc.items[0]->Data().fillColor, 255u);
    EXPECT_TRUE(TextItemWith(disc, "")); // the missing body is an empty text

    const CoverPage& insert = Page(1);
    const int w = insert.design.width, h = insert.design.height;
    const int ox = insert.design.spineOffsetX, sw = insert.design.spineWidth;
    const int cx = insert.design.spineCutoutX;
    // The back flap spans cx..ox, so its centre (cx + ox) / 2 only makes sense with the spine
    // offset right of the cutout.
    ASSERT_GT(ox, cx);
    EXPECT_EQ(insert.showBorder, 0);
    EXPECT_EQ(insert.items[0]->GetKind(), static_cast<std::int32_t>(ItemKind::Rectangle));
    EXPECT_EQ(insert.items[0]->Data().fillColor, 65535u);

    // The back picture covers the whole insert; the file's front picture has no place on
    // a slimline insert.
    const auto pictures = OfKind(insert, ItemKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetRect(), (Rect{0, 0, w, h}));
    EXPECT_EQ(pictures[0]->Data().imageBytes, FixtureBytes("back.bmp"));

    // Back flap: centred title, the prose body under it.
    const LabelItem* backTitle = TextItemWith(insert, "Slim Back");
    const LabelItem* backBody = TextItemWith(insert, "Recorded in one take.");
    ASSERT_TRUE(backTitle && backBody);
    EXPECT_LE(std::abs(CentreX(backTitle->GetRect()) - (cx + ox) / 2), 1);
    EXPECT_LE(backTitle->GetRect().bottom, backBody->GetRect().top);
    // A back text without fields still gets a listing, with no rows to show yet.
    EXPECT_FALSE(Listing(insert).HasTrackText());

    // Front panel: left-aligned texts right of the spine.
    const LabelItem* frontTitle = TextItemWith(insert, "Slim Front");
    const LabelItem* frontBody = TextItemWith(insert, "Side A\r\nSide B");
    ASSERT_TRUE(frontTitle && frontBody);
    // The front texts start past the spine's right edge, ox + sw, and share one left edge, as
    // left-aligned texts do.
    EXPECT_GT(frontTitle->GetRect().left, ox + sw);
    EXPECT_EQ(frontTitle->GetRect().left, frontBody->GetRect().left);
    EXPECT_LE(frontTitle->GetRect().bottom, frontBody->GetRect().top);

    // One spine with both spine texts; the front one is empty, so the back one has the
    // middle of the spine.
    const auto spines = SpineTexts(insert);
    // The empty front spine text still exists and comes first. The back one is centred on the
    // spine, ox + sw / 2, and on spineHeight/2.
    ASSERT_EQ(spines.size(), 2u);
    EXPECT_EQ(spines[0]->Data().text, "");
    EXPECT_EQ(spines[1]->Data().text, "SLIM SPINE");
    EXPECT_LE(std::abs(CentreX(spines[1]->GetRect()) - (ox + sw / 2)), 1);
    EXPECT_LE(std::abs(CentreY(spines[1]->GetRect()) - insert.design.spineHeight / 2), 1);
}

// A DVD wrap has the back half on the left and the front half on the right, with a spine of width
// s between them. The disc picture is found even though its path has no extension.
TEST_F(LegacyFixture, DvdWrapPutsBackLeftAndFrontRightOfTheSpine) {
    ConvertAndRead(Legacy("dvd.legacy"));
    const CoverPage& disc = Page(0);
    const auto discPictures = OfKind(disc, ItemKind::Picture);
    ASSERT_EQ(discPictures.size(), 1u); // named without an extension: found by content
    EXPECT_EQ(discPictures[0]->GetRect(), (Rect{0, 0, disc.design.width, disc.design.height}));
    EXPECT_EQ(discPictures[0]->Data().imageBytes, FixtureBytes("disc.png"));

    const CoverPage& wrap = Page(1);
    const int w = wrap.design.width, h = wrap.design.height, s = wrap.design.spineWidth;
    ASSERT_GT(s, 0);
    EXPECT_EQ(wrap.items[0]->GetKind(), static_cast<std::int32_t>(ItemKind::Rectangle));
    EXPECT_EQ(wrap.items[0]->Data().fillColor, 0u); // black is a colour, not "none"
    const auto pictures = OfKind(wrap, ItemKind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    // With w 1000 and s 20, the back picture covers 0..490 and the front picture 510..1000,
    // leaving 490..510 for the spine.
    EXPECT_EQ(pictures[0]->GetRect(), (Rect{0, 0, w / 2 - s / 2, h}));
    EXPECT_EQ(pictures[0]->Data().imageBytes, FixtureBytes("back.bmp"));
    EXPECT_EQ(pictures[1]->GetRect(), (Rect{w / 2 + s / 2, 0, w, h}));
    EXPECT_EQ(pictures[1]->Data().imageBytes, FixtureBytes("front.png"));

    const LabelItem* backTitle = TextItemWith(wrap, "Chapters");
    const LabelItem* frontTitle = TextItemWith(wrap, "Feature");
    // Fields are joined on a standard CD's front cover only; here they stay as written.
    const LabelItem* frontBody =
        TextItemWith(wrap, "[DELIM]Chapter[/DELIM][DELIM]One[/DELIM][DELIM]0:00[/DELIM]");
    ASSERT_TRUE(backTitle && frontTitle && frontBody);
    // DVD back texts are scaled once more: trunc(trunc(20 x 0.72) x 0.65).
    EXPECT_EQ(backTitle->Data().font.lfHeight, 9);
    EXPECT_EQ(frontTitle->Data().font.lfHeight, 14);
    EXPECT_TRUE(Inside(backTitle->GetRect(), 0, w / 2 - s / 2));
    EXPECT_TRUE(Inside(frontTitle->GetRect(), w / 2 + s / 2, w));
    EXPECT_EQ(frontTitle->GetRect().right, frontBody->GetRect().right); // right-aligned
    // The listing sits on the back half and gets the back-text height of 9, like the back title.
    const TrackListItem& list = Listing(wrap);
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"2", "Storm", "12:30"}));
    EXPECT_EQ(list.Data().font.lfHeight, 9);
    EXPECT_TRUE(Inside(list.GetRect(), 0, w / 2 - s / 2));

    // The spine texts appear front first, then back, both on the one central spine.
    const auto spines = SpineTexts(wrap);
    ASSERT_EQ(spines.size(), 2u);
    EXPECT_EQ(spines[0]->Data().text, "FEATURE");
    EXPECT_EQ(spines[1]->Data().text, "BACK SPINE");
}

// Cover types 4, 2 and 5 have one spine, so both spine texts share it. Both are turned -90,
// centred on the spine, and stacked within 0..spineHeight. The spine centre is spineOffsetX +
// spineWidth/2 on a slimline insert and the page's middle on a wrap.
TEST_F(LegacyFixture, PagesWithOneSpineKeepBothSpineTexts) {
    for (const char* coverType : {"4", "2", "5"}) {
        SCOPED_TRACE(coverType);
        ConvertBytes(QByteArray("[BEGIN][covertype]") + coverType +
                     "[ENDcovertype][frontCoverSpineText]FRONT SPINE[ENDfrontCoverSpineText]"
                     "[backCoverSpineText]BACK SPINE[ENDbackCoverSpineText][END]");
        const CoverPage& page = Page(1);
        const int sh = page.design.spineHeight;
        const int spineCentre = page.coverSide == SlimlineCdInsert
                                    ? page.design.spineOffsetX + page.design.spineWidth / 2
                                    : page.design.width / 2;
        ASSERT_EQ(SpineTexts(page).size(), 2u);
        const LabelItem* front = TextItemWith(page, "FRONT SPINE");
        const LabelItem* back = TextItemWith(page, "BACK SPINE");
        ASSERT_TRUE(front && back);
        for (const LabelItem* s : {front, back}) {
            const Rect r = s->GetRect();
            EXPECT_EQ(s->Data().rotation, -90.0);
            EXPECT_GT(r.Height(), r.Width()); // reads along the spine
            EXPECT_LE(std::abs(CentreX(r) - spineCentre), 1);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.bottom, sh);
        }
        // One above the other, not on top of each other.
        EXPECT_LE(front->GetRect().bottom, back->GetRect().top);
        EXPECT_EQ(page.spineTextsCreated, 1);
    }
}

// The stretched picture replaces both half pictures. A missing back background reads as colour 0,
// so a black rectangle still lies under everything.
TEST_F(LegacyFixture, StretchedPictureCoversTheWholeSlimDvdWrap) {
    ConvertAndRead(Legacy("slim-dvd.legacy"));
    const CoverPage& wrap = Page(1);
    // The file has no back background: colour 0, a black rectangle under everything.
    ASSERT_FALSE(wrap.items.empty());
    EXPECT_EQ(wrap.items[0]->GetKind(), static_cast<std::int32_t>(ItemKind::Rectangle));
    EXPECT_EQ(wrap.items[0]->Data().fillColor, 0u);
    const auto pictures = OfKind(wrap, ItemKind::Picture);
    ASSERT_EQ(pictures.size(), 1u); // the back picture is not used beside a stretched one
    EXPECT_EQ(pictures[0]->GetRect(), (Rect{0, 0, wrap.design.width, wrap.design.height}));
    EXPECT_EQ(pictures[0]->Data().imageBytes, FixtureBytes("stretch.png"));
    const LabelItem* backTitle = TextItemWith(wrap, "Slim DVD");
    ASSERT_TRUE(backTitle);
    // -30 × 0.72 = -21.6 → -21, then -21 × 0.65 = -13.65 → -13, both truncated toward zero.
    EXPECT_EQ(backTitle->Data().font.lfHeight, -13); // trunc(trunc(-30 x 0.72) x 0.65)
    EXPECT_TRUE(TextItemWith(wrap, "Slim DVD Front"));
}

TEST_F(LegacyFixture, EmptyTagsReadAsTheirValuesAndOnlyTheDiscHasDefaults) {
    // Every value tag present but empty, for a standard CD with a title on each surface.
    QByteArray file = "[BEGIN][covertype]1[ENDcovertype][printOverInnerCircleDisc]"
                      "[ENDprintOverInnerCircleDisc]";
    // For each surface prefix it adds a title "T" + prefix and every value tag empty, for example
    // "[fBGColor][ENDfBGColor]", so each empty tag is read as a value.
    for (const char* p : {"f", "b", "d"}) {
        file += QByteArray("[") + p + "CoverTitle]T" + p + "[END" + p + "CoverTitle]";
        for (const char* tag : {"BGColor", "ShowBorder", "CoverTextColor", "CoverTextFontFace",
                                "CoverTextFontHeight", "CoverTextFontWeight", "CoverTextFontItalic",
                                "CoverTextFontUnderline", "CoverTextFontStrikeout"})
            file += QByteArray("[") + p + tag + "][END" + p + tag + "]";
    }
    ConvertBytes(file + "[END]");

    // The disc: a white background (no rectangle), "Arial", -18 scaled, no effects; an
    // empty inner-circle flag is not "0", so the design covers the hole.
    const CoverPage& disc = Page(0);
    // The disc keeps its defaults for empty tags, unlike the covers below.
    EXPECT_EQ(disc.printOverInnerCircle, 1);
    EXPECT_EQ(disc.showBorder, 1);
    EXPECT_TRUE(OfKind(disc, ItemKind::Rectangle).empty());
    const LogFont& discFont = TextItemWith(disc, "Td")->Data().font;
    EXPECT_EQ(discFont.FaceName(), "Arial");
    EXPECT_EQ(discFont.lfHeight, -12);
    EXPECT_EQ(discFont.lfItalic + discFont.lfUnderline + discFont.lfStrikeOut, 0);

    // Front and back: a background of colour 0 (a black rectangle first), an empty face, a
    // height of 0, and every effect on, since an empty flag is not "FALSE".
    for (const auto& [page, title] : {std::pair{2, "Tf"}, std::pair{1, "Tb"}}) {
        SCOPED_TRACE(title);
        const CoverPage& cover = Page(static_cast<std::size_t>(page));
        EXPECT_EQ(cover.showBorder, 1);
        ASSERT_FALSE(cover.items.empty());
        EXPECT_EQ(cover.items[0]->GetKind(), static_cast<std::int32_t>(ItemKind::Rectangle));
        EXPECT_EQ(cover.items[0]->Data().fillColor, 0u);
        // An empty colour reads as 0, which still produces a full-page background rectangle as the
        // first item.
        EXPECT_EQ(cover.items[0]->GetRect(), (Rect{0, 0, cover.design.width, cover.design.height}));
        const LabelItem* text = TextItemWith(cover, title);
        ASSERT_TRUE(text);
        const LogFont& font = text->Data().font;
        EXPECT_EQ(font.FaceName(), "");
        EXPECT_EQ(font.lfHeight, 0);
        EXPECT_EQ(font.lfWeight, 0);
        EXPECT_EQ(font.lfItalic, 1);
        EXPECT_EQ(font.lfUnderline, 1);
        EXPECT_EQ(font.lfStrikeOut, 1);
    }
}

// For a DVD wrap, the stretched picture decides alone. If its tag is present but its bytes do not
// decode, no picture is placed, even though the front and back halves would decode.
TEST_F(LegacyFixture, AStretchedPictureThatDoesNotDecodeLeavesTheWrapWithoutPictures) {
    const QByteArray front = testsupport::ReadAll(Legacy("front.png"));
    const QByteArray back = testsupport::ReadAll(Legacy("back.bmp"));
    // The half pictures use real fixture bytes, so only the stretched picture's content differs
    // between the two conversions.
    const QByteArray halves = "[IMAGE1]" + front + "[ENDIMAGE1][IMAGE2]" + back + "[ENDIMAGE2]";
    const QByteArray text = "[BEGIN][covertype]2[ENDcovertype][fImagePath]f.png[ENDfImagePath]"
                            "[bImagePath]b.bmp[ENDbImagePath][sImagePath]s.png[ENDsImagePath][END]";
    // The stretched picture is there but is no picture: the halves are not used instead.
    ConvertBytes(text + halves + "[IMAGE3]not a picture[ENDIMAGE3]");
    // The first conversion adds "[IMAGE3]not a picture", so the wrap ends up with no picture
    // items.
    EXPECT_TRUE(OfKind(Page(1), ItemKind::Picture).empty());
    // Without one, the back and front pictures cover their halves.
    ConvertBytes(text + halves);
    // The second conversion has no stretched picture bytes, so the back and front halves are used.
    EXPECT_EQ(OfKind(Page(1), ItemKind::Picture).size(), 2u);
}

// Seven fields make two full rows of three and a third row with only its number.
TEST_F(LegacyFixture, SevenFieldsFillTwoRowsAndTheNumberOfAThird) {
    ConvertAndRead(Legacy("seven-fields.legacy"));
    const TrackListItem& list = Listing(Page(1));
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"1", "First", "1:01"}));
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"2", "Second", "2:02"}));
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"3", "", ""}));
    // The cells go into a new listing ahead of its own thirty numbered rows, which move
    // down and keep their numbers; the listing still has thirty rows.
    EXPECT_EQ(Row(list, 3), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(Row(list, 29), (std::vector<std::string>{"27", "", ""}));
    EXPECT_EQ(list.Data().trackCount, 30);
}

TEST_F(LegacyFixture, ListingsShowThirtyRowsWhateverTheFileHolds) {
    // Group i holds i, "Ti" and "0:" + (10 + i), so group 30 is "30", "T30", "0:40".
    QByteArray fields;
    for (int i = 1; i <= 33; ++i)
        fields += "[DELIM]" + QByteArray::number(i) + "[/DELIM][DELIM]T" + QByteArray::number(i) +
                  "[/DELIM][DELIM]0:" + QByteArray::number(10 + i) + "[/DELIM]";
    ConvertBytes("[BEGIN][covertype]1[ENDcovertype][bCoverText]" + fields + "[ENDbCoverText][END]");
    const TrackListItem& list = Listing(Page(1));
    EXPECT_EQ(list.Data().trackCount, 30);
    EXPECT_EQ(Row(list, 29), (std::vector<std::string>{"30", "T30", "0:40"}));
    // Row 30 lies past the thirty shown rows and reads empty, although its cells are still stored.
    EXPECT_EQ(Row(list, 30), (std::vector<std::string>{"", "", ""}));
    // The cells beyond stay in the columns, ahead of the listing's own thirty rows.
    const std::vector<std::string> titles =
        trackcolumns::Cells(list.Data().trackTitles.chars, TrackTitle);
    // 33 titles from the file come ahead of the listing's own 30, making 63 cells. Index 32 is the
    // last file title, and index 33 is the listing's first own title, which is empty.
    ASSERT_EQ(titles.size(), 33u + 30u);
    EXPECT_EQ(titles[32], "T33");
    EXPECT_EQ(titles[33], "");
}

// Each picture is taken from its own opening mark to its own closing mark, even when another
// picture's marks lie between them.
TEST_F(LegacyFixture, PictureTagsOutOfOrderNeverReadPastTheirMarks) {
    ConvertAndRead(Legacy("bad-pictures.legacy"));
    // [IMAGE1] is only closed before it opens: no front picture.
    EXPECT_TRUE(OfKind(Page(2), ItemKind::Picture).empty());
    // Overlapping pictures are each what lies between their own marks; PNG ignores what
    // follows its end, so both still show.
    const QByteArray front = testsupport::ReadAll(Legacy("front.png"));
    const QByteArray disc = testsupport::ReadAll(Legacy("disc.png"));
    const auto back = OfKind(Page(1), ItemKind::Picture);
    ASSERT_EQ(back.size(), 1u);
    // The back picture's close mark comes after an [IMAGE4] opening and the disc bytes, so all of
    // those bytes become part of the back picture.
    const QByteArray backBytes = front + "[IMAGE4]" + disc;
    EXPECT_EQ(back[0]->Data().imageBytes,
              std::vector<std::uint8_t>(backBytes.begin(), backBytes.end()));
    const auto discPictures = OfKind(Page(0), ItemKind::Picture);
    ASSERT_EQ(discPictures.size(), 1u);
    // The disc picture runs past the disc bytes to its own close mark, taking the "[ENDIMAGE2]"
    // text between them with it.
    const QByteArray discBytes = disc + "[ENDIMAGE2]";
    EXPECT_EQ(discPictures[0]->Data().imageBytes,
              std::vector<std::uint8_t>(discBytes.begin(), discBytes.end()));
}

// A file without [END] fails as Damaged with a message naming the mark, and the existing target
// keeps its old content.
TEST_F(LegacyFixture, WithoutEndNothingIsWrittenAndAnOlderFileStays) {
    testsupport::WriteAll(Target(), "an older file");
    const Result<> noEnd = ConvertLegacyLabel(Legacy("no-end.legacy"), Target(), context);
    ASSERT_FALSE(noEnd);
    EXPECT_TRUE(noEnd.Error().contains(QStringLiteral("[END]"))) << noEnd.Error().toStdString();
    EXPECT_EQ(noEnd.GetFailure().kind, Failure::Kind::Damaged);
    EXPECT_EQ(testsupport::ReadAll(Target()), QByteArray("an older file"));

    // A failed conversion creates no target file, whether the source lacks [END] or cannot be
    // opened; an unopenable source fails as CannotOpen with a non-empty message.
    const QString fresh = dir.filePath(QStringLiteral("fresh.vlm"));
    EXPECT_FALSE(ConvertLegacyLabel(Legacy("no-end.legacy"), fresh, context));
    EXPECT_FALSE(QFile::exists(fresh));
    const Result<> missing =
        ConvertLegacyLabel(dir.filePath(QStringLiteral("missing")), fresh, context);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.GetFailure().kind, Failure::Kind::CannotOpen);
    EXPECT_FALSE(missing.Error().isEmpty());
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(LegacyFixture, ExtractedPicturesLeaveNothingBehind) {
    // Extracted pictures are looked for in the cache folder under XDG_CACHE_HOME and as tmp* files
    // beside the executable. A folder that does not exist counts as zero entries.
    const QString cache =
        QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/vellumark");
    const auto leftovers = [&] {
        return QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() +
               QDir(QCoreApplication::applicationDirPath())
                   .entryList({QStringLiteral("tmp*")}, QDir::Files)
                   .size();
    };
    // Counting before and after, instead of expecting zero, lets other files already present in
    // those places pass.
    const auto before = leftovers();
    ConvertAndRead(Legacy("dvd.legacy"));
    // The DVD fixture places two pictures on the wrap, so extraction really ran before the
    // leftover count is compared.
    EXPECT_EQ(OfKind(Page(1), ItemKind::Picture).size(), 2u);
    EXPECT_EQ(leftovers(), before);
}
