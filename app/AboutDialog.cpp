/*
 * Builds the fixed-size About box: a banner, a borderless text panel with the product name and
 * version, a link button that opens the user guide shipped with the program, and an OK button that
 * accepts. The size and every position are in dialog units, converted by a DialogUnits made from
 * the dialog's font, so the whole layout scales with that font.
 */
#include "app/AboutDialog.h"

#include "controls/CSkinButton.h"
#include "platform/AppPaths.h"
#include "platform/DialogUnits.h"
#include "resources/ResourceIds.h"

#include <QPushButton>
#include <QUrl>

namespace {

const QString kProductName = QStringLiteral("Vellumark Label Maker");
const QString kVersion = QStringLiteral("2.09");
const QColor kMagenta(255, 0, 255);

} // namespace

// Uses the same two constants as the text panel, so the title and the panel always show the same
// version.
QString AboutDialog::Title() {
    return QStringLiteral("About ") + kProductName + QStringLiteral(" (Version ") + kVersion +
           QStringLiteral(")");
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Title());
    const DialogUnits units(font());
    setFixedSize(units.X(kWidthUnits), units.Y(kHeightUnits));
    (void)banner_.Install(this, resources::kBannerNewLabel);

    textPanel_ = new CSkinButton(this);
    textPanel_->setText(kProductName + QStringLiteral("\nVersion ") + kVersion +
                        QStringLiteral("\nDesign and print CD and DVD labels and covers."));
    textPanel_->SetDrawBorder(false);
    textPanel_->setFocusPolicy(Qt::NoFocus);
    // Idle, hovered and focused alike: white on black.
    using Slot = CSkinButton::ColorSlot;
    // All six colour slots get one of two colours, so the panel looks the same in every state;
    // each SetColor result is discarded.
    for (auto [slot, color] : {std::pair{Slot::HoverBackground, Qt::white},
                               {Slot::HoverText, Qt::black},
                               {Slot::IdleBackground, Qt::white},
                               {Slot::IdleText, Qt::black},
                               {Slot::FocusBackground, Qt::white},
                               {Slot::FocusText, Qt::black}})
        (void)textPanel_->SetColor(slot, QColor(color));
    // 7 + 198 = 205, which leaves the same 7-unit margin on the right of the 212-unit-wide dialog.
    textPanel_->setGeometry(units.Rect(7, 7, 198, 36));

    link_ = new CSkinButton(this);
    link_->setObjectName(QStringLiteral("link"));
    link_->setToolTip(QStringLiteral("Open the user guide"));
    link_->SetDrawBorder(false);
    link_->SetTransparent();
    (void)link_->SetBitmaps(resources::kLinkHighlighted, kMagenta, resources::kLinkNormal,
                            kMagenta);
    (void)link_->SetButtonCursor(resources::kCursorHand);
    (void)link_->SetUrl(
        QUrl::fromLocalFile(apppaths::ShippedFile(QStringLiteral("help/index.html"))).toString());
    // Rows 58 to 76 sit below the text panel, which ends at 43, and above the OK button at 83.
    link_->setGeometry(units.Rect(7, 58, 198, 18));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    // 81 + 50 / 2 = 106, half of 212, so the button is centred.
    ok->setGeometry(units.Rect(81, 83, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;
