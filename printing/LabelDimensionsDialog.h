#pragma once
// "Template / Label Dimensions": the sizes and positions of the labels of the current page's
// stock, as the user corrects them. The upper half is label 1, the lower half label 2; disc
// labels show a diameter and a hole size, other labels a width and a height. "OK" writes the
// values into the per-user catalogue at once (a failed write is reported and the dialog
// stays); "Reset" puts the factory values back after asking.
#include "controls/DialogBanner.h"
#include "printing/core/DimensionFields.h"

#include <QDialog>

#include <array>

class CTransparentStatic;
class LabelTemplateCatalogue;
class QLineEdit;
class QPushButton;

class LabelDimensionsDialog : public QDialog {
    Q_OBJECT

public:
    // templateId: the current page's stock, or nothing without a page. paperName: the paper
    // type the bar shows. The catalogue is written and reloaded by OK and Reset.
    LabelDimensionsDialog(LabelTemplateCatalogue& catalogue, std::optional<int> templateId,
                          const QString& paperName, QWidget* parent = nullptr);
    ~LabelDimensionsDialog() override;

    QLineEdit* Field(DimField field) const;
    QString NameText() const;
    QPushButton* ResetButton() const { return reset_; }
    int UpperPreview() const { return form_.upperPreview; }
    int LowerPreview() const { return form_.lowerPreview; }

    void accept() override;

private:
    void FillDimensions();
    void OnReset();

    LabelTemplateCatalogue& catalogue_;
    std::optional<int> templateId_;
    DimensionForm form_;
    DialogBanner banner_;
    DialogBanner upperPicture_;
    DialogBanner lowerPicture_;
    QWidget* upperView_ = nullptr;
    QWidget* lowerView_ = nullptr;
    CTransparentStatic* name_ = nullptr;
    std::array<QLineEdit*, kDimFields.size()> edits_{};
    std::array<CTransparentStatic*, kDimFields.size()> captions_{};
    QPushButton* reset_ = nullptr;
};
