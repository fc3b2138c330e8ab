/*
 * Shows a non-modal status window with the document name, the destination and the current page,
 * each as a centred label above a centred Cancel button. A Cancel click goes to reject, which only
 * records the request for CancelPressed and disables the button, without closing the window.
 */
#include "printing/PrintStatusDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrintStatusDialog::PrintStatusDialog(const QString& documentName, const QString& destination,
                                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Printing"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(documentName, this);
    name->setAlignment(Qt::AlignHCenter);
    auto* where = new QLabel(destination, this);
    where->setAlignment(Qt::AlignHCenter);
    page_ = new QLabel(this);
    page_->setAlignment(Qt::AlignHCenter);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(name);
    layout->addWidget(where);
    layout->addWidget(page_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &PrintStatusDialog::reject);
    setMinimumWidth(280);
}

void PrintStatusDialog::SetPage(int page) {
    // The page label stays empty until the first call; SetPage(3) shows "Page 3".
    page_->setText(QStringLiteral("Page %1").arg(page));
}

QString PrintStatusDialog::PageText() const {
    return page_->text();
}

void PrintStatusDialog::reject() {
    // The window stays until the sheet has stopped; the run sees the request.
    cancelled_ = true;
    cancel_->setEnabled(false);
}
