// The windows around a print run: the dimensions dialog saving what the user typed, the
// Print dialog writing its choices into the project, the Options dialog's label choice, the
// load-paper prompt, the paper-type bar's stock list, and Qt's printers taking a stock's
// settings, and the status window's Cancel while a sheet renders.
#include "controls/CSkinButton.h"
#include "model/CoverPage.h"
#include "printing/LabelDimensionsDialog.h"
#include "printing/LabelPositionDialog.h"
#include "printing/LoadPaperPrompt.h"
#include "printing/PaperTypeBar.h"
#include "printing/PrintItemsDialog.h"
#include "printing/PrintStatusDialog.h"
#include "printing/PrinterDefaults.h"
#include "printing/QtPrintHost.h"
#include "printing/QtPrinterDevice.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"
#include "tests/printing/PdfTools.h"
#include "tests/printing/PrintFixtures.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

using namespace printtest;
using testsupport::ScriptedUi;

namespace {

// A writable copy of the print tests' catalogue.
struct CatalogueCopy {
    // dir is declared first because path is built from it, and members are initialised in
    // declaration order. The catalogue is loaded in the constructor, once the file has been
    // copied.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("labels.ani"));
    LabelTemplateCatalogue catalogue;

    CatalogueCopy() {
        QFile::copy(testsupport::DataPath(QStringLiteral("catalogue/print.ani")), path);
        // The copy is made writable by its owner so that the dialogs' saves can rewrite it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        catalogue = LabelTemplateCatalogue(path);
    }
    // Loads a fresh catalogue from the file, so it shows what was saved rather than what the
    // shared catalogue holds in memory.
    LabelTemplate OnDisk(int id) const { return LabelTemplateCatalogue(path).FindById(id); }
};

// Each entry reads as its text and item data joined by "=", for example "Disc 118=1". Two stocks
// with the same name stay apart by their ids.
QStringList Entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << QStringLiteral("%1=%2").arg(list->itemText(i)).arg(list->itemData(i).toInt());
    return out;
}

// The visible texts of a window that are cut off or lie over another text or control, by
// their text; empty when every text shows whole on its own.
std::string HiddenTexts(const QWidget& window) {
    QStringList out;
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (!label->isVisible()) continue;
        const QRect box = label->geometry();
        // A word-wrapped label is cut when the height it needs at its width exceeds its box. Any
        // other label is cut when its size hint is wider or taller than its box.
        const bool cut = label->wordWrap() ? label->heightForWidth(box.width()) > box.height()
                                           : label->sizeHint().width() > box.width() ||
                                                 label->sizeHint().height() > box.height();
        bool covered = false;
        // A label counts as covered when another visible direct child of the window overlaps its
        // geometry, if that child is a label, line edit, combo box or button.
        for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            covered = covered || (other != label && other->isVisible() &&
                                  (qobject_cast<const QLabel*>(other) ||
                                   qobject_cast<const QLineEdit*>(other) ||
                                   qobject_cast<const QComboBox*>(other) ||
                                   qobject_cast<const QAbstractButton*>(other)) &&
                                  other->geometry().intersects(box));
        if (cut || covered) out << label->text();
    }
    return out.join(QStringLiteral(" | ")).toStdString();
}

// A machine without printers: a run can only print to a file. It remembers the device name
// a run gives it.
struct NoPrinterDefaults : PrinterDefaults {
    QString name;
    // There are no current settings and each setter reports failure, so no stock setting can be
    // applied to a printer.
    std::optional<PrinterSettings> CurrentPrinterSettings() const override { return {}; }
    Result<> SetPrinterOrientation(int) override { return Failure(QString()); }
    Result<> SetPrinterPaperSize(int) override { return Failure(QString()); }
    Result<> SetPrinterPaperSource(int) override { return Failure(QString()); }
    Result<> SetPrinterMediaType(int) override { return Failure(QString()); }
    void UsePrinterNamed(const QString&) override {}
    QString PrinterDeviceName() const override { return name; }
    void SetPrinterDeviceName(const QString& n) override { name = n; }
};

void PressKey(QWidget* w, int key) {
    // sendEvent delivers the press at once, without the event loop; no key release follows.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

} // namespace

TEST(LabelDimensionsDialog, OkSavesTheTypedDecimalsAndKeepsTheUntouchedOnes) {
    CatalogueCopy copy;
    {
        // Merely pressing OK changes nothing: 120.65 stays 120.65.
        LabelDimensionsDialog dialog(copy.catalogue, 2, QStringLiteral("CD front and back"));
        // The catalogue's value is shown with two decimals.
        EXPECT_EQ(dialog.Field(DimField::Width1)->text(), QStringLiteral("120.65"));
        // A comma as decimal separator and a leading space are both accepted; they are saved as
        // 117.5 and 151.25 below.
        dialog.Field(DimField::Height2)->setText(QStringLiteral("117,5"));
        dialog.Field(DimField::Top2)->setText(QStringLiteral(" 151.25"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const LabelTemplate saved = copy.OnDisk(2);
    // Fields left alone keep their exact values, 120.65 and 44.67.
    EXPECT_DOUBLE_EQ(saved.userWidth1, 120.65);
    EXPECT_DOUBLE_EQ(saved.userPositionX1, 44.67);
    EXPECT_DOUBLE_EQ(saved.userHeight2, 117.5);
    EXPECT_DOUBLE_EQ(saved.userPositionY2, 151.25);
    // The save also updates the catalogue the dialog was given, not only the file.
    EXPECT_DOUBLE_EQ(copy.catalogue.FindById(2).userHeight2, 117.5); // reloaded
    LabelDimensionsDialog again(copy.catalogue, 2, QString());
    // When reopened, the saved 117.5 is shown with two decimals.
    EXPECT_EQ(again.Field(DimField::Height2)->text(), QStringLiteral("117.50"));

    // Two discs: the diameter is both the width and the height.
    LabelDimensionsDialog discs(copy.catalogue, 10, QStringLiteral("Two discs"));
    // For stock 10 the diameter and hole fields are enabled, and each value is saved as both the
    // width and the height of its label or hole.
    EXPECT_TRUE(discs.Field(DimField::Diameter2)->isEnabled());
    discs.Field(DimField::Diameter2)->setText(QStringLiteral("116.8"));
    discs.Field(DimField::Hole2)->setText(QStringLiteral("22"));
    discs.accept();
    const LabelTemplate disc = copy.OnDisk(10);
    EXPECT_DOUBLE_EQ(disc.userWidth2, 116.8);
    EXPECT_DOUBLE_EQ(disc.userHeight2, 116.8);
    EXPECT_DOUBLE_EQ(disc.userHoleWidth2, 22);
    EXPECT_DOUBLE_EQ(disc.userHoleHeight2, 22);
}

TEST(LabelDimensionsDialog, BadTextOrAFailedWriteIsReportedAndNothingIsLost) {
    CatalogueCopy copy;
    const QByteArray before = testsupport::ReadAll(copy.path);
    LabelDimensionsDialog dialog(copy.catalogue, 2, QString());
    dialog.show();
    // Text that is not a number makes OK show a message beginning with the field's caption, "Left
    // (mm)". The dialog neither closes nor writes the file.
    dialog.Field(DimField::Left1)->setText(QStringLiteral("forty"));
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Ok);
        dialog.accept();
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_TRUE(ui.Calls()[0].text.startsWith(QStringLiteral("Left (mm)")));
    }
    EXPECT_TRUE(dialog.isVisible()); // the user can correct it
    EXPECT_EQ(testsupport::ReadAll(copy.path), before);

    // The catalogue's folder is gone: the write fails, is said, and the dialog stays.
    dialog.Field(DimField::Left1)->setText(QStringLiteral("40"));
    // Removing the temporary folder deletes the catalogue file with it, so the save in accept
    // fails.
    copy.dir.remove();
    {
        ScriptedUi ui;
        ui.AnswerMessage(ui::Answer::Ok);
        dialog.accept();
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_TRUE(
            ui.Calls()[0].text.startsWith(QStringLiteral("The label dimensions could not")));
    }
    EXPECT_TRUE(dialog.isVisible());
}

TEST(LabelDimensionsDialog, TabGoesDownEachLabelsSizesThenItsPosition) {
    CatalogueCopy copy;
    const struct {
        int id;
        std::vector<DimField> order;
    } cases[] = {
        {2, // front and back
         {DimField::Width1, DimField::Height1, DimField::Top1, DimField::Left1, DimField::Width2,
          DimField::Height2, DimField::Top2, DimField::Left2}},
        {10, // two discs
         {DimField::Diameter1, DimField::Hole1, DimField::Top1, DimField::Left1,
          DimField::Diameter2, DimField::Hole2, DimField::Top2, DimField::Left2}},
    };
    for (const auto& c : cases) {
        LabelDimensionsDialog dialog(copy.catalogue, c.id, QString());
        dialog.show();
        std::vector<DimField> order;
        // The focus chain is followed from the dialog all the way back to it. Dimension fields
        // that are hidden or disabled for this stock are skipped.
        for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
            for (DimField f : kDimFields)
                if (dialog.Field(f) == w && w->isVisible() && w->isEnabled()) order.push_back(f);
        EXPECT_EQ(order, c.order) << "stock " << c.id;
    }
}

TEST(LabelDimensionsDialog, OkForStockMissingFromTheCatalogueWritesNothing) {
    CatalogueCopy copy;
    // A section whose id reads as 0, the id of the empty template that stands in for
    // missing stock.
    QByteArray text = testsupport::ReadAll(copy.path);
    // Stock 10's id is rewritten as 0 in the file text, and the catalogue is reloaded from it.
    text.replace("DONTCHANGETHISID=10", "DONTCHANGETHISID=0");
    testsupport::WriteAll(copy.path, text);
    copy.catalogue = LabelTemplateCatalogue(copy.path);

    // Id 77 is not in the catalogue, so the fields show zeros.
    LabelDimensionsDialog dialog(copy.catalogue, 77, QString());
    EXPECT_EQ(dialog.Field(DimField::Width1)->text(), QStringLiteral("0.00"));
    dialog.Field(DimField::Width1)->setText(QStringLiteral("50"));
    // No answers are scripted, so any message or dialog raised by accept would be recorded in
    // Calls, which must stay empty.
    ScriptedUi ui;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK is accepted, yet the file stays byte for byte as written above, with the typed 50 saved
    // nowhere.
    EXPECT_TRUE(testsupport::ReadAll(copy.path) == text);
    EXPECT_TRUE(ui.Calls().empty());
}

TEST(LabelDimensionsDialog, ResetAsksFirstThenRestoresTheFactoryValues) {
    CatalogueCopy copy;
    LabelTemplate changed = copy.catalogue.FindById(1);
    changed.userPositionX1 = 50.5;
    // A user value is saved first so that Reset has something to undo.
    ASSERT_TRUE(copy.catalogue.SaveUserDimensions(changed));

    LabelDimensionsDialog dialog(copy.catalogue, 1, QString());
    EXPECT_EQ(dialog.Field(DimField::Left1)->text(), QStringLiteral("50.50"));
    ScriptedUi ui;
    // The first Reset is answered No and changes nothing on disk or in the field. The second is
    // answered Yes and restores the factory 46.
    ui.AnswerMessage(ui::Answer::No).AnswerMessage(ui::Answer::Yes);
    dialog.ResetButton()->click();
    EXPECT_DOUBLE_EQ(copy.OnDisk(1).userPositionX1, 50.5);
    EXPECT_EQ(dialog.Field(DimField::Left1)->text(), QStringLiteral("50.50"));
    dialog.ResetButton()->click();
    EXPECT_DOUBLE_EQ(copy.OnDisk(1).userPositionX1, 46);
    EXPECT_EQ(dialog.Field(DimField::Left1)->text(), QStringLiteral("46.00"));
    EXPECT_EQ(ui.Summary()[0], "message|Reset?|question|yes-no");
}

TEST(PrintItemsDialog, ADvdProjectHasDiscAndCaseRowsWithTheirStock) {
    PrintDesk desk(StandardDvd);
    PrintLog log;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    PrintItemsDialog dialog(desk.editor, desk.catalogue, job, StandardDvd);
    // A DVD project shows only the disc and case rows; the front and back rows are hidden.
    EXPECT_TRUE(dialog.RowShown(PrintItemsDialog::DiscRow));
    EXPECT_TRUE(dialog.RowShown(PrintItemsDialog::CaseRow));
    EXPECT_FALSE(dialog.RowShown(PrintItemsDialog::FrontRow));
    EXPECT_FALSE(dialog.RowShown(PrintItemsDialog::BackRow));
    EXPECT_EQ(Entries(dialog.PaperList(PrintItemsDialog::CaseRow)),
              QStringList{QStringLiteral("DVD case wrap=4")});
    // The disc row lists each disc stock, sorted by name and shown with its id.
    EXPECT_EQ(Entries(dialog.PaperList(PrintItemsDialog::DiscRow)),
              (QStringList{"Disc 118=1", "Disc and back cover=8", "Disc in the corner=11",
                           "Printable disc=9", "Two discs=10"}));
    // The disc row starts on the stock page 0 already uses; the case row starts on stock 4, its
    // one entry.
    EXPECT_EQ(dialog.SelectedId(PrintItemsDialog::DiscRow), desk.PageAt(0).templateId);
    EXPECT_EQ(dialog.SelectedId(PrintItemsDialog::CaseRow), 4);
}

TEST(PrintItemsDialog, CancelStillGivesThePagesTheirStockAndPrintNeedsATick) {
    PrintDesk desk(StandardCd);
    PrintLog log;
    ScriptedHost host(log);
    PrintJob job(desk.editor, host);
    {
        PrintItemsDialog dialog(desk.editor, desk.catalogue, job, StandardCd);
        // The disc row is switched to stock 10 and the front row unticked, which disables the
        // front's stock list. Then the dialog is cancelled.
        dialog.SelectId(PrintItemsDialog::DiscRow, 10);
        dialog.Tick(PrintItemsDialog::FrontRow)->click(); // untick
        EXPECT_FALSE(dialog.PaperList(PrintItemsDialog::FrontRow)->isEnabled());
        dialog.reject();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Even after Cancel, page 0 carries stock 10, the project is marked modified, and the ticks
    // are kept in the job's selections.
    EXPECT_EQ(desk.PageAt(0).templateId, 10);
    EXPECT_TRUE(desk.doc.IsModified());
    EXPECT_FALSE(job.Selections().printFrontCover);
    EXPECT_TRUE(job.Selections().printDisc);

    PrintItemsDialog dialog(desk.editor, desk.catalogue, job, StandardCd);
    EXPECT_FALSE(dialog.Tick(PrintItemsDialog::FrontRow)->GetCheck()); // the ticks last
    dialog.show();
    // With the front already unticked, these two clicks leave no row ticked.
    dialog.Tick(PrintItemsDialog::DiscRow)->click();
    dialog.Tick(PrintItemsDialog::BackRow)->click();
    ScriptedUi ui;
    ui.AnswerMessage(ui::Answer::Cancel).AnswerMessage(ui::Answer::Ok);
    dialog.PrintButton()->click(); // nothing ticked; Cancel goes back to the dialog
    EXPECT_TRUE(dialog.isVisible());
    dialog.PrintButton()->click(); // OK ends it without printing
    EXPECT_FALSE(dialog.isVisible());
    // A result of 0 is QDialog::Rejected: answering OK to the message closes the dialog without
    // printing.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(ui.Summary()[0], "message|Nothing to print|information|ok-cancel");
    EXPECT_FALSE(job.Selections().Any());
}

TEST(PrintDialogs, EveryTextShowsWholeAndApartFromTheOthers) {
    CatalogueCopy copy;
    // Each stock's dialog gets a long description, so wide text must still fit and stay clear of
    // the fields.
    for (int id : {2, 9, 10}) { // front and back, a printable disc, two discs
        LabelDimensionsDialog dialog(
            copy.catalogue, id,
            QStringLiteral("Letter sheet, 2 full-face disc labels (Online Labels OL5625 type)"));
        dialog.show();
        EXPECT_EQ(HiddenTexts(dialog), "") << "dimensions of stock " << id;
    }
    // The Print dialog is checked for both a CD project and a DVD project, whose visible rows
    // differ.
    for (int type : {StandardCd, StandardDvd}) {
        PrintDesk desk(type);
        PrintLog log;
        ScriptedHost host(log);
        PrintJob job(desk.editor, host);
        PrintItemsDialog dialog(desk.editor, desk.catalogue, job, type);
        dialog.show();
        EXPECT_EQ(HiddenTexts(dialog), "") << "Print dialog of label type " << type;
    }
}

TEST(LabelPositionDialog, SheetsOfTwoKindsForceTheLabelAndTwoDiscsLetTheUserChoose) {
    PrintDesk desk(StandardCd);
    const LabelTemplate frontAndBack = desk.catalogue.FindById(2);
    {
        // On stock 2 the front cover is fixed to the upper label and the back cover to the lower;
        // each side's button is checked and disabled.
        LabelPositionDialog front(desk.editor, FrontCover, frontAndBack);
        EXPECT_TRUE(front.UpperButton()->GetCheck());
        EXPECT_FALSE(front.UpperButton()->isEnabled());
        EXPECT_EQ(front.ShownPicture(), 340);
        LabelPositionDialog back(desk.editor, BackCover, frontAndBack);
        EXPECT_TRUE(back.LowerButton()->GetCheck());
        EXPECT_FALSE(back.LowerButton()->isEnabled());
        EXPECT_EQ(back.ShownPicture(), 341);
    }

    // Page 0, the disc, gets stock 10, where either label may be chosen.
    desk.UseTemplate(0, 10);
    desk.UseTemplate(1, 2); // the back page shown while the dialog works on the disc
    LabelPositionDialog discs(desk.editor, Disc, desk.catalogue.FindById(10));
    EXPECT_TRUE(discs.UpperButton()->GetCheck());
    ASSERT_TRUE(discs.LowerButton()->isEnabled());
    // Clicking the lower button unchecks the upper one and changes the picture shown.
    discs.LowerButton()->click();
    EXPECT_FALSE(discs.UpperButton()->GetCheck());
    EXPECT_EQ(discs.ShownPicture(), 318);
    // Accepting writes the choice into page 0: useUpperLabel becomes 0 and positionY becomes 160.
    discs.accept();
    EXPECT_EQ(desk.PageAt(0).useUpperLabel, 0);
    EXPECT_DOUBLE_EQ(desk.PageAt(0).positionY, 160); // the lower label's place
    // The dialog leaves the editor's current page as page 1.
    EXPECT_EQ(desk.editor.Page(), &desk.PageAt(1));
}

TEST(LabelPositionDialog, AnotherLabelChosenIsAChangeOfTheProject) {
    PrintDesk desk(StandardCd);
    desk.UseTemplate(0, 10);
    // The modified flag is cleared so that the checks below see only what the dialog changes.
    desk.doc.SetModifiedFlag(false);
    {
        LabelPositionDialog same(desk.editor, Disc, desk.catalogue.FindById(10));
        same.accept();
    }
    EXPECT_FALSE(desk.doc.IsModified()); // OK on the label the page had
    LabelPositionDialog lower(desk.editor, Disc, desk.catalogue.FindById(10));
    lower.LowerButton()->click();
    lower.accept();
    EXPECT_TRUE(desk.doc.IsModified()); // the choice is saved with the page
}

TEST(LoadPaperPrompt, OnlyPrintOrSkipLeavesIt) {
    const QString text = QStringLiteral("Please insert a sheet of 'Cats & Dogs' into your printer");
    LoadPaperPrompt prompt(text);
    EXPECT_EQ(prompt.Text(), text);
    prompt.show();
    // Escape leaves the prompt open; Return closes it with kPrint as its result.
    PressKey(&prompt, Qt::Key_Escape);
    EXPECT_TRUE(prompt.isVisible());
    PressKey(&prompt, Qt::Key_Return);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), LoadPaperPrompt::kPrint);
    // The prompt is shown again so that Skip can be tried on the same window; it ends with kSkip.
    prompt.show();
    prompt.SkipButton()->click();
    EXPECT_EQ(prompt.result(), LoadPaperPrompt::kSkip);
}

TEST(PaperTypeBar, ListsTheSidesStockSortedAndChoosingOneLaysThePageOut) {
    PrintDesk desk(StandardCd);
    PaperTypeBar bar;
    // The catalogue is set before the bar's buttons are rebuilt for page 0, the current page.
    bar.SetCatalogue(&desk.catalogue);
    MakePageCurrent(desk.editor, 0);
    bar.RebuildPageButtons(&desk.doc, &desk.editor, StandardCd);
    EXPECT_EQ(Entries(bar.PaperList()),
              (QStringList{"Disc 118=1", "Disc and back cover=8", "Disc in the corner=11",
                           "Printable disc=9", "Two discs=10"}));
    // The list is sorted by name, and stock 1 starts selected.
    EXPECT_EQ(bar.SelectedPaperId(), 1);

    // ChoosePaper takes a list index, found here from stock 11's item data. The page takes that
    // stock and its first label's x position, and the project is marked modified.
    bar.ChoosePaper(bar.PaperList()->findData(11));
    EXPECT_EQ(desk.PageAt(0).templateId, 11);
    EXPECT_DOUBLE_EQ(desk.PageAt(0).positionX, desk.catalogue.FindById(11).userPositionX1);
    EXPECT_TRUE(desk.doc.IsModified());

    // Edit: the dimensions dialog for the page's stock, then the page laid out again.
    desk.PageAt(0).positionX = -1;
    ScriptedUi ui;
    ui.AnswerDialog(QDialog::Rejected);
    bar.EditButton()->click();
    // The dimensions dialog was opened and given the name of the page's stock.
    EXPECT_EQ(ui.Summary()[0].substr(0, 34), "dialog|Template / Label Dimensions");
    EXPECT_EQ(ui.Calls()[0].text, QStringLiteral("Disc in the corner"));
    EXPECT_DOUBLE_EQ(desk.PageAt(0).positionX, desk.catalogue.FindById(11).userPositionX1);

    // Two stocks of one name both show, each with its own id.
    CatalogueCopy copy;
    QByteArray text = testsupport::ReadAll(copy.path);
    // Renaming "Two discs" to "Disc 118" gives two stocks with one name; both are listed, stock 1
    // before stock 10.
    text.replace("FriendlyName=Two discs", "FriendlyName=Disc 118");
    testsupport::WriteAll(copy.path, text);
    copy.catalogue = LabelTemplateCatalogue(copy.path);
    bar.SetCatalogue(&copy.catalogue);
    // FillPaperTypes(Disc) refills the list from the new catalogue.
    bar.FillPaperTypes(Disc);
    EXPECT_EQ(Entries(bar.PaperList()).mid(0, 2), (QStringList{"Disc 118=1", "Disc 118=10"}));
}

TEST(QtPrinterDevice, AStocksSettingsBecomeThePapersSizeOrientationAndCupsOptions) {
    // Each case pairs a stock's settings with the page size, orientation and CUPS options the
    // printer must end up with.
    const struct {
        DevMode mode;
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        QStringList cups;
    } cases[] = {
        {{1, 9, 7, 1},
         QPageSize::A4,
         QPageLayout::Portrait,
         {"InputSlot", "Auto", "MediaType", "Plain"}},
        {{2, 1, 4, 3},
         QPageSize::Letter,
         QPageLayout::Landscape,
         {"InputSlot", "Manual", "MediaType", "Glossy"}},
        {{0, 0, 0, 0}, QPageSize::Letter, QPageLayout::Landscape, {}}, // the printer's own
        {{1, 11, 260, 300},
         QPageSize::A5,
         QPageLayout::Portrait,
         {}}, // driver codes: the printer's
    };
    // One printer is reused for every case, so the all-zero case shows that zeros keep the Letter
    // landscape set by the case before it.
    QtPrinterDevice printer(QString(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.paperSize);
        ASSERT_TRUE(printer.ResetDC(c.mode));
        EXPECT_EQ(printer.QtPrinter().pageLayout().pageSize().id(), c.size);
        EXPECT_EQ(printer.QtPrinter().pageLayout().orientation(), c.orientation);
        // CupsOptions alternates option names and values; an empty list sends neither the tray nor
        // the media option.
        EXPECT_EQ(printer.CupsOptions(), c.cups);
    }
}

TEST(QtPrinterDevice, PrintingToAFileWritesItWholeOrNotAtAll) {
    if (!PopplerAvailable()) GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are needed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    testsupport::WriteAll(pdf, QByteArray("the user's own file"));
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto print = [&](const QString& file) {
        QtPrinterDevice printer(QString(), true);
        // As in the second case above, these settings give Letter landscape, which the page size
        // check at the end confirms.
        EXPECT_TRUE(printer.ResetDC({2, 1, 0, 0}));
        printer.SetOutputFile(file);
        EXPECT_TRUE(printer.StartDoc(QStringLiteral("labels")));
        EXPECT_TRUE(printer.StartPage());
        printer.StretchBlt(red, QRect(100, 100, 300, 300));
        EXPECT_TRUE(printer.EndPage());
        return printer.EndDoc();
    };
    // A file in a folder that does not exist cannot be written, and EndDoc reports this.
    EXPECT_FALSE(print(dir.filePath(QStringLiteral("missing/labels.pdf"))));
    // Group read is added to the existing file so that replacing it can be seen to keep
    // permissions beyond the default ones.
    const QFileDevice::Permissions shared = QFile::permissions(pdf) | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(pdf, shared));
    ASSERT_TRUE(print(pdf));
    // A replaced file keeps its permissions; a new one is made as the user's files are.
    EXPECT_EQ(QFile::permissions(pdf), shared);
    // With umask 022, a newly made file must be readable by others; the old mask is restored
    // straight after the print.
    const mode_t oldMask = umask(022);
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
    EXPECT_TRUE(print(fresh));
    umask(oldMask);
    EXPECT_TRUE(QFile::permissions(fresh) & QFileDevice::ReadOther);
    // The fresh file is removed so that the folder listing at the end holds only labels.pdf.
    QFile::remove(fresh);
    const Result<std::vector<QSizeF>> sizes = PdfPageSizes(pdf);
    ASSERT_TRUE(sizes);
    ASSERT_EQ(sizes->size(), 1u);
    // 792 × 612 points is 11 × 8.5 inches.
    EXPECT_NEAR((*sizes)[0].width(), 792, 1); // Letter, landscape
    EXPECT_NEAR((*sizes)[0].height(), 612, 1);
    // No temporary file is left beside the output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("labels.pdf")});
}

TEST(QtPrintHost, CancelInTheStatusWindowWorksWhileASheetIsRendered) {
    NoPrinterDefaults defaults;
    QWidget mainWindow;
    int ended = 0;
    QtPrintHost host(defaults, &mainWindow, [&] { ++ended; });
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    std::unique_ptr<Printer> printer;
    {
        ScriptedUi ui;
        // The printer dialog chooses printing to pdf, and the save dialog confirms the same name;
        // these answers apply only inside this block.
        ui.AnswerPrinter(ui::PrinterChoice{QString(), true, pdf, 1}).AnswerSaveFile(pdf);
        printer = host.PreparePrinting(LabelTemplate{}, false);
        ASSERT_NE(printer, nullptr);
        ASSERT_TRUE(host.BeginPrinting(*printer, QStringLiteral("labels.vlm")));
    }
    // While the run is under way, the main window is disabled and the status window stays enabled.
    EXPECT_FALSE(mainWindow.isEnabled());
    ASSERT_NE(host.StatusWindow(), nullptr);
    EXPECT_TRUE(host.StatusWindow()->isEnabled());
    EXPECT_FALSE(host.UserAborted());

    // The user presses Cancel while the sheet renders: the rendering waits for it.
    std::atomic<bool> pressed = false;
    // singleShot(0) queues the click for the event loop, so it can run only while RunPumping keeps
    // events flowing during the rendering. The rendering waits up to 1000 × 5 ms, or 5 seconds,
    // for it, and pressed is atomic because the slot writes it while the rendering loop reads it.
    QTimer::singleShot(0, host.StatusWindow(), [&] {
        host.StatusWindow()->CancelButton()->click();
        pressed = true;
    });
    host.RunPumping([&] {
        for (int i = 0; i < 1000 && !pressed; ++i)
            QThread::msleep(5);
    });
    // pressed being true shows that the click ran during the rendering, and UserAborted then
    // reports the Cancel.
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(host.UserAborted());
    // EndPrinting enables the main window again, drops the status window and calls the end
    // callback once.
    host.EndPrinting();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(host.StatusWindow(), nullptr);
    EXPECT_EQ(ended, 1);
}

TEST(QtPrintHost, EachSheetPrintedToAFileIsProposedAFileOfItsOwn) {
    NoPrinterDefaults defaults;
    QtPrintHost host(defaults, nullptr);
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("labels.pdf"));
    ScriptedUi ui;
    ui.AnswerPrinter(ui::PrinterChoice{QString(), true, chosen, 1});
    ui.AnswerSaveFile(chosen).AnswerSaveFile(dir.filePath(QStringLiteral("labels-2.pdf")));
    // Two sheets share one host: the printer dialog is answered once, then each sheet gets a save
    // dialog of its own.
    for (bool direct : {false, true}) {
        std::unique_ptr<Printer> printer = host.PreparePrinting(LabelTemplate{}, direct);
        ASSERT_NE(printer, nullptr);
        ASSERT_TRUE(host.BeginPrinting(*printer, QStringLiteral("labels.vlm")));
        host.EndPrinting();
    }
    ASSERT_EQ(ui.Calls().size(), 3u);
    // The first save dialog proposes the name chosen in the printer dialog; the second proposes
    // labels-2.pdf, a numbered name beside it.
    EXPECT_EQ(ui.Calls()[1].dialog.proposedName, chosen);
    EXPECT_EQ(ui.Calls()[2].dialog.proposedName, dir.filePath(QStringLiteral("labels-2.pdf")));
}

TEST(QtPrintHost, ANoToReplacingAFileAsksForAnother) {
    NoPrinterDefaults defaults;
    QtPrintHost host(defaults, nullptr);
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("labels.pdf"));
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    testsupport::WriteAll(existing, "keep");
    ScriptedUi ui;
    ui.AnswerPrinter(ui::PrinterChoice{QString(), true, existing, 1});
    // The chosen file exists; the replace question is answered No, so the save dialog opens again
    // and other.pdf is taken.
    ui.AnswerSaveFile(existing).AnswerMessage(ui::Answer::No).AnswerSaveFile(other);
    std::unique_ptr<Printer> printer = host.PreparePrinting(LabelTemplate{}, false);
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(host.BeginPrinting(*printer, QStringLiteral("labels.vlm")));
    // The printer writes to other.pdf, and the existing file keeps its content.
    EXPECT_EQ(printer->OutputFile(), other);
    host.EndPrinting();
    ASSERT_EQ(ui.Calls().size(), 4u);
    EXPECT_EQ(ui.Calls()[3].dialog.proposedName, existing); // asked again where it was
    EXPECT_EQ(testsupport::ReadAll(existing), QByteArray("keep"));
}

TEST(QtPrintHost, LaterSheetsAreProposedBesideTheFileChosenForTheFirst) {
    NoPrinterDefaults defaults;
    QtPrintHost host(defaults, nullptr);
    QTemporaryDir dir;
    // The chosen file lies in a subfolder, away from the printer dialog's Output.pdf.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("covers")));
    const QString chosen = dir.filePath(QStringLiteral("covers/cd.pdf"));
    ScriptedUi ui;
    ui.AnswerPrinter(
        ui::PrinterChoice{QString(), true, dir.filePath(QStringLiteral("Output.pdf")), 1});
    // The second save dialog is cancelled, so the second BeginPrinting may fail; EndPrinting is
    // called only after a successful begin.
    ui.AnswerSaveFile(chosen).AnswerSaveFile(std::nullopt);
    for (bool direct : {false, true}) {
        std::unique_ptr<Printer> printer = host.PreparePrinting(LabelTemplate{}, direct);
        ASSERT_NE(printer, nullptr);
        if (host.BeginPrinting(*printer, QStringLiteral("labels.vlm"))) host.EndPrinting();
    }
    ASSERT_EQ(ui.Calls().size(), 3u);
    // The second sheet's name comes from the first sheet's file, so cd.pdf becomes cd-2.pdf in
    // covers rather than a name next to Output.pdf.
    EXPECT_EQ(ui.Calls()[2].dialog.proposedName.toStdString(),
              dir.filePath(QStringLiteral("covers/cd-2.pdf")).toStdString());
}
