/*
 * Serves the program's ui::Ui questions with Qt's standard dialogs, and with CXFontDialog for
 * fonts. Each method opens a modal dialog over Parent() and maps the answer into the program's own
 * types. A cancelled dialog or an empty answer becomes std::nullopt, so callers tell a cancel from
 * a choice by the optional alone. The two helpers in the anonymous namespace translate the
 * program's icon and button enums into QMessageBox ones.
 */
#include "view/QtUi.h"

#include "controls/CXFontDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QMessageBox::Icon QtIcon(ui::Icon icon) {
    switch (icon) {
    case ui::Icon::Information: return QMessageBox::Information;
    case ui::Icon::Question: return QMessageBox::Question;
    case ui::Icon::Warning: return QMessageBox::Warning;
    case ui::Icon::Stop: return QMessageBox::Critical;
    // Any icon not listed shows no icon.
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons QtButtons(ui::Buttons buttons) {
    switch (buttons) {
    case ui::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case ui::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case ui::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Any other button set, plain Ok among them, shows Ok alone.
    default: return QMessageBox::Ok;
    }
}

} // namespace

QWidget* QtUi::Parent() const {
    // Without a parent given, the window active at the moment of the call is used.
    // QApplication::activeWindow can be null, and then the dialog has no parent.
    return parent_ ? parent_ : QApplication::activeWindow();
}

ui::Answer QtUi::MessageBox(const QString& caption, const QString& text, ui::Icon icon,
                            ui::Buttons buttons) {
    QMessageBox box(QtIcon(icon), caption, text, QtButtons(buttons), Parent());
    switch (box.exec()) {
    case QMessageBox::Ok: return ui::Answer::Ok;
    case QMessageBox::Yes: return ui::Answer::Yes;
    case QMessageBox::No: return ui::Answer::No;
    case QMessageBox::Cancel: return ui::Answer::Cancel;
    default: return ui::DecliningAnswer(buttons); // closed by the window's frame
    }
}

std::optional<QString> QtUi::GetOpenFileName(const ui::FileDialog& dialog) {
    const QString path =
        QFileDialog::getOpenFileName(Parent(), dialog.caption, dialog.proposedName, dialog.filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtUi::GetSaveFileName(const ui::FileDialog& dialog) {
    // Callers ask about replacing a file themselves, in their own words.
    QString path =
        QFileDialog::getSaveFileName(Parent(), dialog.caption, dialog.proposedName, dialog.filter,
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    // A name typed without a suffix gets the default one, so "cover" with extension "txt" becomes
    // "cover.txt". A name with any suffix, even a different one, is kept as typed.
    if (!dialog.defaultExtension.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + dialog.defaultExtension;
    return path;
}

std::optional<COLORREF> QtUi::ChooseColor(COLORREF initial) {
    const QColor chosen = QColorDialog::getColor(
        QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), Parent());
    if (!chosen.isValid()) return std::nullopt;
    return RGB(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<ui::FontChoice> QtUi::ChooseFont(const LogFont& font, COLORREF color,
                                               const QString& sampleText) {
    CXFontDialog dialog(font, color, sampleText, Parent());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The font dialog has no colour: the text keeps its colour.
    return ui::FontChoice{dialog.ChosenFont(), color};
}

std::optional<QString> QtUi::ChooseFolder(const QString& caption) {
    const QString dir = QFileDialog::getExistingDirectory(Parent(), caption);
    if (dir.isEmpty()) return std::nullopt;
    return dir;
}

std::optional<ui::PrinterChoice> QtUi::ChoosePrinter(const ui::PrinterChoice& initial) {
    QPrinter printer;
    // An empty name keeps Qt's default printer.
    if (!initial.printerName.isEmpty()) printer.setPrinterName(initial.printerName);
    if (initial.printToFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(initial.outputFile);
    }
    // A copy count below 1 is raised to 1.
    printer.setCopyCount(std::max(1, initial.copies));
    QPrintDialog dialog(&printer, Parent());
    // One page per sheet: there is no range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Printing to a file is read back from the output format: only PDF counts as a file, and only
    // then is the file name reported.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    return ui::PrinterChoice{printer.printerName(), toFile,
                             toFile ? printer.outputFileName() : QString(), printer.copyCount()};
}

int QtUi::RunDialog(const ui::ModalDialog& dialog) {
    // A dialog without a run function answers 0.
    return dialog.run ? dialog.run() : 0;
}
