#pragma once
// "Options": whether a page prints on the upper or the lower label of its sheet, with a
// picture of the sheet showing the label meant. Sheets whose labels are of different kinds
// decide it themselves; one-label sheets offer no choice. "OK" gives the page the choice
// and lays it out again; Escape leaves it as it was.
#include "controls/DialogBanner.h"
#include "printing/catalogue/LabelTemplate.h"
#include "printing/core/LabelChoice.h"

#include <QDialog>

class CSkinButton;
class PageEditor;

class LabelPositionDialog : public QDialog {
    Q_OBJECT

public:
    // itemSide: the surface of the page the dialog is about; itemTemplate: the stock chosen
    // for it in the Print dialog.
    LabelPositionDialog(PageEditor& editor, int itemSide, const LabelTemplate& itemTemplate,
                        QWidget* parent = nullptr);
    ~LabelPositionDialog() override;

    CSkinButton* UpperButton() const { return upper_; }
    CSkinButton* LowerButton() const { return lower_; }
    // The sheet picture shown now, and whether the upper one is the one shown.
    int ShownPicture() const;
    const LabelChoice& Choice() const { return choice_; }

    void accept() override;

private:
    // The page of itemSide among the page buttons.
    int PageIndex() const;
    void UpdateLabelChoice();

    PageEditor& editor_;
    int itemSide_;
    LabelTemplate itemTemplate_;
    LabelChoice choice_;
    DialogBanner banner_;
    DialogBanner upperPicture_;
    DialogBanner lowerPicture_;
    QWidget* upperView_ = nullptr;
    QWidget* lowerView_ = nullptr;
    CSkinButton* upper_ = nullptr;
    CSkinButton* lower_ = nullptr;
};
