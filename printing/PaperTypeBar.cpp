#include "printing/PaperTypeBar.h"

#include "controls/CSkinButton.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "resources/ResourceIds.h"
#include "view/PageEditor.h"

namespace {

using namespace resources;

struct PageButtonLook {
    const char* text;
    int icon;
    int iconHighlighted;
};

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
}

PaperTypeBar::~PaperTypeBar() = default;

QSize PaperTypeBar::sizeHint() const {
    return {3 * kButtonPitch, kButtonBottom + kButtonTop};
}

void PaperTypeBar::RebuildPageButtons(CVellumarkDoc* document, PageEditor* editor, int labelType) {
    // A button may be the one whose click is being handled: it goes once that is done.
    for (CSkinButton* button : pageButtons_) {
        button->hide();
        button->deleteLater();
    }
    pageButtons_.clear();
    editor_ = editor;
    if (!document || !editor || !editor->Page()) return;
    const int current = editor->CurrentPageNumber();
    for (int i = 0; i < static_cast<int>(document->Pages().size()); ++i) {
        const PageButtonLook look = LookOf(i, labelType);
        auto* button = new CSkinButton(this);
        button->setObjectName(QStringLiteral("page%1").arg(i));
        button->setText(QString::fromLatin1(look.text));
        (void)button->SetIcons(look.iconHighlighted, look.icon);
        button->SetMode(CSkinButton::Mode::Check);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(i * kButtonPitch, kButtonTop, kButtonWidth, kButtonBottom - kButtonTop);
        button->SetCheck(i + 1 == current || (i == 0 && current == 0));
        connect(button, &QAbstractButton::clicked, this,
                [this, i] { OnCommand(cmd::PageButtonFirst + i); });
        button->show();
        pageButtons_.push_back(button);
    }
}

bool PaperTypeBar::OnCommand(int id) {
    const int index = id - cmd::PageButtonFirst;
    if (index < 0 || index >= static_cast<int>(pageButtons_.size()) || !editor_) return false;
    pageButtons_[index]->SetCheck(true);
    editor_->SetCurrentPageNumber(index + 1);
    // Switching lays the new page's track listing out and announces the switch: the frame
    // then rebuilds these buttons with the new page pressed.
    editor_->SwitchToPage(index);
    emit pageChosen(index);
    return true;
}
