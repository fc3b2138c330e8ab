#pragma once
// "About Vellumark Label Maker": the product's name and version on the banner, and a link
// to the user guide that comes with the program.
#include "controls/DialogBanner.h"

#include <QDialog>

class CSkinButton;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's size in dialog units.
    static constexpr int kWidthUnits = 212;
    static constexpr int kHeightUnits = 100;

    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    static QString Title();

    CSkinButton* TextPanel() const { return textPanel_; }
    CSkinButton* Link() const { return link_; }

private:
    DialogBanner banner_;
    CSkinButton* textPanel_ = nullptr;
    CSkinButton* link_ = nullptr;
};
