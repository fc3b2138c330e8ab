/*
 * Turns a project's in-memory model into plain JSON objects, with nothing written back to the
 * model. DocumentToJson walks the pages, PageToJson walks each page's items through ItemToJson,
 * and the small helpers render rectangles, fonts and stored byte strings. Byte strings such as
 * text, font face names and track cells pass through Text, so every string in the output is
 * decoded the same way. Picture bytes are not emitted; only their size and format code appear.
 * TemplateToJson and CatalogueToJson give the catalogue side, and PageToJson also reads the
 * catalogue to report the geometry a page's template yields.
 */
#include "model/DocumentJson.h"

#include "model/TrackColumns.h"
#include "platform/TextCodec.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"

namespace documentjson {
namespace {

// Keys follow the Rect field names, so left/top/right/bottom keep whatever order the item stored,
// unnormalised.
QJsonObject RectToJson(const Rect& r) {
    return {{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
}

// Every stored byte string goes through this one conversion, so JSON output and the rest of the
// program decode characters alike.
QString Text(const std::string& bytes) {
    return textcodec::Decode(bytes);
}

// Only the font fields listed here are reported; the face name is read from its stored bytes and
// decoded like item text.
QJsonObject FontToJson(const LogFont& f) {
    return {{"height", f.lfHeight},          {"weight", f.lfWeight},       {"italic", f.lfItalic},
            {"underline", f.lfUnderline},    {"strikeOut", f.lfStrikeOut}, {"charSet", f.lfCharSet},
            {"faceName", Text(f.FaceName())}};
}

} // namespace

// One key per template field, named as the field, both label sets (1 and 2) and the user overrides
// side by side, so a checker can compare any single value.
QJsonObject TemplateToJson(const LabelTemplate& t) {
    return {
        {"id", t.id},
        {"showInsertPaperScreen", t.showInsertPaperScreen},
        {"internalName", t.internalName},
        {"friendlyName", t.friendlyName},
        {"printerName", t.printerName},
        {"paperSize", t.paperSize},
        {"printOrientation", t.printOrientation},
        {"labelsPerPage", t.labelsPerPage},
        {"type1", t.type1},
        {"category1", t.category1},
        {"type2", t.type2},
        {"category2", t.category2},
        {"isDirectToDisc", t.isDirectToDisc},
        {"paperTray", t.paperTray},
        {"paperType", t.paperType},
        {"width1", t.width1},
        {"height1", t.height1},
        {"width2", t.width2},
        {"height2", t.height2},
        {"holeWidth1", t.holeWidth1},
        {"holeHeight1", t.holeHeight1},
        {"holeWidth2", t.holeWidth2},
        {"holeHeight2", t.holeHeight2},
        {"positionX1", t.positionX1},
        {"positionY1", t.positionY1},
        {"positionX2", t.positionX2},
        {"positionY2", t.positionY2},
        {"userWidth1", t.userWidth1},
        {"userHeight1", t.userHeight1},
        {"userWidth2", t.userWidth2},
        {"userHeight2", t.userHeight2},
        {"userHoleWidth1", t.userHoleWidth1},
        {"userHoleHeight1", t.userHoleHeight1},
        {"userHoleWidth2", t.userHoleWidth2},
        {"userHoleHeight2", t.userHoleHeight2},
        {"userPositionX1", t.userPositionX1},
        {"userPositionY1", t.userPositionY1},
        {"userPositionX2", t.userPositionX2},
        {"userPositionY2", t.userPositionY2},
        {"spineWidth1", t.spineWidth1},
        {"spineHeight1", t.spineHeight1},
        {"spineWidth2", t.spineWidth2},
        {"spineHeight2", t.spineHeight2},
        {"spineOffsetX1", t.spineOffsetX1},
        {"spineOffsetY1", t.spineOffsetY1},
        {"spineCutoutX1", t.spineCutoutX1},
        {"spineCutoutY1", t.spineCutoutY1},
        {"spineOffsetX2", t.spineOffsetX2},
        {"spineOffsetY2", t.spineOffsetY2},
        {"spineCutoutX2", t.spineCutoutX2},
        {"spineCutoutY2", t.spineCutoutY2},
    };
}

// Templates appear in the order Templates() yields them.
QJsonObject CatalogueToJson(const LabelTemplateCatalogue& catalogue) {
    QJsonArray list;
    for (const LabelTemplate& t : catalogue.Templates())
        list.append(TemplateToJson(t));
    return {{"templates", list}};
}

// Sizes are reported instead of contents for pictures, and the point count is given beside the
// points so a reader can check that the two agree.
QJsonObject ItemToJson(const LabelItem& item) {
    const ItemData& d = item.Data();
    QJsonArray points;
    for (const ItemPoint& p : d.points)
        points.append(QJsonArray{p.x, p.y});
    QJsonArray tracks;
    // One object per track row: row 0 to trackCount - 1; a zero or negative trackCount gives an
    // empty array. Each cell is cut from its column's string by trackcolumns::GetField, so a
    // column with fewer rows than trackCount gives whatever GetField returns for that row.
    for (int row = 0; row < d.trackCount; ++row) {
        auto cell = [&](int field) {
            return Text(trackcolumns::GetField(d.TrackColumn(field).chars, field, row));
        };
        tracks.append(QJsonObject{{"number", cell(TrackNumber)},
                                  {"title", cell(TrackTitle)},
                                  {"artist", cell(TrackArtist)},
                                  {"length", cell(TrackLength)},
                                  {"album", cell(TrackAlbum)}});
    }
    // Unsigned 32-bit values (colours, counts, sizes) are widened to qint64 so values above the
    // signed 32-bit range stay positive numbers in JSON.
    return {
        {"kind", static_cast<int>(d.kind)},
        {"pointCount", static_cast<qint64>(d.pointCount())},
        {"points", points},
        {"rect", RectToJson(d.rect)},
        {"layoutFrame", RectToJson(d.layoutFrame)},
        {"holeFrame", RectToJson(d.holeFrame)},
        {"lineColor", static_cast<qint64>(d.lineColor)},
        {"fillColor", static_cast<qint64>(d.fillColor)},
        {"penWidth", d.penWidth},
        {"font", FontToJson(d.font)},
        {"text", Text(d.text)},
        {"textLength", d.textLength},
        {"imageFormat", d.imageFormat},
        {"imageSize", static_cast<qint64>(d.imageSize())},
        {"rotation", d.rotation},
        {"hasTrackText", d.hasTrackText},
        {"trackLayout", d.trackLayout},
        {"alignment", d.alignment},
        {"trackCount", d.trackCount},
        {"tracks", tracks},
    };
}

QJsonObject PageToJson(const CoverPage& page, const LabelTemplateCatalogue& catalogue) {
    // Only the saved fields are copied (CoverPage itself cannot be copied), so the template can be
    // applied without touching the page or its items.
    CoverPageFields applied = page;
    // The page's own stored coverSide picks the template's label, as it would when the page is
    // used; only design is taken from the copy, the millimetre values below come from the page
    // unchanged.
    applied.ApplyTemplate(page.coverSide, catalogue.FindById(page.templateId));
    const PageMetrics& design = applied.design;
    QJsonArray items;
    for (const auto& item : page.items)
        items.append(ItemToJson(*item));
    return {
        {"positionX", page.positionX},
        {"positionY", page.positionY},
        {"width", page.width},
        {"height", page.height},
        {"holeWidth", page.holeWidth},
        {"holeHeight", page.holeHeight},
        {"spineWidth", page.spineWidth},
        {"spineHeight", page.spineHeight},
        {"spineOffsetX", page.spineOffsetX},
        {"spineOffsetY", page.spineOffsetY},
        {"spineCutoutX", page.spineCutoutX},
        {"spineCutoutY", page.spineCutoutY},
        {"templateId", page.templateId},
        {"coverSide", page.coverSide},
        {"labelType", page.labelType},
        {"trackListIndex", page.trackListIndex},
        {"printOverInnerCircle", page.printOverInnerCircle},
        {"showBorder", page.showBorder},
        {"useUpperLabel", page.useUpperLabel},
        {"spineTextsCreated", page.spineTextsCreated},
        {"reservedFlag", page.reservedFlag},
        {"backgroundColor", static_cast<qint64>(page.backgroundColor)},
        {"design", QJsonObject{{"width", design.width},
                               {"height", design.height},
                               {"holeWidth", design.holeWidth},
                               {"holeHeight", design.holeHeight},
                               {"spineWidth", design.spineWidth},
                               {"spineHeight", design.spineHeight},
                               {"spineOffsetX", design.spineOffsetX},
                               {"spineOffsetY", design.spineOffsetY},
                               {"spineCutoutX", design.spineCutoutX},
                               {"spineCutoutY", design.spineCutoutY}}},
        {"items", items},
    };
}

// Pages appear in list order, each with its items in stacking order.
QJsonObject DocumentToJson(const PageList& pages, const LabelTemplateCatalogue& catalogue) {
    QJsonArray list;
    for (const auto& page : pages)
        list.append(PageToJson(*page, catalogue));
    return {{"pages", list}};
}

} // namespace documentjson
