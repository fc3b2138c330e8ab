#pragma once
// "Print": which pages to print and on which label stock. Each row (Disc, Front Cover and
// Back Cover for a standard CD project, Disc and Case for the others) has a tick, the paper
// types for its page and an "Options" button for the upper or lower label. The choices go
// into the project at once: the pages' templates whenever the dialog closes or Options
// opens, the print job's selections too.
#include "controls/DialogBanner.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "printing/core/PrintJob.h"

#include <QDialog>

#include <array>
#include <functional>

class CSkinButton;
class QComboBox;
class QPushButton;
class CTransparentStatic;

class PrintItemsDialog : public QDialog {
    Q_OBJECT

public:
    enum Row { DiscRow, FrontRow, BackRow, CaseRow, RowCount };

    // The pages are those editor shows; catalogue is copied; job keeps the selections.
    PrintItemsDialog(PageEditor& editor, const LabelTemplateCatalogue& catalogue, PrintJob& job,
                     int labelType, QWidget* parent = nullptr);
    ~PrintItemsDialog() override;

    CSkinButton* Tick(Row row) const { return rows_[row].tick; }
    QComboBox* PaperList(Row row) const { return rows_[row].list; }
    QPushButton* OptionsButton(Row row) const { return rows_[row].options; }
    QPushButton* PrintButton() const { return print_; }
    bool RowShown(Row row) const { return rows_[row].shown; }

    // The template id a row's list has selected; -1 without a selection.
    int SelectedId(Row row) const;
    // Selects the entry of a row's list with this id (none when no entry has it).
    void SelectId(Row row, int id);

    // How "Options" runs the label position dialog; tests answer it without a window.
    void SetOptionsRunner(std::function<void(int side, const LabelTemplate& t)> run);

    // "Cancel": the choices go into the project, nothing is printed.
    void reject() override;

private:
    struct RowWidgets {
        CSkinButton* tick = nullptr;
        CTransparentStatic* label = nullptr;
        QComboBox* list = nullptr;
        QPushButton* options = nullptr;
        bool shown = false;
        int openedId = -1;
    };

    void BuildRow(Row row, const QString& text, int top);
    void FillList(Row row, int side, int selectedId);
    void UpdateRow(Row row);
    // Writes the choices into the project; with close, ends the dialog when anything is
    // ticked, or asks what to do when nothing is.
    void ApplyChoices(bool close);
    void OnOptions(Row row);

    PageEditor& editor_;
    LabelTemplateCatalogue catalogue_;
    PrintJob& job_;
    int labelType_;
    DialogBanner banner_;
    std::array<RowWidgets, RowCount> rows_;
    QPushButton* print_ = nullptr;
    std::function<void(int side, const LabelTemplate& t)> runOptions_;
};
