/*
 * Shows four radio-mode skinned buttons, one per label type, with standard CD ticked at the start;
 * a button's slot in options_ is the label type it stands for. "Continue" writes the ticked type
 * into the LabelContext and accepts. keyPressEvent swallows Enter and Escape and reject() is
 * empty, so "Continue" is the only way to end the dialog.
 */
#include "printing/NewLabelDialog.h"

#include "controls/CSkinButton.h"
#include "model/LabelContext.h"
#include "resources/ResourceIds.h"

#include <QKeyEvent>

namespace {

// Passed as the colour with each of the option's on and off bitmaps.
const QColor kMagenta(255, 0, 255);

constexpr const char* kOptionTexts[] = {
    "Standard CD Case and Disc Label",
    "Slimline CD Case with Disc Label",
    "Standard DVD Case and Disc Label",
    "Slimline DVD Case and Disc Label",
};

// A skinned button that only shows its text over the banner.
CSkinButton* Heading(const QString& text, QWidget* parent) {
    auto* heading = new CSkinButton(parent);
    heading->setText(text);
    heading->SetTextAlign(CSkinButton::TextAlign::Left);
    heading->SetDrawBorder(false);
    heading->SetTransparent();
    heading->setFocusPolicy(Qt::NoFocus);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSizeF(8.5);
    heading->setFont(font);
    return heading;
}

} // namespace

NewLabelDialog::NewLabelDialog(LabelContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setWindowTitle(QStringLiteral("Create a new label"));
    setFixedSize(360, 170); // the banner's size
    (void)banner_.Install(this, resources::kBannerNewLabel);

    Heading(QStringLiteral("Please choose the type of label you would like to design:"), this)
        ->setGeometry(14, 10, 332, 20);
    // The loop index is at once the label type, the kOptionTexts entry and the options_ slot; each
    // row sits 24 pixels below the last, so type 2 is at y 84.
    for (int type = 0; type < 4; ++type) {
        auto* option = new CSkinButton(this);
        option->setObjectName(QStringLiteral("option%1").arg(type));
        option->setText(QString::fromLatin1(kOptionTexts[type]));
        option->SetMode(CSkinButton::Mode::Radio);
        option->SetTextAlign(CSkinButton::TextAlign::Left);
        option->SetDrawBorder(false);
        option->SetTransparent();
        (void)option->SetBitmaps(resources::kRadioOn, kMagenta, resources::kRadioOff, kMagenta);
        option->setGeometry(24, 36 + type * 24, 260, 22);
        options_[type] = option;
    }
    // Continuing without touching the options therefore picks type 0.
    options_[0]->SetCheck(true);

    continue_ = new CSkinButton(this);
    continue_->setText(QStringLiteral("Continue"));
    continue_->SetFlat(false);
    continue_->SetDefault(true);
    continue_->setGeometry(264, 136, 84, 24);
    connect(continue_, &QAbstractButton::clicked, this, &NewLabelDialog::OnContinue);
}

NewLabelDialog::~NewLabelDialog() = default;

void NewLabelDialog::OnContinue() {
    // The last ticked option in this order wins; with none ticked the type stays.
    for (int type = 0; type < 4; ++type)
        if (options_[type]->GetCheck()) context_.SetCurrentLabelType(type);
    done(QDialog::Accepted);
}

void NewLabelDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Consumed, so Enter does not press the default "Continue" button and Escape does not
        // reach reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
