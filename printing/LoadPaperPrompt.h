#pragma once
// The load-paper prompt before a sheet is printed: a text that names the stock and the
// printer over the banner, "Print" (the result 1, also the Enter key) and "Skip" (0). Escape
// does nothing: the prompt is left only by printing or skipping.
#include "controls/DialogBanner.h"

#include <QDialog>

class CSkinButton;

class LoadPaperPrompt : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPrint = 1;
    static constexpr int kSkip = 0;

    explicit LoadPaperPrompt(const QString& text, QWidget* parent = nullptr);

    QString Text() const;
    CSkinButton* PrintButton() const { return print_; }
    CSkinButton* SkipButton() const { return skip_; }

    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DialogBanner banner_;
    CSkinButton* panel_ = nullptr;
    CSkinButton* print_ = nullptr;
    CSkinButton* skip_ = nullptr;
};
