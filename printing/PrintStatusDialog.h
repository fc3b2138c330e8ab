#pragma once
// "Printing": the window shown while a sheet is printed, with the document's name, the
// printer ("on PRINTER", or "to FILE"), the page, and Cancel, which asks the run to abort
// the sheet.
#include <QDialog>

class QLabel;
class QPushButton;

class PrintStatusDialog : public QDialog {
    Q_OBJECT

public:
    PrintStatusDialog(const QString& documentName, const QString& destination,
                      QWidget* parent = nullptr);

    void SetPage(int page);
    bool CancelPressed() const { return cancelled_; }
    QPushButton* CancelButton() const { return cancel_; }
    QString PageText() const;

    // Closing the window is pressing Cancel.
    void reject() override;

private:
    QLabel* page_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
};
