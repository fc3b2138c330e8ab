/*
 * Shows two radio buttons that pick the upper or the lower label for the item's page. Each label
 * has its own preview view, and both views sit in the same spot, so only the checked label's
 * picture shows. The page's stored choice is read, and on OK written back, by making the item's
 * page current in the editor and then restoring the page that was current before. LabelChoiceFor,
 * recomputed on every click, can force one label and disable both buttons, overriding the page's
 * stored choice.
 */
#include "printing/LabelPositionDialog.h"

#include "controls/CSkinButton.h"
#include "controls/CTransparentStatic.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "printing/core/PrintJob.h"
#include "resources/ResourceIds.h"
#include "view/PageEditor.h"

#include <QPushButton>

namespace {

const QColor kMagenta(255, 0, 255);

CSkinButton* Radio(const QString& text, QWidget* parent) {
    auto* b = new CSkinButton(parent);
    b->setText(text);
    b->SetMode(CSkinButton::Mode::Radio);
    b->SetTextAlign(CSkinButton::TextAlign::Left);
    b->SetDrawBorder(false);
    b->SetTransparent();
    (void)b->SetBitmaps(resources::kRadioOn, kMagenta, resources::kRadioOff, kMagenta);
    return b;
}

} // namespace

LabelPositionDialog::LabelPositionDialog(PageEditor& editor, int itemSide,
                                         const LabelTemplate& itemTemplate, QWidget* parent)
    : QDialog(parent), editor_(editor), itemSide_(itemSide), itemTemplate_(itemTemplate) {
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(360, 170);
    (void)banner_.Install(this, resources::kBannerNewLabel);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    bold.setPointSizeF(8.5);
    auto* heading = new CTransparentStatic(
        QStringLiteral("Please choose your label printing preferences:"), this);
    heading->setFont(bold);
    heading->setGeometry(14, 10, 332, 18);
    auto* position = new CTransparentStatic(QStringLiteral("Label Position:"), this);
    position->setFont(bold);
    position->setGeometry(14, 40, 200, 18);

    upper_ = Radio(QStringLiteral("Print on the upper label"), this);
    upper_->setGeometry(24, 66, 190, 22);
    lower_ = Radio(QStringLiteral("Print on the lower label."), this);
    lower_->setGeometry(24, 92, 190, 22);
    // Each stands alone: a click sets the other to its opposite.
    lower_->SetRadioGroup(1);
    upperView_ = new QWidget(this);
    lowerView_ = new QWidget(this);
    // Both views share one rectangle; UpdateLabelChoice shows exactly one of them.
    for (QWidget* view : {upperView_, lowerView_})
        view->setGeometry(240, 50, 105, 65);
    (void)upperPicture_.Attach(upperView_);
    (void)lowerPicture_.Attach(lowerView_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(264, 136, 84, 24);
    connect(ok, &QPushButton::clicked, this, &LabelPositionDialog::accept);
    // Clicking one button sets the other to its opposite; UpdateLabelChoice may then still
    // override both when a label is forced.
    connect(upper_, &QAbstractButton::clicked, this, [this] {
        lower_->SetCheck(!upper_->GetCheck());
        UpdateLabelChoice();
    });
    connect(lower_, &QAbstractButton::clicked, this, [this] {
        upper_->SetCheck(!lower_->GetCheck());
        UpdateLabelChoice();
    });

    // The page's own choice, read from its page laid out on the stock.
    bool useUpper = true;
    // The current page is remembered, so the editor ends up showing what it showed before the
    // item's page was read.
    const int shown = CurrentPageIndex(editor_);
    if (editor_.Page()) {
        MakePageCurrent(editor_, PageIndex());
        useUpper = editor_.Page()->useUpperLabel != 0;
        MakePageCurrent(editor_, shown);
    }
    upper_->SetCheck(useUpper);
    lower_->SetCheck(!useUpper);
    // Runs after the stored choice is applied, so a forced label wins over it.
    UpdateLabelChoice();
}

LabelPositionDialog::~LabelPositionDialog() = default;

// PagePosition values count from 1, while page indices count from 0. FrontCover and Disc map to
// their own pages, and any other side maps to the case or back page.
int LabelPositionDialog::PageIndex() const {
    switch (itemSide_) {
    case FrontCover: return static_cast<int>(PagePosition::Front) - 1;
    case Disc: return static_cast<int>(PagePosition::Disc) - 1;
    default: return static_cast<int>(PagePosition::CaseOrBack) - 1;
    }
}

void LabelPositionDialog::UpdateLabelChoice() {
    // Computed from the side and the template alone, so recomputing it on each click gives the
    // same choice; only the checks differ.
    choice_ = LabelChoiceFor(itemSide_, itemTemplate_);
    if (choice_.forced != ForcedLabel::None) {
        upper_->SetCheck(choice_.forced == ForcedLabel::Upper);
        lower_->SetCheck(choice_.forced == ForcedLabel::Lower);
    }
    upper_->setEnabled(choice_.buttonsEnabled);
    lower_->setEnabled(choice_.buttonsEnabled);
    (void)upperPicture_.Load(choice_.upperPicture);
    (void)lowerPicture_.Load(choice_.lowerPicture);
    const bool showUpper = upper_->GetCheck();
    upperView_->setVisible(showUpper);
    lowerView_->setVisible(!showUpper);
    upperView_->update();
    lowerView_->update();
}

int LabelPositionDialog::ShownPicture() const {
    return upper_->GetCheck() ? choice_.upperPicture : choice_.lowerPicture;
}

void LabelPositionDialog::accept() {
    const int shown = CurrentPageIndex(editor_);
    if (editor_.Page()) {
        MakePageCurrent(editor_, PageIndex());
        // Stored as 1 or 0; the page's value is read as upper when nonzero.
        const std::int32_t upper = upper_->GetCheck() ? 1 : 0;
        // The choice is saved with the page: another one is a change of the project.
        if (editor_.Page()->useUpperLabel != upper && editor_.Document())
            editor_.Document()->SetModifiedFlag(true);
        editor_.Page()->useUpperLabel = upper;
        // Applied while the item's page is still current, before the previous page is restored.
        editor_.ApplyPageTemplate();
        MakePageCurrent(editor_, shown);
    }
    // Closes even without a page, in which case nothing is written.
    QDialog::accept();
}
