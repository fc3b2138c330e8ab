// The JSON the batch tool prints: every catalogue key, page field and listing row lands
// under its own name, so two values swapped anywhere on the way show.
#include "model/DocumentJson.h"
#include "model/CoverPage.h"
#include "model/TrackListItem.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "tests/common/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The catalogue's keys and the JSON names of their fields.
struct Key {
    // file is the key as written in the catalogue text, and json is the name expected in
    // TemplateToJson's output; kind decides how the test writes the value and how it reads it
    // back.
    const char* file;
    const char* json;
    enum Kind { Int, Text, Real } kind;
};
// Holds every template key the JSON carries. The size check in the first test fails if the JSON
// has a name that is not listed here.
const Key kKeys[] = {
    {"DONTCHANGETHISID", "id", Key::Int},
    {"ShowInsertPaperScreen", "showInsertPaperScreen", Key::Int},
    {"InternalName", "internalName", Key::Text},
    {"FriendlyName", "friendlyName", Key::Text},
    {"PrinterName", "printerName", Key::Text},
    {"PaperSize", "paperSize", Key::Int},
    {"PrintOrientation", "printOrientation", Key::Int},
    {"LabelsPerPage", "labelsPerPage", Key::Int},
    {"Type1", "type1", Key::Int},
    {"Category1", "category1", Key::Int},
    {"Type2", "type2", Key::Int},
    {"Category2", "category2", Key::Int},
    {"IsDirectToDisc", "isDirectToDisc", Key::Int},
    {"PaperTray", "paperTray", Key::Int},
    {"PaperType", "paperType", Key::Int},
    {"Width1", "width1", Key::Real},
    {"Height1", "height1", Key::Real},
    {"Width2", "width2", Key::Real},
    {"Height2", "height2", Key::Real},
    {"HoleWidth1", "holeWidth1", Key::Real},
    {"HoleHeight1", "holeHeight1", Key::Real},
    {"HoleWidth2", "holeWidth2", Key::Real},
    {"HoleHeight2", "holeHeight2", Key::Real},
    {"PositionX1", "positionX1", Key::Real},
    {"PositionY1", "positionY1", Key::Real},
    {"PositionX2", "positionX2", Key::Real},
    {"PositionY2", "positionY2", Key::Real},
    {"UserWidth1", "userWidth1", Key::Real},
    {"UserHeight1", "userHeight1", Key::Real},
    {"UserWidth2", "userWidth2", Key::Real},
    {"UserHeight2", "userHeight2", Key::Real},
    {"UserHoleWidth1", "userHoleWidth1", Key::Real},
    {"UserHoleHeight1", "userHoleHeight1", Key::Real},
    {"UserHoleWidth2", "userHoleWidth2", Key::Real},
    {"UserHoleHeight2", "userHoleHeight2", Key::Real},
    {"UserPositionX1", "userPositionX1", Key::Real},
    {"UserPositionY1", "userPositionY1", Key::Real},
    {"UserPositionX2", "userPositionX2", Key::Real},
    {"UserPositionY2", "userPositionY2", Key::Real},
    {"SpineWidth1", "spineWidth1", Key::Real},
    {"SpineHeight1", "spineHeight1", Key::Real},
    {"SpineWidth2", "spineWidth2", Key::Real},
    {"SpineHeight2", "spineHeight2", Key::Real},
    {"SpineOffsetX1", "spineOffsetX1", Key::Real},
    {"SpineOffsetY1", "spineOffsetY1", Key::Real},
    {"SpineCutoutX1", "spineCutoutX1", Key::Real},
    {"SpineCutoutY1", "spineCutoutY1", Key::Real},
    {"SpineOffsetX2", "spineOffsetX2", Key::Real},
    {"SpineOffsetY2", "spineOffsetY2", Key::Real},
    {"SpineCutoutX2", "spineCutoutX2", Key::Real},
    {"SpineCutoutY2", "spineCutoutY2", Key::Real},
};

// A value of its own for the i-th key: whole numbers for integers, quarters for lengths.
double ValueOf(std::size_t i) {
    // Reals get a quarter, so they never equal an integer key's value, and both kinds grow with
    // the index, so no two keys share a value. For example, index 0 (id) gives 1, and index 15
    // (Width1) gives 25.25.
    return kKeys[i].kind == Key::Real ? 10.0 + static_cast<double>(i) + 0.25
                                      : static_cast<double>(i) + 1.0;
}

} // namespace

TEST(DocumentJson, EveryCatalogueKeyReachesItsOwnTemplateField) {
    // Builds one [LABEL1] section with one line per key. Text keys hold "text " plus their JSON
    // name, and numbers are printed with two decimals, such as Width1=25.25.
    QByteArray text = "[LABEL1]\n";
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const Key& k = kKeys[i];
        text += QByteArray(k.file) + "=" +
                (k.kind == Key::Text ? QByteArray("text ") + k.json
                                     : QByteArray::number(ValueOf(i), 'f', 2)) +
                "\n";
    }
    // The directory and the file in it are removed when dir goes out of scope at the end of the
    // test.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lbl.ani"));
    testsupport::WriteAll(path, text);
    const LabelTemplateCatalogue catalogue(path);
    // A single section must give exactly one template; ASSERT ends the test before front() could
    // be called on an empty list.
    ASSERT_EQ(catalogue.Templates().size(), 1u);

    const QJsonObject json = documentjson::TemplateToJson(catalogue.Templates().front());
    // Equal size plus one matching value per key means no key is missing, added, or mapped to
    // another key's field.
    EXPECT_EQ(json.size(), static_cast<qsizetype>(std::size(kKeys)));
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const Key& k = kKeys[i];
        SCOPED_TRACE(k.file);
        const QJsonValue v = json[QLatin1String(k.json)];
        if (k.kind == Key::Text)
            EXPECT_EQ(v.toString(), QStringLiteral("text ") + QLatin1String(k.json));
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), ValueOf(i));
    }
}

TEST(DocumentJson, PageFieldsAndDesignGeometryEachHaveTheirOwnName) {
    // A disc template whose label 1 has a value of its own everywhere, the hole not square.
    LabelTemplate t;
    t.id = 7;
    t.type1 = t.type2 = Disc;
    t.userPositionX1 = 1.5, t.userPositionY1 = 2.5;
    t.userWidth1 = 118, t.userHeight1 = 116;
    t.userHoleWidth1 = 41, t.userHoleHeight1 = 15;
    t.spineWidth1 = 3, t.spineHeight1 = 4;
    t.spineOffsetX1 = 5, t.spineOffsetY1 = 6;
    t.spineCutoutX1 = 7, t.spineCutoutY1 = 8;
    // With this catalogue only the page's own fields are checked; the design object is checked
    // against the catalogue built further down.
    LabelTemplateCatalogue empty;
    // Both label types are Disc and construction leaves useUpperLabel at 1, so label 1 is copied;
    // setting useUpperLabel to 13 afterwards leaves the copied geometry as it is.
    CoverPage page(Disc, t, SlimlineDvd);
    page.trackListIndex = -1;
    page.printOverInnerCircle = 11, page.showBorder = 12, page.useUpperLabel = 13;
    page.spineTextsCreated = 14, page.reservedFlag = 15, page.backgroundColor = 0x123456;

    const QJsonObject json = documentjson::PageToJson(page, empty);
    const struct {
        const char* name;
        double value;
    } fields[] = {
        {"positionX", 1.5},
        {"positionY", 2.5},
        {"width", 118},
        {"height", 116},
        {"holeWidth", 41},
        {"holeHeight", 15},
        {"spineWidth", 3},
        {"spineHeight", 4},
        {"spineOffsetX", 5},
        {"spineOffsetY", 6},
        {"spineCutoutX", 7},
        {"spineCutoutY", 8},
        {"templateId", 7},
        {"coverSide", Disc},
        {"labelType", SlimlineDvd},
        {"trackListIndex", -1},
        {"printOverInnerCircle", 11},
        {"showBorder", 12},
        {"useUpperLabel", 13},
        {"spineTextsCreated", 14},
        {"reservedFlag", 15},
        {"backgroundColor", 0x123456},
    };
    // Every value is read back as a double, so integer fields compare the same way as lengths.
    for (const auto& f : fields)
        EXPECT_DOUBLE_EQ(json[QLatin1String(f.name)].toDouble(), f.value) << f.name;

    // Against a catalogue that has the template, "design" is what applying it gives; an
    // upright disc scales every length by 3.75.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lbl.ani"));
    testsupport::WriteAll(path, "[LABEL1]\nDONTCHANGETHISID=7\nType1=5\nType2=5\n"
                                "UserWidth1=118\nUserHeight1=116\nUserHoleWidth1=41\n"
                                "UserHoleHeight1=15\n");
    // The expected numbers truncate: 118 × 3.75 is 442.5, shown as 442, and 41 × 3.75 is 153.75,
    // shown as 153.
    const QJsonObject design =
        documentjson::PageToJson(page, LabelTemplateCatalogue(path))[QLatin1String("design")]
            .toObject();
    EXPECT_EQ(design[QLatin1String("width")].toInt(), 442);     // 118 x 3.75
    EXPECT_EQ(design[QLatin1String("height")].toInt(), 435);    // 116 x 3.75
    EXPECT_EQ(design[QLatin1String("holeWidth")].toInt(), 153); // 41 x 3.75
    EXPECT_EQ(design[QLatin1String("holeHeight")].toInt(), 56); // 15 x 3.75
    EXPECT_EQ(design[QLatin1String("spineWidth")].toInt(), 0);  // a disc has no spine
}

TEST(DocumentJson, AListingGivesOneTrackEntryPerRow) {
    TrackListItem list(0, 0, 10, 10, 0, 0, "");
    // A new listing starts with kInitialRows rows, so it is emptied first and the three appended
    // rows are the only ones.
    list.ClearTracks();
    list.AppendTrack("1", "Pier", "Quay", "Harbour", "3:12");
    list.AppendTrack("2", "Tide", "", "", "4:05");
    // A row whose texts are all empty is still kept as its own entry.
    list.AppendTrack("3", "", "", "", "");

    const QJsonArray tracks = documentjson::ItemToJson(list)[QLatin1String("tracks")].toArray();
    ASSERT_EQ(tracks.size(), 3);
    const QJsonObject first = tracks[0].toObject();
    EXPECT_EQ(first[QLatin1String("number")].toString(), QStringLiteral("1"));
    EXPECT_EQ(first[QLatin1String("title")].toString(), QStringLiteral("Pier"));
    EXPECT_EQ(first[QLatin1String("artist")].toString(), QStringLiteral("Quay"));
    EXPECT_EQ(first[QLatin1String("album")].toString(), QStringLiteral("Harbour"));
    EXPECT_EQ(first[QLatin1String("length")].toString(), QStringLiteral("3:12"));
    EXPECT_EQ(tracks[1].toObject()[QLatin1String("length")].toString(), QStringLiteral("4:05"));
    EXPECT_EQ(tracks[2].toObject()[QLatin1String("number")].toString(), QStringLiteral("3"));

    // A new listing's thirty rows, numbered.
    const TrackListItem fresh(0, 0, 10, 10, 0, 0, "");
    const QJsonArray rows = documentjson::ItemToJson(fresh)[QLatin1String("tracks")].toArray();
    ASSERT_EQ(rows.size(), TrackListItem::kInitialRows);
    EXPECT_EQ(rows.last().toObject()[QLatin1String("number")].toString(), QStringLiteral("30"));
}
