/*
 * Builds the Print dialog row by row; each row has a skinned tick, a list of the templates for
 * that page's surface and an "Options" button. The constructor takes the ticks from the job, shows
 * the rows that suit labelType_, then makes each page current in turn to select that page's
 * template, restores the shown page, and records each list's starting id in openedId. ApplyChoices
 * writes the selected ids back into the pages the same way, marks the document modified when a
 * shown row changed, and stores the ticks in the job; Print, Cancel and Options all run it.
 */
#include "printing/PrintItemsDialog.h"

#include "controls/CSkinButton.h"
#include "controls/CTransparentStatic.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "platform/Ui.h"
#include "printing/LabelPositionDialog.h"
#include "resources/ResourceIds.h"
#include "view/PageEditor.h"

#include <QComboBox>
#include <QPushButton>

namespace {

const QColor kMagenta(255, 0, 255);

QFont HeadingFont() {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSizeF(8.5);
    return font;
}

} // namespace

PrintItemsDialog::PrintItemsDialog(PageEditor& editor, const LabelTemplateCatalogue& catalogue,
                                   PrintJob& job, int labelType, QWidget* parent)
    : QDialog(parent), editor_(editor), catalogue_(catalogue), job_(job), labelType_(labelType) {
    setWindowTitle(QStringLiteral("Print"));
    setFixedSize(413, 250); // the banner's size
    (void)banner_.Install(this, resources::kBannerPrint);

    // The column headings share a bottom line above the rows; the narrow one takes two lines.
    const struct {
        const char* text;
        QRect place;
    } headings[] = {{"Please choose your label and printing preferences:", {14, 10, 385, 18}},
                    {"Which items would you like to print?", {14, 28, 130, 34}},
                    {"Which label paper would you like to use?", {150, 28, 250, 34}}};
    // Headings taller than 18 pixels wrap; with bottom alignment, the two column headings both end
    // at y 62.
    for (const auto& heading : headings) {
        auto* h = new CTransparentStatic(QString::fromLatin1(heading.text), this);
        h->setFont(HeadingFont());
        h->setGeometry(heading.place);
        h->setWordWrap(heading.place.height() > 18);
        h->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }

    // Case shares top 98 with Front Cover because the two rows are never shown together.
    BuildRow(DiscRow, QStringLiteral("Disc"), 66);
    BuildRow(FrontRow, QStringLiteral("Front Cover"), 98);
    BuildRow(BackRow, QStringLiteral("Back Cover"), 130);
    BuildRow(CaseRow, QStringLiteral("Case"), 98);

    print_ = new QPushButton(QStringLiteral("Print"), this);
    print_->setDefault(true);
    print_->setGeometry(236, 212, 80, 26);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(322, 212, 80, 26);
    // Print applies the choices and may close; Cancel goes through the overridden reject, which
    // applies them too.
    connect(print_, &QPushButton::clicked, this, [this] { ApplyChoices(true); });
    connect(cancel, &QPushButton::clicked, this, &PrintItemsDialog::reject);

    // Ticks from the job's selections; the rows this kind of project has.
    const PrintSelections& s = job_.Selections();
    rows_[DiscRow].tick->SetCheck(s.printDisc);
    rows_[FrontRow].tick->SetCheck(s.printFrontCover);
    rows_[BackRow].tick->SetCheck(s.printBackCover);
    rows_[CaseRow].tick->SetCheck(s.printCase);
    // A standard CD project shows Disc, Front Cover and Back Cover; every other type shows Disc
    // and Case.
    const bool standardCd = labelType_ == StandardCd;
    rows_[DiscRow].shown = true;
    rows_[FrontRow].shown = rows_[BackRow].shown = standardCd;
    rows_[CaseRow].shown = !standardCd;
    for (int r = 0; r < RowCount; ++r) {
        const Row row = static_cast<Row>(r);
        // The row's name is on its tick: its own label stays hidden.
        for (QWidget* w :
             std::initializer_list<QWidget*>{rows_[row].tick, rows_[row].list, rows_[row].options})
            w->setVisible(rows_[row].shown);
        // A row's list and "Options" button are enabled only while its tick is set.
        UpdateRow(row);
    }

    // The lists from the pages' templates, visiting each page; the page shown stays.
    const int shown = CurrentPageIndex(editor_);
    auto idAt = [this](PagePosition position) {
        MakePageCurrent(editor_, position);
        return editor_.Page() ? editor_.Page()->templateId : -1;
    };
    // Every type but standard CD maps to its case surface: slimline CD to the insert, standard DVD
    // to the DVD wrap, anything else to the slimline DVD wrap.
    const int caseSide = labelType_ == SlimlineCd    ? SlimlineCdInsert
                         : labelType_ == StandardDvd ? DvdCaseWrap
                                                     : SlimlineDvdCaseWrap;
    if (standardCd) {
        FillList(FrontRow, FrontCover, idAt(PagePosition::Front));
        FillList(BackRow, BackCover, idAt(PagePosition::CaseOrBack));
    } else {
        FillList(CaseRow, caseSide, idAt(PagePosition::CaseOrBack));
    }
    FillList(DiscRow, Disc, idAt(PagePosition::Disc));
    MakePageCurrent(editor_, shown);
    for (RowWidgets& r : rows_)
        r.openedId = r.shown ? SelectedId(static_cast<Row>(&r - rows_.data())) : -1;
}

PrintItemsDialog::~PrintItemsDialog() = default;

void PrintItemsDialog::BuildRow(Row row, const QString& text, int top) {
    RowWidgets& r = rows_[row];
    r.tick = new CSkinButton(this);
    r.tick->setText(QLatin1Char(' ') + text);
    r.tick->SetMode(CSkinButton::Mode::Check);
    r.tick->SetTextAlign(CSkinButton::TextAlign::Left);
    r.tick->SetDrawBorder(false);
    r.tick->SetTransparent();
    (void)r.tick->SetBitmaps(resources::kCheckOn, kMagenta, resources::kCheckOff, kMagenta);
    r.tick->setGeometry(14, top, 130, 22);
    r.label = new CTransparentStatic(text, this);
    r.label->hide(); // the row's name is on its tick; kept for its place in the layout
    r.list = new QComboBox(this);
    r.list->setGeometry(150, top, 190, 24);
    r.options = new QPushButton(QStringLiteral("Options"), this);
    r.options->setGeometry(346, top, 56, 24);
    // A tick's click only enables or disables its row; the job's selections change only in
    // ApplyChoices.
    connect(r.tick, &QAbstractButton::clicked, this, [this, row] { UpdateRow(row); });
    connect(r.options, &QPushButton::clicked, this, [this, row] { OnOptions(row); });
}

void PrintItemsDialog::UpdateRow(Row row) {
    const bool ticked = rows_[row].tick->GetCheck();
    rows_[row].list->setEnabled(ticked);
    rows_[row].options->setEnabled(ticked);
}

void PrintItemsDialog::FillList(Row row, int side, int selectedId) {
    QComboBox* list = rows_[row].list;
    list->clear();
    std::vector<LabelTemplate> templates = catalogue_.TemplatesForSide(side);
    // A sorted list: catalogue order does not show.
    std::stable_sort(templates.begin(), templates.end(),
                     [](const LabelTemplate& a, const LabelTemplate& b) {
                         return QString::localeAwareCompare(a.friendlyName, b.friendlyName) < 0;
                     });
    for (const LabelTemplate& t : templates)
        list->addItem(t.friendlyName, t.id);
    // The list follows the page's current template id.
    SelectId(row, selectedId);
}

int PrintItemsDialog::SelectedId(Row row) const {
    const QComboBox* list = rows_[row].list;
    // The entry's data is the template id that FillList stored with it.
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

void PrintItemsDialog::SelectId(Row row, int id) {
    // findData gives -1 for an id not in the list, which clears the selection.
    rows_[row].list->setCurrentIndex(rows_[row].list->findData(id));
}

void PrintItemsDialog::SetOptionsRunner(std::function<void(int, const LabelTemplate&)> run) {
    runOptions_ = std::move(run);
}

void PrintItemsDialog::ApplyChoices(bool close) {
    bool changed = false;
    // Turns true at the first shown row whose selection differs from its openedId; hidden rows
    // never count.
    for (int r = 0; r < RowCount; ++r)
        changed =
            changed || (rows_[r].shown && SelectedId(static_cast<Row>(r)) != rows_[r].openedId);
    if (changed && editor_.Document()) editor_.Document()->SetModifiedFlag(true);

    const int shown = CurrentPageIndex(editor_);
    // give makes each page current in turn, writes the row's id into it and lays it out again; a
    // position with no page is skipped, and the shown page is made current again afterwards.
    auto give = [this](PagePosition position, int id) {
        MakePageCurrent(editor_, position);
        if (!editor_.Page()) return;
        editor_.Page()->templateId = id;
        editor_.ApplyPageTemplate();
    };
    if (labelType_ == StandardCd) {
        give(PagePosition::CaseOrBack, SelectedId(BackRow));
        give(PagePosition::Front, SelectedId(FrontRow));
    } else {
        give(PagePosition::CaseOrBack, SelectedId(CaseRow));
    }
    give(PagePosition::Disc, SelectedId(DiscRow));
    MakePageCurrent(editor_, shown);

    PrintSelections s{false, false, false, false};
    // A hidden row is never printed, whatever its tick says.
    auto ticked = [this](Row row) { return rows_[row].shown && rows_[row].tick->GetCheck(); };
    s.printDisc = ticked(DiscRow);
    s.printFrontCover = ticked(FrontRow);
    s.printBackCover = ticked(BackRow);
    s.printCase = ticked(CaseRow);
    job_.SetSelections(s);
    if (!close) return;
    // With anything ticked the dialog accepts; with nothing ticked a message asks, and OK ends it
    // with 0 (QDialog::Rejected) while Cancel leaves it open for changes.
    if (s.Any()) {
        done(QDialog::Accepted);
        return;
    }
    if (ui::Current().MessageBox(
            QStringLiteral("Nothing to print"),
            QStringLiteral("You have not selected any labels to print. Click 'OK' to cancel "
                           "printing, or click 'Cancel' to go back and change your selections."),
            ui::Icon::Information, ui::Buttons::OkCancel) == ui::Answer::Ok)
        done(0);
}

void PrintItemsDialog::reject() {
    // close is false, so no message appears before the dialog ends as rejected.
    ApplyChoices(false);
    done(QDialog::Rejected);
}

void PrintItemsDialog::OnOptions(Row row) {
    // The choices go into the project first, so the position dialog sees the pages with the
    // selected templates.
    ApplyChoices(false);
    const LabelTemplate t = catalogue_.FindById(SelectedId(row));
    // The Disc, Front Cover and Back Cover rows have fixed surfaces; the Case row takes the
    // template's type1.
    const int side = row == DiscRow    ? Disc
                     : row == FrontRow ? FrontCover
                     : row == BackRow  ? BackCover
                                       : t.type1;
    // A runner set through SetOptionsRunner replaces the dialog; without one, LabelPositionDialog
    // runs through ui::Current().RunDialog under the template's friendly name.
    if (runOptions_) {
        runOptions_(side, t);
    } else {
        ui::Current().RunDialog({QStringLiteral("Options"), t.friendlyName, [&] {
                                     LabelPositionDialog dialog(editor_, side, t, this);
                                     return dialog.exec();
                                 }});
    }
    // Repaints the dialog once the options have been run.
    update();
}
