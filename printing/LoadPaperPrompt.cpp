/*
 * Builds the load-paper prompt: a transparent skinned button serves as the text panel over the
 * banner, and "Print" and "Skip" push buttons end the dialog with kPrint or kSkip. Text() undoes
 * the ampersand doubling that the constructor applies, so callers read back exactly what they
 * passed. keyPressEvent turns Return and Enter into printing and swallows Escape; with the empty
 * reject(), the prompt closes only with one of the two results.
 */
#include "printing/LoadPaperPrompt.h"

#include "controls/CSkinButton.h"
#include "resources/ResourceIds.h"

#include <QKeyEvent>

namespace {

// Makes a raised (not flat) skinned button with the given text, owned by parent.
CSkinButton* PushButton(const QString& text, QWidget* parent) {
    auto* b = new CSkinButton(parent);
    b->setText(text);
    b->SetFlat(false);
    return b;
}

} // namespace

LoadPaperPrompt::LoadPaperPrompt(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Print"));
    setFixedSize(360, 170); // the banner's size
    (void)banner_.Install(this, resources::kBannerNewLabel);

    // A skinned button as a text panel: centred, from the top, over the banner.
    panel_ = new CSkinButton(this);
    panel_->setObjectName(QStringLiteral("text"));
    // The panel draws "&" as a mnemonic: doubled, a paper or printer name shows as it is.
    panel_->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    panel_->SetDrawBorder(false);
    panel_->SetTransparent();
    panel_->setFocusPolicy(Qt::NoFocus);
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSizeF(8.5);
    panel_->setFont(font);
    panel_->setGeometry(14, 16, 332, 108);

    print_ = PushButton(QStringLiteral("Print"), this);
    print_->SetDefault(true);
    print_->setGeometry(176, 136, 84, 24);
    skip_ = PushButton(QStringLiteral("Skip"), this);
    skip_->setGeometry(266, 136, 84, 24);
    connect(print_, &QAbstractButton::clicked, this, [this] { done(kPrint); });
    connect(skip_, &QAbstractButton::clicked, this, [this] { done(kSkip); });
}

QString LoadPaperPrompt::Text() const {
    // Reverses the doubling: "A & B" is stored as "A && B" and reads back as "A & B".
    return panel_->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void LoadPaperPrompt::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Escape is consumed here, so QDialog's own key handling, which would call reject, never runs.
    case Qt::Key_Escape: event->accept(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: done(kPrint); return;
    default: QDialog::keyPressEvent(event);
    }
}
