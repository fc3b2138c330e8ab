#pragma once
// "Create a new label": which of the four kinds of project a new label is. The choice goes
// to the current label type of the context (the main frame) when the user continues;
// "Continue" is the only way out.
#include "controls/DialogBanner.h"

#include <QDialog>

#include <array>

class CSkinButton;
class LabelContext;

class NewLabelDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewLabelDialog(LabelContext& context, QWidget* parent = nullptr);
    ~NewLabelDialog() override;

    // The option of a label type (0 standard CD ... 3 slimline DVD).
    CSkinButton* Option(int labelType) const { return options_.at(labelType); }
    CSkinButton* ContinueButton() const { return continue_; }

    // Enter and Escape do nothing: the dialog ends only by "Continue".
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnContinue();

    LabelContext& context_;
    DialogBanner banner_;
    std::array<CSkinButton*, 4> options_{};
    CSkinButton* continue_ = nullptr;
};
