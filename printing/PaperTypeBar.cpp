/*
 * Runs the bar above the label view. RebuildPageButtons makes one checkable skinned button per
 * document page, labelled by LookOf from the page index and the label type, then calls
 * FillPaperTypes to refill the paper list for the current page's surface. A page button's click
 * goes through OnCommand, which moves the PageEditor to that page and emits pageChosen. Choosing a
 * paper entry writes its template id into the current page and lays the page out again; "Edit"
 * runs the dimensions dialog on the shared catalogue. editor_ is a QPointer, so a deleted editor
 * reads as null.
 */
#include "printing/PaperTypeBar.h"

#include "controls/CSkinButton.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "platform/DialogUnits.h"
#include "platform/Ui.h"
#include "printing/LabelDimensionsDialog.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "resources/ResourceIds.h"
#include "view/PageEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using namespace resources;

struct PageButtonLook {
    const char* text;
    int icon;
    int iconHighlighted;
};

// Index 0 is the disc page; index 1 depends on the project (back cover for standard CD, slimline
// case for slimline CD, DVD case otherwise); every later index is the front cover.
PageButtonLook LookOf(int index, int labelType) {
    switch (index) {
    case 0: return {"View Disc", kIconPageDisc, kIconPageDiscHighlighted};
    case 1:
        switch (labelType) {
        case StandardCd:
            return {"View Back Cover", kIconPageBackCover, kIconPageBackCoverHighlighted};
        case SlimlineCd:
            return {"View Slimline Case", kIconPageSlimlineCase, kIconPageSlimlineCaseHighlighted};
        default: return {"View DVD Case", kIconPageDvdCase, kIconPageDvdCaseHighlighted};
        }
    default: return {"View Front Cover", kIconPageFrontCover, kIconPageFrontCoverHighlighted};
    }
}

} // namespace

PaperTypeBar::PaperTypeBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaperTypeBar"));
    // The places of the bar's dialog template, in dialog units of the bar's font.
    const DialogUnits du(font());
    paperLabel_ = new QLabel(QStringLiteral("Paper Type:"), this);
    paperLabel_->setGeometry(du.Rect(246, 4, 40, 8).adjusted(0, 0, 40, 4));
    paperList_ = new QComboBox(this);
    paperList_->setObjectName(QStringLiteral("paperType"));
    paperList_->setGeometry(du.Rect(246, 17, 175, 12).adjusted(0, 0, 0, 6));
    edit_ = new QPushButton(QStringLiteral("Edit"), this);
    edit_->setObjectName(QStringLiteral("edit"));
    edit_->setGeometry(du.Rect(423, 17, 23, 12).adjusted(0, 0, 0, 6));
    connect(paperList_, &QComboBox::activated, this, &PaperTypeBar::ChoosePaper);
    connect(edit_, &QPushButton::clicked, this, &PaperTypeBar::OnEdit);
}

PaperTypeBar::~PaperTypeBar() = default;

QSize PaperTypeBar::sizeHint() const {
    const DialogUnits du(font());
    // Width is the larger of 452 dialog units and the Edit button's right edge plus 8 pixels;
    // height is the larger of 63 pixels (button bottom 59 plus top margin 4) and 35 dialog units.
    return {std::max(du.X(452), edit_->geometry().right() + 8),
            std::max(kButtonBottom + kButtonTop, du.Y(35))};
}

void PaperTypeBar::FillPaperTypes(int side) {
    if (!editor_ || !editor_->Page()) return;
    // While this is set, ChoosePaper returns at once, so the refill is never taken as a choice of
    // paper.
    filling_ = true;
    paperList_->clear();
    if (catalogue_) {
        // A copy: the bar never changes the frame's list.
        std::vector<LabelTemplate> templates =
            LabelTemplateCatalogue(*catalogue_).TemplatesForSide(side);
        // Sorted by friendly name in the locale's collation; stable, so equal names keep catalogue
        // order.
        std::stable_sort(templates.begin(), templates.end(),
                         [](const LabelTemplate& a, const LabelTemplate& b) {
                             return QString::localeAwareCompare(a.friendlyName, b.friendlyName) < 0;
                         });
        for (const LabelTemplate& t : templates)
            paperList_->addItem(t.friendlyName, t.id);
    }
    // findData gives -1 when the page's template id is not among this surface's stock, which
    // leaves the list with no selection; SelectedPaperId then returns -1.
    paperList_->setCurrentIndex(paperList_->findData(editor_->Page()->templateId));
    filling_ = false;
}

QString PaperTypeBar::SelectedPaperName() const {
    return paperList_->currentIndex() < 0 ? QString() : paperList_->currentText();
}

int PaperTypeBar::SelectedPaperId() const {
    return paperList_->currentIndex() < 0 ? -1 : paperList_->currentData().toInt();
}

void PaperTypeBar::ChoosePaper(int index) {
    if (filling_ || !editor_ || !editor_->Page() || index < 0 || index >= paperList_->count())
        return;
    paperList_->setCurrentIndex(index);
    // The entry's data is the template id; the page takes it before ApplyPageTemplate lays the
    // page out again, and the document is then marked modified.
    editor_->Page()->templateId = paperList_->itemData(index).toInt();
    editor_->ApplyPageTemplate();
    if (CVellumarkDoc* doc = editor_->Document()) doc->SetModifiedFlag(true);
}

void PaperTypeBar::OnEdit() {
    if (!catalogue_) return;
    // Stays empty without a current page, and the dialog then gets no template id.
    std::optional<int> templateId;
    if (editor_ && editor_->Page()) templateId = editor_->Page()->templateId;
    const QString name = SelectedPaperName();
    // The dialog is built and executed inside the callback given to ui::Current().RunDialog,
    // together with a title and the selected name; the result is not read, so the page is laid out
    // again whatever the answer.
    ui::Current().RunDialog({QStringLiteral("Template / Label Dimensions"), name, [&] {
                                 LabelDimensionsDialog dialog(*catalogue_, templateId, name,
                                                              window());
                                 return dialog.exec();
                             }});
    if (editor_ && editor_->Page()) editor_->ApplyPageTemplate();
}

void PaperTypeBar::RebuildPageButtons(CVellumarkDoc* document, PageEditor* editor, int labelType) {
    // A button may be the one whose click is being handled: it goes once that is done.
    for (CSkinButton* button : pageButtons_) {
        // Hidden now so it vanishes at once, while deleteLater defers the deletion until control
        // is back in the event loop.
        button->hide();
        button->deleteLater();
    }
    pageButtons_.clear();
    editor_ = editor;
    // editor_ has already taken the new editor; without a document, editor or page the bar keeps
    // no buttons and an empty paper list.
    if (!document || !editor || !editor->Page()) {
        paperList_->clear();
        return;
    }
    // Page numbers start at 1, with 0 treated like 1: button i is pressed when current is i + 1,
    // so page number 2 presses the second button and 0 presses the first.
    const int current = editor->CurrentPageNumber();
    for (int i = 0; i < static_cast<int>(document->Pages().size()); ++i) {
        const PageButtonLook look = LookOf(i, labelType);
        auto* button = new CSkinButton(this);
        button->setObjectName(QStringLiteral("page%1").arg(i));
        button->setText(QString::fromLatin1(look.text));
        (void)button->SetIcons(look.iconHighlighted, look.icon);
        button->SetMode(CSkinButton::Mode::Check);
        button->setFocusPolicy(Qt::NoFocus);
        // Buttons sit 119 pixels apart: button 2 spans x 238 to 353 and y 4 to 59.
        button->setGeometry(i * kButtonPitch, kButtonTop, kButtonWidth, kButtonBottom - kButtonTop);
        button->SetCheck(i + 1 == current || (i == 0 && current == 0));
        // Each click becomes the command id PageButtonFirst + i, so clicks and command ids both go
        // through OnCommand.
        connect(button, &QAbstractButton::clicked, this,
                [this, i] { OnCommand(cmd::PageButtonFirst + i); });
        button->show();
        pageButtons_.push_back(button);
    }
    FillPaperTypes(editor->Page()->coverSide);
}

bool PaperTypeBar::OnCommand(int id) {
    // Maps the command back to a button index; an id outside the current buttons, or a missing
    // editor, gives false.
    const int index = id - cmd::PageButtonFirst;
    if (index < 0 || index >= static_cast<int>(pageButtons_.size()) || !editor_) return false;
    // The clicked button is pressed and the page number stored one-based (index 2 becomes page 3)
    // before the switch.
    pageButtons_[index]->SetCheck(true);
    editor_->SetCurrentPageNumber(index + 1);
    // Switching lays the new page's track listing out and announces the switch: the frame
    // then rebuilds these buttons with the new page pressed.
    editor_->SwitchToPage(index);
    emit pageChosen(index);
    return true;
}
