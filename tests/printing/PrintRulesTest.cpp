// The rules of the dimensions and Options dialogs without windows: which size fields a
// sheet's labels show and which pictures preview them, how typed lengths are read, and
// which label of a sheet a page may or must print on.
#include "model/CoverPage.h"
#include "printing/core/DimensionFields.h"
#include "printing/core/LabelChoice.h"
#include "resources/ResourceIds.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <set>

namespace {

// Only labels per page and the two label types are set; every other field keeps LabelTemplate's
// defaults, so each case below depends on these three values alone.
LabelTemplate Sheet(int lpp, int t1, int t2) {
    LabelTemplate t;
    t.labelsPerPage = lpp;
    t.type1 = t1;
    t.type2 = t2;
    return t;
}

// The fields shown, as "id" for enabled and "(id)" for shown but disabled.
std::set<QString> Shown(const DimensionForm& form) {
    // Index i of form.fields belongs to kDimFields[i]. Hidden fields are left out entirely, so
    // comparing sets checks both which fields show and whether each can be edited; for example
    // "(1007)" on a one-disc sheet is a lower-label field that is shown but greyed out.
    std::set<QString> out;
    for (std::size_t i = 0; i < kDimFields.size(); ++i) {
        if (!form.fields[i].shown) continue;
        const QString id = QString::number(static_cast<int>(kDimFields[i]));
        out.insert(form.fields[i].enabled ? id : QStringLiteral("(%1)").arg(id));
    }
    return out;
}

} // namespace

// In the data below, one-label sheets grey out the lower label's fields. DVD wraps and single
// front or back covers also drop the 1011/1012 pair. Disc sheets show 1000 and 1001 where every
// other sheet shows 1005 and 1006.
TEST(DimensionFields, EachKindOfSheetShowsItsFieldsAndPreviews) {
    using S = std::set<QString>;
    const struct {
        const char* what;
        LabelTemplate t;
        S shown;
        int upper, lower;
    } cases[] = {
        {"one disc", Sheet(1, Disc, Disc),
         S{"1000", "1001", "1002", "1004", "(1007)", "(1008)", "(1009)", "(1010)"}, 334, 335},
        {"two discs", Sheet(2, Disc, Disc),
         S{"1000", "1001", "1002", "1004", "1007", "1008", "1009", "1010"}, 319, 318},
        {"disc over front cover", Sheet(2, Disc, FrontCover),
         S{"1000", "1001", "1002", "1004", "1011", "1012", "1009", "1010"}, 328, 330},
        {"one slimline insert", Sheet(1, SlimlineCdInsert, SlimlineCdInsert),
         S{"1005", "1006", "1002", "1004", "(1011)", "(1012)", "(1009)", "(1010)"}, 327, 326},
        {"two slimline inserts", Sheet(2, SlimlineCdInsert, SlimlineCdInsert),
         S{"1005", "1006", "1002", "1004", "1011", "1012", "1009", "1010"}, 327, 333},
        {"DVD wrap", Sheet(1, DvdCaseWrap, DvdCaseWrap),
         S{"1005", "1006", "1002", "1004", "(1009)", "(1010)"}, 324, 325},
        {"front over back", Sheet(2, FrontCover, BackCover),
         S{"1005", "1006", "1002", "1004", "1011", "1012", "1009", "1010"}, 340, 341},
        {"one front cover", Sheet(1, FrontCover, FrontCover),
         S{"1005", "1006", "1002", "1004", "(1009)", "(1010)"}, 331, 323},
        {"two front covers", Sheet(2, FrontCover, FrontCover),
         S{"1005", "1006", "1002", "1004", "1011", "1012", "1009", "1010"}, 331, 332},
        {"one back cover", Sheet(1, BackCover, BackCover),
         S{"1005", "1006", "1002", "1004", "(1009)", "(1010)"}, 321, 323},
        {"back over front", Sheet(2, BackCover, FrontCover),
         S{"1005", "1006", "1002", "1004", "1011", "1012", "1009", "1010"}, 321, 322},
    };
    for (const auto& c : cases) {
        // Names the sheet in any failure message, because the loop otherwise reports every case at
        // the same place.
        SCOPED_TRACE(c.what);
        const DimensionForm form = FillDimensions(c.t);
        EXPECT_EQ(Shown(form), c.shown);
        EXPECT_EQ(form.upperPreview, c.upper);
        EXPECT_EQ(form.lowerPreview, c.lower);
    }
}

// Every field is printed with exactly two decimals ("41" becomes "41.00", 0 becomes "0.00").
// Fields hidden on this sheet still get text: Width1 and Height1 repeat the disc's 117.50, and
// Diameter2 follows userHeight2 (120.00), not userWidth2 (120.65).
TEST(DimensionFields, EveryFieldHoldsItsUserValueWithTwoDecimals) {
    LabelTemplate t = Sheet(2, Disc, FrontCover);
    // A disc has a single diameter, so width and height are given the same value here.
    t.userWidth1 = t.userHeight1 = 117.5;
    t.userHoleWidth1 = 41;
    t.userPositionX1 = 46.25;
    t.userPositionY1 = 20;
    t.userWidth2 = 120.65;
    t.userHeight2 = 120;
    t.userHoleWidth2 = 0;
    t.userPositionX2 = 44.67;
    t.userPositionY2 = 150.5;
    const DimensionForm form = FillDimensions(t);
    using F = DimField;
    const std::pair<F, const char*> expected[] = {
        {F::Diameter1, "117.50"}, {F::Hole1, "41.00"},    {F::Left1, "46.25"},
        {F::Top1, "20.00"},       {F::Width2, "120.65"},  {F::Height2, "120.00"},
        {F::Hole2, "0.00"},       {F::Left2, "44.67"},    {F::Top2, "150.50"},
        {F::Width1, "117.50"},    {F::Height1, "117.50"}, {F::Diameter2, "120.00"}};
    // The field's number is printed on failure because the pairs themselves carry no name.
    for (const auto& [field, text] : expected)
        EXPECT_EQ(form[field].text, QString::fromLatin1(text)) << static_cast<int>(field);
}

// German uses a comma as its decimal separator, so this checks that both "." and "," are accepted,
// along with surrounding spaces. The text is rounded to two decimals (12.345 becomes 12.35), and
// only 0 to 2000 inclusive is allowed. Units, exponents that overflow, nan and a second point are
// all refused.
TEST(DimensionFields, LengthsAreReadWithTheirDecimalsWhateverTheLocale) {
    const struct {
        const char* text;
        double mm;
    } good[] = {{"120.65", 120.65}, {" 12,5 ", 12.5}, {"12.345", 12.35}, {"0", 0}, {"2000", 2000}};
    // Keeps the default locale so it can be restored for the tests that run after this one.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    for (const auto& g : good) {
        const Result<double> mm = ParseMillimetres(QString::fromLatin1(g.text));
        ASSERT_TRUE(mm) << g.text;
        EXPECT_DOUBLE_EQ(*mm, g.mm) << g.text;
    }
    for (const char* bad : {"", "abc", "12mm", "-1", "2000.01", "1e400", "nan", "1.2.3"})
        EXPECT_FALSE(ParseMillimetres(QString::fromLatin1(bad))) << bad;
    QLocale::setDefault(previous);
}

// Texts are passed in kDimFields order. Reading a disc's diameter sets both its width and height,
// and reading its hole sets both hole dimensions.
TEST(DimensionFields, ReadingGivesDiscsTheirDiameterBothWaysAndNamesABadField) {
    const LabelTemplate t = Sheet(2, Disc, FrontCover);
    std::array<QString, kDimFields.size()> texts;
    // Every field starts from a valid "1", so only the fields changed below can decide the
    // outcome.
    texts.fill(QStringLiteral("1"));
    auto set = [&](DimField f, const char* text) {
        // Finds the index of field f in kDimFields, since texts is stored in that order.
        for (std::size_t i = 0; i < kDimFields.size(); ++i)
            if (kDimFields[i] == f) texts[i] = QString::fromLatin1(text);
    };
    set(DimField::Diameter1, "117.5");
    set(DimField::Hole1, "41.25");
    set(DimField::Width2, "120.65");
    set(DimField::Height2, "119.5");
    set(DimField::Left2, "44.67");
    set(DimField::Top2, "150");
    const DimensionForm form = FillDimensions(t);
    const Result<LabelTemplate> read = ReadDimensions(t, texts, form);
    ASSERT_TRUE(read) << read.Error().toStdString();
    EXPECT_DOUBLE_EQ(read->userWidth1, 117.5);
    EXPECT_DOUBLE_EQ(read->userHeight1, 117.5);
    EXPECT_DOUBLE_EQ(read->userHoleWidth1, 41.25);
    EXPECT_DOUBLE_EQ(read->userHoleHeight1, 41.25);
    EXPECT_DOUBLE_EQ(read->userWidth2, 120.65);
    EXPECT_DOUBLE_EQ(read->userHeight2, 119.5);
    EXPECT_DOUBLE_EQ(read->userPositionX2, 44.67);
    EXPECT_DOUBLE_EQ(read->userPositionY2, 150);

    // Hidden fields (a disc's width and height, the front cover's hole) keep their values
    // whatever they hold.
    set(DimField::Width1, "-40");
    set(DimField::Hole2, "");
    // Fields hidden on this sheet are not checked, so a negative or empty text there does not fail
    // the read.
    EXPECT_TRUE(ReadDimensions(t, texts, form));

    // A one-label sheet's lower label shows greyed out: what it holds is no input to refuse.
    LabelTemplate one = Sheet(1, Disc, Disc);
    // Values the parser would refuse: a negative top, and a height above the 2000 limit.
    one.userPositionY2 = -5;
    one.userHeight2 = 2500;
    const DimensionForm oneForm = FillDimensions(one);
    std::array<QString, kDimFields.size()> shown;
    // Feeds back exactly what FillDimensions wrote, as a dialog would if the user typed nothing
    // into the greyed-out lower label.
    for (std::size_t i = 0; i < kDimFields.size(); ++i)
        shown[i] = oneForm.fields[i].text;
    const Result<LabelTemplate> kept = ReadDimensions(one, shown, oneForm);
    ASSERT_TRUE(kept) << kept.Error().toStdString();
    EXPECT_DOUBLE_EQ(kept->userPositionY2, -5);
    EXPECT_DOUBLE_EQ(kept->userHeight2, 2500);

    set(DimField::Top2, "twelve");
    // The error starts with the bad field's label, so the user can tell which box to correct.
    const Result<LabelTemplate> bad = ReadDimensions(t, texts, form);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.Error().startsWith(QStringLiteral("Top (mm)"))) << bad.Error().toStdString();
}

// From the data below: on a two-label sheet with two different types, the label whose type matches
// the page's side is forced and the buttons are disabled. Two labels of the same type leave the
// choice open. One-label sheets disable the buttons, and some of them also force the upper label.
TEST(LabelChoice, EachSheetOffersOrForcesItsLabelWithItsPictures) {
    constexpr auto N = ForcedLabel::None;
    constexpr auto U = ForcedLabel::Upper;
    constexpr auto L = ForcedLabel::Lower;
    const struct {
        int side;
        LabelTemplate t;
        int upper, lower;
        ForcedLabel forced;
        bool enabled;
    } cases[] = {
        {FrontCover, Sheet(2, FrontCover, FrontCover), 331, 332, N, true},
        {FrontCover, Sheet(2, BackCover, FrontCover), 321, 322, L, false},
        {FrontCover, Sheet(2, Disc, FrontCover), 328, 330, L, false},
        {FrontCover, Sheet(2, FrontCover, BackCover), 340, 341, U, false},
        {FrontCover, Sheet(1, FrontCover, FrontCover), 319, 318, N, false},
        {SlimlineCdInsert, Sheet(2, SlimlineCdInsert, SlimlineCdInsert), 327, 333, N, true},
        {SlimlineCdInsert, Sheet(1, SlimlineCdInsert, SlimlineCdInsert), 327, 333, U, false},
        {DvdCaseWrap, Sheet(1, DvdCaseWrap, DvdCaseWrap), 324, 325, N, false},
        {SlimlineDvdCaseWrap, Sheet(2, SlimlineDvdCaseWrap, SlimlineDvdCaseWrap), 324, 325, N,
         true},
        {Disc, Sheet(1, Disc, Disc), 334, 318, U, false},
        {Disc, Sheet(2, Disc, FrontCover), 328, 330, U, false},
        {Disc, Sheet(2, Disc, Disc), 319, 318, N, true},
        {BackCover, Sheet(2, BackCover, BackCover), 336, 337, N, true},
        {BackCover, Sheet(2, BackCover, FrontCover), 321, 322, U, false},
        {BackCover, Sheet(2, FrontCover, BackCover), 340, 341, L, false},
        {BackCover, Sheet(1, BackCover, BackCover), 319, 318, N, false},
    };
    for (const auto& c : cases) {
        // Numbers each case by its side and sheet, because the table rows carry no name.
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", " << c.t.labelsPerPage
                                        << " labels " << c.t.type1 << "/" << c.t.type2);
        const LabelChoice choice = LabelChoiceFor(c.side, c.t);
        EXPECT_EQ(choice.upperPicture, c.upper);
        EXPECT_EQ(choice.lowerPicture, c.lower);
        EXPECT_EQ(choice.forced, c.forced);
        EXPECT_EQ(choice.buttonsEnabled, c.enabled);
    }
}
