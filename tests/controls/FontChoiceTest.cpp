// The font dialog's rules without its widgets: the face list, the metrics and pitch of a
// face, the nearest installed face, sizes typed in points, the styles offered, the choice
// preselected by a LogFont and the LogFont a choice gives back, and the sample.
#include "controls/FontChoiceModel.h"

#include "platform/TextCodec.h"
#include "tests/controls/FontFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

using namespace fontfixtures;

namespace {

std::vector<QString> Names(const std::vector<xfont::FontStyle>& styles) {
    std::vector<QString> names;
    for (const xfont::FontStyle& s : styles)
        names.push_back(s.Name());
    return names;
}

} // namespace

TEST(FontFaces, TheListHoldsEachFaceOnceInNameOrder) {
    // A 32-character name exceeds the 31 bytes, so SortedFaces drops it, while the 31-character
    // name stays.
    const QString tooLong = QString(32, u'x'); // a LogFont holds 31 bytes of a name
    // Expected trace: a bracketed suffix is stripped, so both Nimbus Sans entries become one
    // "Nimbus Sans"; the blank name and the generic "Sans Serif", "Monospace" and "Serif" are left
    // out; "a", "B" and "b" sort regardless of case, with "B" ahead of "b".
    const std::vector<QString> faces =
        xfont::SortedFaces({"b", "Nimbus Sans [urw]", "B", "Nimbus Sans [UKWN]", "Sans Serif",
                            "Monospace", "Serif", "a", "  ", tooLong, QString(31, u'y')});
    const std::vector<QString> expected{"a", "B", "b", "Nimbus Sans", QString(31, u'y')};
    EXPECT_EQ(faces, expected);

    const std::vector<QString> installed = xfont::InstalledFaces();
    // The ASSERT stops here because an empty list would let both checks below pass without testing
    // anything.
    ASSERT_FALSE(installed.empty()) << "no fonts on this machine";
    // InstalledFaces must already be in SortedFaces form, so sorting it again changes nothing and
    // no face keeps a bracketed suffix.
    EXPECT_EQ(xfont::SortedFaces(QStringList(installed.begin(), installed.end())), installed);
    for (const QString& face : installed)
        EXPECT_FALSE(face.contains(u'[')) << face.toStdString();
}

TEST(FontFaces, MetricsMarkFixedPitchFacesOnly) {
    struct Case {
        const char* face;
        bool monospaced;
    };
    // Counts the faces actually checked, so a machine with none of the four skips instead of
    // passing silently.
    int tried = 0;
    for (const Case c : {Case{"Liberation Mono", true}, Case{"Liberation Sans", false},
                         Case{"DejaVu Sans Mono", true}, Case{"DejaVu Serif", false}}) {
        SCOPED_TRACE(c.face);
        // A face that is not installed is passed over rather than failed, since the fonts present
        // differ by machine.
        if (!Installed(c.face)) continue;
        ++tried;
        const Result<xfont::FaceMetrics> m = xfont::MetricsOf(c.face);
        ASSERT_TRUE(m) << m.Error().toStdString();
        // In text metrics the "fixed pitch" bit is set for variable-pitch faces.
        EXPECT_EQ((m->pitchAndFamily & xfont::TMPF_FIXED_PITCH) == 0, c.monospaced);
        // Masking and comparing with the bit itself checks only the TrueType bit, whatever the
        // other bits hold.
        EXPECT_EQ(m->pitchAndFamily & xfont::TMPF_TRUETYPE, xfont::TMPF_TRUETYPE);
        EXPECT_EQ(m->charSet, ANSI_CHARSET);
        EXPECT_GT(m->height, 12); // the cell of a 12-point face at 96 dpi
        // The upper bound keeps the height near a 12-point cell, so a face measured at the wrong
        // size fails.
        EXPECT_LT(m->height, 32);
        EXPECT_EQ(xfont::IsMonospaced(c.face), c.monospaced);
    }
    // The skip comes after the loop, so every installed face in the list has already been checked.
    if (tried == 0) GTEST_SKIP() << "neither Liberation nor DejaVu fonts are installed";

    // An empty name and an unknown name both give an error result, and IsMonospaced answers false
    // for them.
    for (const char* missing : {"", "No Such Face 4711"}) {
        EXPECT_FALSE(xfont::MetricsOf(missing)) << missing;
        EXPECT_FALSE(xfont::IsMonospaced(missing)) << missing;
    }
}

TEST(FontFaces, AFaceThatIsNotInstalledSelectsTheNearestOne) {
    // Missing gives the message for the first absent face; the test goes on only when both are
    // installed.
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    const std::vector<QString> faces = xfont::InstalledFaces();
    // Maps NearestFace's index back to a name; a negative index becomes an empty QString, so a
    // miss fails the comparison instead of indexing out of range.
    auto nearest = [&](const LogFont& f) {
        const int i = xfont::NearestFace(faces, f);
        return i < 0 ? QString() : faces[static_cast<std::size_t>(i)];
    };
    EXPECT_EQ(nearest(Font("Liberation Mono", -16)), "Liberation Mono");
    // Matching ignores case, so "liberation SANS" selects the installed "Liberation Sans".
    EXPECT_EQ(nearest(Font("liberation SANS", -16)), "Liberation Sans");

    // An unknown face stands for something of its own kind, the face its text shows in.
    LogFont fixedUnknown = Font("No Such Face 4711", -16);
    // For an unknown face the pitch and family bits choose the substitute: fixed pitch must land
    // on a monospaced face, and on the same face ResolvedFace names.
    fixedUnknown.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    EXPECT_TRUE(xfont::IsMonospaced(nearest(fixedUnknown)));
    EXPECT_EQ(nearest(fixedUnknown), xfont::ResolvedFace(fixedUnknown));
    LogFont swissUnknown = Font("No Such Face 4711", -16);
    swissUnknown.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    EXPECT_FALSE(xfont::IsMonospaced(nearest(swissUnknown)));
    // The check runs only when the name is absent from the list, so NearestFace cannot find it by
    // name and must fall back on a substitute.
    if (!Installed("Courier New")) { // fontconfig's stand-in for it is monospaced too
        EXPECT_TRUE(xfont::IsMonospaced(nearest(Font("Courier New", -16))));
    }

    // An empty list gives -1; a one-face list gives 0 whatever was asked, since its only face is
    // the nearest.
    EXPECT_EQ(xfont::NearestFace({}, Font("Liberation Mono", -16)), -1);
    EXPECT_EQ(xfont::NearestFace({"Only Face"}, Font("Liberation Mono", -16)), 0);
}

TEST(FontSizes, TypedSizesAreReadAsPointsAndShownToTheHalfPoint) {
    struct Case {
        const char* text;
        int pixels; // 0: refused
    };
    // Points become pixels at 96 dpi, rounded: 12 pt is 16 px, 16 pt is 21.33 and so 21, 8 pt is
    // 10.67 and so 11, 10.5 pt is 14, 999 pt is 1332. A comma or a dot both act as the decimal
    // separator, outer spaces are trimmed and a trailing dot is allowed. Zero, a leading dot, a
    // sign, an exponent, a unit, a second dot, 1000 and the thirteen-digit "0000000000012" are
    // refused.
    for (const Case c :
         {Case{"12", 16}, Case{"16", 21}, Case{"8", 11}, Case{" 10.5 ", 14}, Case{"10,5", 14},
          Case{"9.", 12}, Case{"1", 1}, Case{"999", 1332}, Case{"0", 0}, Case{".5", 0},
          Case{"-3", 0}, Case{"1000", 0}, Case{"", 0}, Case{"abc", 0}, Case{"1e3", 0},
          Case{"12pt", 0}, Case{"1.2.3", 0}, Case{"0000000000012", 0}}) {
        SCOPED_TRACE(c.text);
        // Every refusal carries the same message, which is checked word for word.
        const Result<int> px = xfont::ParseSize(c.text);
        if (c.pixels == 0) {
            ASSERT_FALSE(px);
            EXPECT_EQ(px.Error(), "The size must be a number of points from 1 to 999.");
        } else {
            ASSERT_TRUE(px) << px.Error().toStdString();
            EXPECT_EQ(*px, c.pixels);
        }
    }
    // Pixels go back to points: 21 px is 15.75 pt, shown as "16"; 14 px is exactly 10.5; 13 px is
    // 9.75 pt, shown as "10", which reads back as 13.
    EXPECT_EQ(xfont::SizeText(21), "16");
    EXPECT_EQ(xfont::SizeText(14), "10.5");
    EXPECT_EQ(xfont::SizeText(13), "10");
    // What the size box shows is read back as the very same height.
    for (int px = 1; px <= 1332; ++px)
        ASSERT_EQ(xfont::ParseSize(xfont::SizeText(px)).ValueOr(0), px) << px;
    // A size picked from the list opens again as itself, not as the half point above it
    // (8 points is 11 pixels, which is also 8.25 points).
    for (const int points : xfont::StandardSizes())
        EXPECT_EQ(xfont::SizeText(xfont::ParseSize(QString::number(points)).ValueOr(0)),
                  QString::number(points));
}

TEST(FontStyles, EveryFaceOffersTheFourStylesItsOwnWeightsAndTheChosenOne) {
    // A face with no styles of its own still offers the four basic ones in this order. A chosen
    // weight outside them (550 italic) is added between Italic and Bold, under a numeric name.
    EXPECT_EQ(Names(xfont::StylesOf("No Such Face 4711", {FW_NORMAL, false})),
              (std::vector<QString>{"Regular", "Italic", "Bold", "Bold Italic"}));
    EXPECT_EQ(
        Names(xfont::StylesOf("No Such Face 4711", {550, true})),
        (std::vector<QString>{"Regular", "Italic", "Weight 550 Italic", "Bold", "Bold Italic"}));
    // Weights with a standard name use it, with " Italic" added for italic.
    EXPECT_EQ((xfont::FontStyle{100, false}.Name()), "Thin");
    EXPECT_EQ((xfont::FontStyle{600, true}.Name()), "SemiBold Italic");
    EXPECT_EQ((xfont::FontStyle{900, false}.Name()), "Black");
    // Runs only where DejaVu Sans is installed: its list opens with ExtraLight and holds six
    // styles in all.
    if (Installed("DejaVu Sans")) {
        const std::vector<QString> names = Names(xfont::StylesOf("DejaVu Sans", {}));
        EXPECT_EQ(names.front(), "ExtraLight");
        EXPECT_EQ(names.size(), 6u);
    }
}

TEST(FontChoice, ALogFontPreselectsItsFaceStyleSizeAndEffects) {
    if (const auto missing = Missing({"Liberation Mono"})) GTEST_SKIP() << *missing;
    // -32 is a character height of 32 px and becomes pixelHeight; the weight and italic become the
    // style, and underline is kept as an effect.
    LogFont f = Font("Liberation Mono", -32, FW_BOLD);
    f.lfItalic = 1;
    f.lfUnderline = 1;
    FontChoiceModel model(xfont::InstalledFaces(), f);
    const xfont::FontSelection& s = model.Selection();
    EXPECT_EQ(s.face, "Liberation Mono");
    EXPECT_EQ(s.pixelHeight, 32);
    EXPECT_EQ(s.style, (xfont::FontStyle{FW_BOLD, true}));
    EXPECT_TRUE(s.underline);
    EXPECT_FALSE(s.strikeOut);
    EXPECT_TRUE(model.Monospaced());
    EXPECT_EQ(model.FaceName(), "Liberation Mono");

    // A positive height is a cell height; none is the default 12 points.
    EXPECT_LT(xfont::Preselect(model.Faces(), Font("Liberation Mono", 32)).pixelHeight, 32);
    EXPECT_EQ(xfont::Preselect(model.Faces(), Font("Liberation Mono", 0)).pixelHeight, 16);
    EXPECT_EQ(xfont::Preselect(model.Faces(), Font("Liberation Mono", INT32_MIN)).pixelHeight,
              16384);
}

// Opening the dialog on a font and pressing OK gives back that very font.
TEST(FontChoice, AnUnchangedChoiceGivesBackTheSameLogFont) {
    // Copies the font, applies one change and returns the copy, so each entry differs from base
    // only in the fields set.
    auto variant = [](LogFont f, auto change) {
        change(f);
        return f;
    };
    const LogFont base = Font("Liberation Sans", -21);
    // The entries cover an uninstalled face, an empty name, zero, mid and out-of-range weights,
    // flag bytes above 1, rotation and width, charset, pitch and precision fields, and extreme
    // heights. Each must survive opening and OK unchanged in every field.
    const std::vector<LogFont> fonts{
        base,
        Font("Arial", -11),
        Font("No Such Face 4711", -15, FW_BOLD),
        Font("", -16),
        variant(base, [](LogFont& f) { f.lfWeight = 0; }),
        variant(base, [](LogFont& f) { f.lfWeight = 600; }),
        variant(base, [](LogFont& f) { f.lfWeight = 5000; }),
        variant(base,
                [](LogFont& f) {
                    f.lfItalic = 255;
                    f.lfUnderline = 1;
                    f.lfStrikeOut = 7;
                }),
        variant(base,
                [](LogFont& f) {
                    f.lfEscapement = 900;
                    f.lfOrientation = 900;
                    f.lfWidth = 8;
                }),
        variant(base,
                [](LogFont& f) {
                    f.lfCharSet = 204;
                    f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
                    f.lfOutPrecision = 3;
                    f.lfClipPrecision = 2;
                    f.lfQuality = 1;
                }),
        variant(base, [](LogFont& f) { f.lfHeight = -5000; }),
        variant(base, [](LogFont& f) { f.lfHeight = INT32_MIN; }),
    };
    const std::vector<QString> faces = xfont::InstalledFaces();
    for (const LogFont& f : fonts) {
        SCOPED_TRACE(f.FaceName() + " " + std::to_string(f.lfHeight));
        const FontChoiceModel model(faces, f);
        // Compares with LogFont's equality, so fields the dialog never shows count as well.
        EXPECT_EQ(model.ChosenFont(), f);
    }

    // Heights are given back as the screen's negative character height in pixels.
    for (const int height : {0, 16, 40}) {
        const FontChoiceModel model(faces, Font("Liberation Sans", height));
        // For a zero or positive input, the height given back is not the input but the model's
        // pixel height, negated.
        EXPECT_EQ(model.ChosenFont().lfHeight, -model.Selection().pixelHeight) << height;
        EXPECT_LT(model.ChosenFont().lfHeight, 0) << height;
    }
}

TEST(FontChoice, WhatTheUserChangesReachesTheLogFont) {
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    LogFont arial = Font("Arial", -21);
    arial.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Escapement, width and quality are not offered by the dialog, yet the font still holds them.
    arial.lfEscapement = 900;
    arial.lfWidth = 9;
    arial.lfQuality = 1;
    FontChoiceModel model(xfont::InstalledFaces(), arial);

    ASSERT_TRUE(model.SelectFace("Liberation Mono"));
    model.SetPixelHeight(*xfont::ParseSize("12"));
    model.SelectStyle({FW_BOLD, false});
    model.SetStrikeOut(true);
    // The expected font starts from the opened one, so only the fields set below may differ.
    LogFont expected = arial;
    expected.SetFaceName("Liberation Mono");
    expected.lfPitchAndFamily = FIXED_PITCH | FF_MODERN; // the new face's own
    expected.lfCharSet = ANSI_CHARSET;
    // "12" parses to 16 px, which is given back negated.
    expected.lfHeight = -16;
    expected.lfWidth = 0; // a stretch for another face and size
    expected.lfWeight = FW_BOLD;
    expected.lfStrikeOut = 1;
    EXPECT_EQ(model.ChosenFont(), expected);

    // Back to what it opened with: the font as it was.
    ASSERT_TRUE(model.SelectFace(
        model.Faces()[static_cast<std::size_t>(xfont::NearestFace(model.Faces(), arial))]));
    model.SetPixelHeight(21);
    model.SelectStyle({FW_NORMAL, false});
    model.SetStrikeOut(false);
    EXPECT_EQ(model.ChosenFont(), arial);

    const xfont::FontSelection before = model.Selection();
    // A refused face must leave the whole selection untouched.
    EXPECT_FALSE(model.SelectFace("No Such Face 4711"));
    EXPECT_EQ(model.Selection(), before);
}

TEST(FontChoice, ChangesAreAnnouncedAndTheMarkerFollowsThePitch) {
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    FontChoiceModel model(xfont::InstalledFaces(), Font("Liberation Sans", -16));
    // The spies record each emission, so their counts show whether a call announced anything.
    QSignalSpy changed(&model, &FontChoiceModel::selectionChanged);
    QSignalSpy marker(&model, &FontChoiceModel::monospacedChanged);
    EXPECT_FALSE(model.Monospaced());

    ASSERT_TRUE(model.SelectFace("Liberation Mono"));
    EXPECT_TRUE(model.Monospaced());
    ASSERT_EQ(marker.size(), 1);
    // Each emission carries the new monospaced state as its first argument.
    EXPECT_TRUE(marker.at(0).at(0).toBool());
    if (Installed("DejaVu Sans Mono")) {
        ASSERT_TRUE(model.SelectFace("DejaVu Sans Mono")); // still fixed-pitch: no news
        EXPECT_EQ(marker.size(), 1);
    }
    ASSERT_TRUE(model.SelectFace("Liberation Sans"));
    EXPECT_FALSE(model.Monospaced());
    ASSERT_EQ(marker.size(), 2);
    EXPECT_FALSE(marker.at(1).at(0).toBool());

    // Counted from here so earlier changes do not matter. Reselecting the current face and setting
    // underline to its current value emit nothing; only a real change emits, and only once.
    const qsizetype selections = changed.size();
    ASSERT_TRUE(model.SelectFace("Liberation Sans")); // no change, no news
    model.SetUnderline(false);
    EXPECT_EQ(changed.size(), selections);
    model.SetUnderline(true);
    EXPECT_EQ(changed.size(), selections + 1);
}

TEST(FontChoice, TheSearchNarrowsTheListAndKeepsTheChoice) {
    if (const auto missing = Missing({"Liberation Mono", "Liberation Sans"}))
        GTEST_SKIP() << *missing;
    FontChoiceModel model(xfont::InstalledFaces(), Font("Liberation Sans", -16));
    QSignalSpy filtered(&model, &FontChoiceModel::filterChanged);
    // Matching is a case-insensitive substring test, so "MONO" keeps the faces containing "mono"
    // in any case. The selection stays "Liberation Sans" even though the filter hides it.
    model.SetFilter(QStringLiteral("MONO"));
    EXPECT_EQ(filtered.size(), 1);
    const std::vector<QString> visible = model.VisibleFaces();
    EXPECT_NE(std::find(visible.begin(), visible.end(), "Liberation Mono"), visible.end());
    for (const QString& face : visible)
        EXPECT_TRUE(face.contains(QStringLiteral("mono"), Qt::CaseInsensitive))
            << face.toStdString();
    EXPECT_EQ(model.Selection().face, "Liberation Sans");
    model.SetFilter(QStringLiteral("no face is called this"));
    EXPECT_TRUE(model.VisibleFaces().empty());
    // An empty filter restores the full list in its original order.
    model.SetFilter(QString());
    EXPECT_EQ(model.VisibleFaces(), model.Faces());
}

TEST(FontChoice, WithoutAFontTheFirstFaceIsChosen) {
    const std::vector<QString> faces{"Alpha Face", "Beta Face"};
    // Without a font, FaceName is empty, while the selection and the font given back take the
    // first face at 12 points (-16) and normal weight.
    const FontChoiceModel model(faces, std::nullopt);
    EXPECT_EQ(model.FaceName(), "");
    EXPECT_EQ(model.Selection().face, "Alpha Face");
    const LogFont chosen = model.ChosenFont();
    EXPECT_EQ(chosen.FaceName(), "Alpha Face");
    EXPECT_EQ(chosen.lfHeight, -16); // 12 points
    EXPECT_EQ(chosen.lfWeight, FW_NORMAL);

    // With no faces the selected face is empty, yet ChosenFont still gives the default height.
    const FontChoiceModel none({}, std::nullopt); // a machine without fonts still answers
    EXPECT_EQ(none.Selection().face, "");
    EXPECT_EQ(none.ChosenFont().lfHeight, -16);
}

TEST(FontChoice, TheNoteNamesTheFaceReallyUsed) {
    if (const auto missing = Missing({"Liberation Sans"})) GTEST_SKIP() << *missing;
    const std::vector<QString> faces = xfont::InstalledFaces();
    // An installed face gives an empty note.
    EXPECT_EQ(FontChoiceModel(faces, Font("Liberation Sans", -16)).SubstitutionNote(), "");
    FontChoiceModel missing(faces, Font("No Such Face 4711", -16));
    // UsedFace is the substitute the text is drawn in, and the selection follows it rather than
    // the missing name.
    const QString used = missing.UsedFace();
    EXPECT_NE(used, "No Such Face 4711");
    EXPECT_EQ(missing.Selection().face, used); // the list shows what the text shows in
    EXPECT_EQ(missing.SubstitutionNote(),
              QStringLiteral("Shown in %1 (No Such Face 4711 is not installed)").arg(used));
    // Choosing an installed face clears the note.
    ASSERT_TRUE(missing.SelectFace("Liberation Sans"));
    EXPECT_EQ(missing.SubstitutionNote(), "");
}

TEST(FontSample, TheSampleShowsTheFirstLineOfTheUsersText) {
    struct Case {
        QString text;
        QString line;
    };
    // The sample shown when the text has no visible characters.
    const QString standard = QStringLiteral("AaBbYyZz 0123456789");
    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units
    // Empty or whitespace-only text gives the standard line. Leading blank lines are skipped, and
    // the first line with text is taken with tabs turned to spaces and outer spaces trimmed ("
    // My\tMix " becomes "My Mix"). Lines are cut to 64 UTF-16 units, and a surrogate pair that
    // would straddle the cut is dropped whole, leaving 63.
    for (const Case& c :
         {Case{"", standard}, Case{" \t\r\n ", standard}, Case{"Album", "Album"},
          Case{"\r\n  My\tMix \r\nSide B", "My Mix"}, Case{QString(200, u'w'), QString(64, u'w')},
          Case{QString(63, u'w') + face, QString(63, u'w')}}) {
        EXPECT_EQ(xfont::SampleLine(c.text), c.line) << c.text.toStdString();
    }
}

TEST(FontSample, TheSampleIsDrawnInTheChosenFontAndColour) {
    const QColor background(Qt::white);
    const QSize size(300, 60);
    const COLORREF red = RGB(255, 0, 0);
    // InkBox bounds the pixels that differ from the background, so the -30 font must cover a
    // larger box than the -12 one.
    const QRect small =
        InkBox(xfont::DrawSample(Font("Liberation Sans", -12), red, "Sample", size, background),
               background.rgb());
    const QImage big =
        xfont::DrawSample(Font("Liberation Sans", -30), red, "Sample", size, background);
    const QRect large = InkBox(big, background.rgb());
    ASSERT_FALSE(small.isEmpty());
    EXPECT_GT(large.width(), small.width());
    EXPECT_GT(large.height(), small.height());
    EXPECT_NEAR(large.center().x(), size.width() / 2, 2); // centred
    EXPECT_NEAR(large.center().y(), size.height() / 2, 6);
    // At least one pixel must be exactly the requested red, so the COLORREF's red must not come
    // out as blue.
    EXPECT_TRUE(HasColor(big, qRgb(255, 0, 0)));

    // A turned font shows upright; an enormous one shows a corner of a glyph, quickly.
    LogFont turned = Font("Liberation Sans", -30);
    turned.lfEscapement = 900;
    // Escapement does not affect the sample: the image equals the unrotated one, pixel for pixel.
    EXPECT_EQ(xfont::DrawSample(turned, red, "Sample", size, background), big);
    // Even INT32_MIN as a height must draw some ink.
    EXPECT_FALSE(
        InkBox(xfont::DrawSample(Font("Liberation Sans", INT32_MIN), red, "W", size, background),
               background.rgb())
            .isEmpty());
}
