// The print run: which sheets go out in which order, what shares a sheet, the printer
// dialog once per run, the load-paper prompt, cancelling and skipping, the printer settings
// of each sheet, and where each label lands on the paper.
#include "printing/core/PrintJob.h"

#include "tests/printing/PrintFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace printtest;

namespace {

// Device pixels of a length in millimetres, as the printer is given it.
int Px(double mm, int dpi) {
    // Rounds up like the recorder's sheet size: 30 mm at 100 dpi is 118.11, so 119 pixels.
    return static_cast<int>(std::ceil(mm * dpi / 25.4));
}

// One template id per sheet, in the order the job sent the sheets out.
std::vector<int> SheetIds(const PrintJob& job) {
    std::vector<int> ids;
    for (const PrintedSheet& s : job.Sheets())
        ids.push_back(s.sheetTemplate.id);
    return ids;
}

// For each sheet, the page indices of its labels in placement order: 0 is the disc, 1 the back
// cover and 2 the front.
std::vector<std::vector<int>> SheetPages(const PrintJob& job) {
    std::vector<std::vector<int>> pages;
    for (const PrintedSheet& s : job.Sheets()) {
        pages.emplace_back();
        for (const PlacedLabel& l : s.labels)
            pages.back().push_back(l.page);
    }
    return pages;
}

} // namespace

TEST(PrintRun, SheetsGoOutBackFrontDiscAndPagesOfOneTemplateShareASheet) {
    // With the defaults, template 2 carries the back and front and goes out before the disc's
    // template 1. Giving the disc the back cover's template 8 puts both on one sheet, with the
    // back placed first. An unticked page drops off its sheet, so a shared sheet can carry a
    // single label.
    const struct Case {
        const char* name;
        int labelType;
        int disc, second, front; // template ids; 0 keeps the project's default
        PrintSelections ticked;
        std::vector<int> sheets;
        std::vector<std::vector<int>> pages;
    } cases[] = {
        {"defaults: front and back share a sheet", StandardCd, 0, 0, 0, {}, {2, 1}, {{1, 2}, {0}}},
        {"each page on its own stock", StandardCd, 0, 7, 6, {}, {7, 6, 1}, {{1}, {2}, {0}}},
        {"disc on the back cover's sheet", StandardCd, 8, 8, 6, {}, {8, 6}, {{1, 0}, {2}}},
        {"only the disc ticked", StandardCd, 0, 7, 6, {true, false, false, false}, {1}, {{0}}},
        {"a DVD project: case, then disc", StandardDvd, 0, 0, 0, {}, {4, 1}, {{1}, {0}}},
        {"a slimline CD project", SlimlineCd, 0, 0, 0, {}, {3, 1}, {{1}, {0}}},
        {"back only, its sheet partner not ticked",
         StandardCd,
         0,
         0,
         0,
         {false, true, false, false},
         {2},
         {{1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh project per case, so no template from an earlier case carries over.
        PrintDesk desk(c.labelType);
        if (c.disc) desk.UseTemplate(0, c.disc);
        if (c.second) desk.UseTemplate(1, c.second);
        if (c.front) desk.UseTemplate(2, c.front);
        PrintLog log;
        ScriptedHost host(log);
        PrintJob job(desk.editor, host);
        // An empty selection in the table prints every page, as those cases' expected sheets show.
        job.SetSelections(c.ticked);
        job.PrintLabels();
        EXPECT_EQ(SheetIds(job), c.sheets);
        EXPECT_EQ(SheetPages(job), c.pages);
        // Asserted because the loop below walks every recorded document.
        ASSERT_EQ(log.docs.size(), c.sheets.size());
        for (const RecordedDoc& doc : log.docs) {
            EXPECT_TRUE(doc.ended);
            // Each sheet is its own document of exactly one page.
            EXPECT_EQ(doc.pages.size(), 1u); // one job, one page per sheet
        }
        // One dialog for the whole run, even when it has three sheets.
        EXPECT_EQ(host.printerDialogs, 1);
    }
}

TEST(PrintRun, EachLabelIsStretchedOntoItsPlaceInMillimetres) {
    PrintDesk desk(StandardCd);
    desk.ColourPages();
    PrintLog log;
    // At 100 dpi one pixel is 0.254 mm, so these offsets are 3.048 mm and 4.318 mm.
    log.dpi = 100;
    log.offsetX = 12; // about 3 mm of margin
    log.offsetY = 17;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    job.PrintLabels();
    ASSERT_EQ(log.docs.size(), 2u);

    // Template 2: front (44.67, 15) 120.65 mm square, back (30, 150) 150 x 118 mm.
    const RecordedPage& covers = log.docs[0].pages.at(0);
    ASSERT_EQ(covers.targets.size(), 2u);
    // The offsets are subtracted from the template's place: the back cover at (30, 150) mm is
    // pixel (119, 591), so its target starts at (107, 574) and is 591 by 465 pixels.
    EXPECT_EQ(covers.targets[0], QRect(Px(30, 100) - 12, Px(150, 100) - 17, Px(150, 100),
                                       Px(118, 100))); // the back cover first
    EXPECT_EQ(covers.targets[1],
              QRect(Px(44.67, 100) - 12, Px(15, 100) - 17, Px(120.65, 100), Px(120.65, 100)));
    // On the sheet itself each label's ink lies where the template says, within a pixel
    // (a quarter of a millimetre).
    const auto expectBox = [](const QRect& ink, double x, double y, double w, double h) {
        // The half pixel above one pixel allows for rounding up the target; right()+1 and
        // bottom()+1 turn InkBox's inclusive edges into far edges.
        EXPECT_NEAR(ink.left(), x * 100 / 25.4, 1.5);
        EXPECT_NEAR(ink.top(), y * 100 / 25.4, 1.5);
        EXPECT_NEAR(ink.right() + 1, (x + w) * 100 / 25.4, 1.5);
        EXPECT_NEAR(ink.bottom() + 1, (y + h) * 100 / 25.4, 1.5);
    };
    // ColourPages made the back cover green and the front blue; both share the first sheet, and
    // the red disc is on the second.
    expectBox(InkBox(covers.sheet, kSecondColour), 30, 150, 150, 118);
    expectBox(InkBox(covers.sheet, kThirdColour), 44.67, 15, 120.65, 120.65);
    expectBox(InkBox(log.docs[1].pages.at(0).sheet, kDiscColour), 46, 20, 118, 118);
    // A4 portrait paper for both sheets.
    EXPECT_EQ(covers.sheet.size(), QSize(Px(210, 100), Px(297, 100)));
}

TEST(PrintRun, ALabelStartingInsideTheUnprintableMarginStaysInItsPlace) {
    PrintDesk desk(StandardCd);
    // A disc of 118 mm, so its near edges lie inside the 20-pixel margin.
    desk.UseTemplate(0, 11); // a disc at (2, 3) mm
    desk.ColourPages();
    PrintLog log;
    log.dpi = 100;
    // 20 pixels at 100 dpi is 20 × 25.4 / 100 = 5.08 mm.
    log.offsetX = 20; // 5.08 mm: the label starts inside the margin
    log.offsetY = 20;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    job.SetSelections({true, false, false, false});
    job.PrintLabels();
    ASSERT_EQ(log.docs.size(), 1u);
    const RecordedPage& sheet = log.docs[0].pages.at(0);
    ASSERT_EQ(sheet.targets.size(), 1u);
    // The disc starts at pixels (8, 12), so with offsets of 20 its target starts at (-12, -8).
    EXPECT_EQ(sheet.targets[0],
              QRect(Px(2, 100) - 20, Px(3, 100) - 20, Px(118, 100), Px(118, 100)));
    // The part in the margin is not printed; the disc's far edges are where they belong.
    const QRect ink = InkBox(sheet.sheet, kDiscColour);
    // Only the far edges are checked, because the near ones are clipped at the offsets: 2 + 118 =
    // 120 mm is 472.4 pixels and 3 + 118 = 121 mm is 476.4.
    EXPECT_NEAR(ink.right() + 1, 120 * 100 / 25.4, 1.5);
    EXPECT_NEAR(ink.bottom() + 1, 121 * 100 / 25.4, 1.5);
}

TEST(PrintRun, EverySheetGetsItsTemplatesPrinterSettings) {
    PrintDesk desk(StandardCd);
    desk.UseTemplate(1, 7);  // Letter landscape
    desk.UseTemplate(2, 12); // manual tray
    desk.UseTemplate(0, 9);  // printable disc: manual tray, glossy
    PrintLog log;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    job.PrintLabels();
    ASSERT_EQ(log.docs.size(), 3u);
    // One mode per sheet, in sheet order: back cover on 7, front on 12, disc on 9.
    EXPECT_EQ(log.docs[0].pages[0].mode, (DevMode{2, 1, 7, 1}));
    EXPECT_EQ(log.docs[1].pages[0].mode, (DevMode{1, 9, 4, 1}));
    EXPECT_EQ(log.docs[2].pages[0].mode, (DevMode{1, 9, 4, 3}));
    // The Letter landscape sheet is Letter turned.
    EXPECT_EQ(log.docs[0].pages[0].sheet.size(), QSize(Px(279.4, 50), Px(215.9, 50)));
    // The printer defaults were given each sheet's template before its printer was made.
    ASSERT_EQ(host.preparedFor.size(), 3u);
    // One PreparePrinting per sheet, in the same order as the sheets.
    EXPECT_EQ(host.preparedFor[0].id, 7);
    EXPECT_EQ(host.preparedFor[1].id, 12);
    EXPECT_EQ(host.preparedFor[2].id, 9);
}

TEST(PrintRun, ACancelledPrinterDialogEndsTheRunButNotTheNext) {
    PrintDesk desk(StandardCd);
    desk.UseTemplate(1, 7);
    desk.UseTemplate(2, 6);
    PrintLog log;
    ScriptedHost host(log);
    host.cancelPrinterDialog = true;
    PrintJob job(desk.editor, host);
    job.PrintLabels();
    // The cancelled dialog ends the run before any document is begun or prompt is shown.
    EXPECT_TRUE(log.docs.empty());
    EXPECT_TRUE(job.PrintRunCancelled());
    EXPECT_EQ(host.events, QStringList{QStringLiteral("dialog")});

    // The same job runs again: the earlier cancel does not carry over, and only the first of three
    // sheets shows the dialog.
    host.cancelPrinterDialog = false;
    host.events.clear();
    job.PrintLabels();
    EXPECT_FALSE(job.PrintRunCancelled());
    EXPECT_EQ(log.docs.size(), 3u);
    EXPECT_EQ(host.events.count(QStringLiteral("dialog")), 1);
    EXPECT_EQ(host.events.count(QStringLiteral("direct")), 2);
}

TEST(PrintRun, OncePromptedEveryLaterSheetIsPromptedAndSkipSkipsOnlyThatSheet) {
    PrintDesk desk(StandardCd);
    desk.UseTemplate(1, 7);
    desk.UseTemplate(2, 12); // this stock asks to be loaded
    PrintLog log;
    ScriptedHost host(log);
    // The first answer skips the first sheet; the other two print.
    host.promptAnswers = {false, true, true}; // skip the first sheet
    PrintJob job(desk.editor, host);
    job.PrintLabels();
    EXPECT_TRUE(job.PromptEverySheet());
    // Three prompts for three sheets, including the first sheet on template 7, which goes out
    // ahead of the prompting stock 12.
    EXPECT_EQ(host.events.filter(QStringLiteral("prompt:")).size(), 3);
    // The skipped sheet starts no document; the others print without another dialog.
    ASSERT_EQ(log.docs.size(), 2u);
    EXPECT_EQ(SheetIds(job), (std::vector<int>{7, 12, 1}));
    EXPECT_FALSE(job.Sheets()[0].printed);
    EXPECT_TRUE(job.Sheets()[1].printed);
    EXPECT_TRUE(job.Sheets()[2].printed);
    // Skipping the first sheet does not bring the dialog back for the second.
    EXPECT_EQ(host.printerDialogs, 1);
    // The prompt names the sheet's stock and the printer's device name, "Recorder".
    EXPECT_TRUE(host.events.filter(QStringLiteral("prompt:"))
                    .first()
                    .contains(QStringLiteral("'Back cover on Letter landscape'")));
    EXPECT_TRUE(host.events.filter(QStringLiteral("prompt:"))
                    .first()
                    .contains(QStringLiteral("(Recorder)")));
}

TEST(PrintRun, WithoutPromptingStockNoSheetIsPrompted) {
    PrintDesk desk(StandardCd);
    PrintLog log;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    job.PrintLabels();
    // The default templates 2 and 1 do not ask to be loaded.
    EXPECT_FALSE(job.PromptEverySheet());
    EXPECT_TRUE(host.events.filter(QStringLiteral("prompt:")).isEmpty());
}

TEST(PrintRun, CancelInTheStatusWindowAbortsThatSheetAndTheRunGoesOn) {
    PrintDesk desk(StandardCd);
    PrintLog log;
    ScriptedHost host(log);
    // Sheets count from 1, so Cancel is pressed during the shared back-and-front sheet.
    host.abortDuringSheet = 1;
    PrintJob job(desk.editor, host);
    job.PrintLabels();
    ASSERT_EQ(log.docs.size(), 2u);
    EXPECT_TRUE(log.docs[0].aborted);
    EXPECT_FALSE(log.docs[0].ended);
    EXPECT_TRUE(log.docs[1].ended);
    EXPECT_FALSE(job.Sheets()[0].printed);
    EXPECT_TRUE(job.Sheets()[1].printed);
    // Once aborted, the shared sheet's second label is not rendered.
    EXPECT_EQ(log.calls.count(QStringLiteral("StretchBlt")), 2);
    // EndPrinting is called for the aborted sheet as well.
    EXPECT_EQ(host.events.count(QStringLiteral("end")), 2);
}

TEST(PrintRun, FailuresToStartOrFinishADocumentAreReported) {
    {
        PrintDesk desk(StandardCd);
        PrintLog log;
        log.failStartDoc = true;
        ScriptedHost host(log);
        PrintJob job(desk.editor, host);
        job.PrintLabels();
        // The job reports its own text, not the printer's message, once for each of the two
        // sheets.
        EXPECT_EQ(host.events.filter(QStringLiteral("failure:Could not start print job.")).size(),
                  2); // and the run went on to the disc
        // No page is started after a failed StartDoc.
        EXPECT_FALSE(log.calls.contains(QStringLiteral("StartPage")));
    }
    {
        PrintDesk desk(StandardCd);
        PrintLog log;
        log.failEndDoc = true;
        ScriptedHost host(log);
        PrintJob job(desk.editor, host);
        job.PrintLabels();
        const QStringList failures = host.events.filter(QStringLiteral("failure:"));
        ASSERT_EQ(failures.size(), 2);
        // Here the printer's own message reaches the report.
        EXPECT_TRUE(failures[0].contains(QStringLiteral("The spooler refused the job.")));
        EXPECT_FALSE(job.Sheets()[0].printed);
    }
    {
        PrintDesk desk(StandardCd);
        PrintLog log;
        ScriptedHost host(log);
        // BeginPrinting returning false stops the sheet before StartDoc and reports nothing.
        host.cancelFileDialog = true; // printing to a file, whose name the user did not give
        PrintJob job(desk.editor, host);
        job.PrintLabels();
        EXPECT_TRUE(log.docs.empty());
        EXPECT_TRUE(host.events.filter(QStringLiteral("failure:")).isEmpty());
    }
}

TEST(PrintRun, ThePageShownBeforeTheRunIsShownAfterIt) {
    for (int shown : {0, 1, 2}) {
        SCOPED_TRACE(shown);
        PrintDesk desk(StandardCd);
        MakePageCurrent(desk.editor, shown);
        PrintLog log;
        ScriptedHost host(log);
        PrintJob job(desk.editor, host);
        job.PrintLabels();
        EXPECT_EQ(CurrentPageIndex(desk.editor), shown);
        // The page number counts from 1, the index from 0.
        EXPECT_EQ(desk.editor.CurrentPageNumber(), shown + 1);
        EXPECT_EQ(log.docs.size(), 2u);
        // A project that has not been saved prints under the name Untitled.
        EXPECT_EQ(log.docs[0].name, QStringLiteral("Untitled"));
    }
}

TEST(PrintRun, APageOnAnUnknownTemplatePrintsNothingVisible) {
    PrintDesk desk(StandardCd);
    desk.UseTemplate(0, 999);
    PrintLog log;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    job.SetSelections({true, false, false, false});
    job.PrintLabels();
    ASSERT_EQ(log.docs.size(), 1u);
    // The document is still started and ended, but nothing is drawn on it.
    EXPECT_TRUE(log.docs[0].pages.at(0).targets.empty());
    EXPECT_TRUE(log.docs[0].ended);
}

TEST(LoadPaperPrompt, NamesTheStockAndThePrinter) {
    LabelTemplate sheet;
    sheet.friendlyName = QStringLiteral("Glossy [PRINTERNAME] sheet");
    LabelTemplate disc = sheet;
    disc.isDirectToDisc = 1;
    // The ampersand checks that the name is inserted as it stands.
    const QString printer = QStringLiteral("Office & Co");
    // [PRINTERNAME] in the stock's friendly name is replaced by the printer, and the printer is
    // named again in parentheses.
    EXPECT_EQ(LoadPaperText(sheet, printer),
              QStringLiteral("Please insert a sheet of 'Glossy Office & Co sheet' into your "
                             "printer (Office & Co).\n\nWhen you are ready press the 'Print' "
                             "button below."));
    const QString discText = LoadPaperText(disc, printer);
    EXPECT_TRUE(discText.startsWith(
        QStringLiteral("Please load a printable disc into your printer (Office & Co).\n")));
    EXPECT_FALSE(discText.contains(QStringLiteral("Glossy")));
}

TEST(DevModeOf, OnlyPortraitAndLandscapeAreOrientations) {
    LabelTemplate t;
    t.paperSize = 1;
    t.paperTray = 4;
    t.paperType = 300;
    // Only 1 and 2 are kept; 0, 3 and -1 all become 0.
    for (const auto& [given, taken] : {std::pair{1, 1}, {2, 2}, {0, 0}, {3, 0}, {-1, 0}}) {
        t.printOrientation = given;
        // As built here, DevMode's first field is the orientation, followed by paper size, tray
        // and paper type.
        EXPECT_EQ(DevModeOf(t), (DevMode{static_cast<std::int16_t>(taken), 1, 4, 300}));
    }
    t.paperSize = 70000; // no device mode holds it: left to the printer
    EXPECT_EQ(DevModeOf(t).paperSize, 0);
}
