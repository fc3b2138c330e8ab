#pragma once
// The program's questions and dialogs as Qt shows them: message boxes, the open and save
// file dialogs, the colour and font dialogs. The application installs one with
// ui::ScopedUi; tests install their scripted answerer instead.
#include "platform/Ui.h"

class QWidget;

class QtUi : public ui::Ui {
public:
    // Dialogs open over parent (or over the active window when it is null).
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}

    ui::Answer MessageBox(const QString& caption, const QString& text, ui::Icon icon,
                          ui::Buttons buttons) override;
    std::optional<QString> GetOpenFileName(const ui::FileDialog& dialog) override;
    std::optional<QString> GetSaveFileName(const ui::FileDialog& dialog) override;
    std::optional<COLORREF> ChooseColor(COLORREF initial) override;
    std::optional<ui::FontChoice> ChooseFont(const LogFont& font, COLORREF color,
                                             const QString& sampleText) override;
    std::optional<QString> ChooseFolder(const QString& caption) override;
    std::optional<ui::PrinterChoice> ChoosePrinter(const ui::PrinterChoice& initial) override;
    int RunDialog(const ui::ModalDialog& dialog) override;

private:
    QWidget* Parent() const;
    QWidget* parent_;
};
