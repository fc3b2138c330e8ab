/*
 * Builds the dimensions dialog by hand on a fixed 413 by 250 canvas, and keeps form_ as the state
 * its steps share. FillDimensions computes form_ from the catalogue's template, or an empty form
 * without one, and copies each field's text, visibility and enabled state into the edits. accept
 * hands the typed texts, with that same form_, to ReadDimensions before saving. The edits_,
 * captions_ and form_.fields arrays are all indexed in kDimFields order, while edits and captions
 * are created in kTabOrder, so Qt's creation-ordered focus chain gives the tab order.
 */
#include "printing/LabelDimensionsDialog.h"

#include "controls/CTransparentStatic.h"
#include "platform/Ui.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "resources/ResourceIds.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Where a field and its caption sit: the column (sizes, then positions) and the row in its
// half.
struct Place {
    int column;
    int row;
};

// Label 1 and label 2 fields share a place; the half they sit in comes from InLowerHalf. So a
// width and a diameter of one label both land in column 0, row 0.
Place PlaceOf(DimField f) {
    switch (f) {
    case DimField::Width1:
    case DimField::Diameter1:
    case DimField::Width2:
    case DimField::Diameter2: return {0, 0};
    case DimField::Height1:
    case DimField::Hole1:
    case DimField::Height2:
    case DimField::Hole2: return {0, 1};
    case DimField::Top1:
    case DimField::Top2: return {1, 0};
    case DimField::Left1:
    case DimField::Left2: return {1, 1};
    }
    return {0, 0};
}

// Tab goes down each label's sizes, then its position. Of two fields in one place only one
// ever shows.
constexpr DimField kTabOrder[] = {DimField::Diameter1, DimField::Width1, DimField::Hole1,
                                  DimField::Height1,   DimField::Top1,   DimField::Left1,
                                  DimField::Diameter2, DimField::Width2, DimField::Hole2,
                                  DimField::Height2,   DimField::Top2,   DimField::Left2};

// The slot of f in kDimFields, the order that edits_, captions_ and form_.fields share; a field
// not found gives slot 0.
std::size_t IndexOf(DimField f) {
    for (std::size_t i = 0; i < kDimFields.size(); ++i)
        if (kDimFields[i] == f) return i;
    return 0;
}

// Counts every field whose enumerator value is at least Diameter2's as label 2's, so it depends on
// the enumerators' declared order.
bool InLowerHalf(DimField f) {
    return static_cast<int>(f) >= static_cast<int>(DimField::Diameter2);
}

} // namespace

LabelDimensionsDialog::LabelDimensionsDialog(LabelTemplateCatalogue& catalogue,
                                             std::optional<int> templateId,
                                             const QString& paperName, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), templateId_(templateId) {
    setWindowTitle(QStringLiteral("Template / Label Dimensions"));
    setFixedSize(413, 250);
    (void)banner_.Install(this, resources::kBannerPrint);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    bold.setPointSizeF(9);
    auto* heading = new CTransparentStatic(QStringLiteral("Label/Template Name:"), this);
    heading->setFont(bold);
    heading->setGeometry(14, 10, 140, 18);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A name shows as it is: "&" is no mnemonic here. A long one takes a second line.
    name_ = new CTransparentStatic(this);
    name_->setTextFormat(Qt::PlainText);
    name_->setWordWrap(true);
    name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name_->setGeometry(156, 10, 250, 32);
    name_->setText(paperName);

    // Each column is as wide as its longest caption, so no caption is cut off.
    int captionWidth[2] = {0, 0};
    for (const DimField f : kTabOrder) {
        const std::size_t i = IndexOf(f);
        captions_[i] = new CTransparentStatic(DimFieldCaption(f), this);
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(QStringLiteral("edit%1").arg(static_cast<int>(f)));
        int& width = captionWidth[PlaceOf(f).column];
        // The caption's preferred width plus 4 pixels of slack; a caption hinting 86 makes its
        // column at least 90 wide.
        width = std::max(width, captions_[i]->sizeHint().width() + 4);
    }
    // The second column starts past the first column's captions, the 48-pixel edit and an 8-pixel
    // gap: with captionWidth[0] = 90 it begins at 14 + 90 + 48 + 8 = 160.
    const int columnX[2] = {14, 14 + captionWidth[0] + 48 + 8};
    for (const DimField f : kTabOrder) {
        const std::size_t i = IndexOf(f);
        const Place p = PlaceOf(f);
        const int x = columnX[p.column];
        // Label 1 starts at y 44 and label 2 at y 140, with rows 30 apart, so Height2 (row 1 of
        // the lower half) sits at 170. Its caption drops 3 pixels to line up with the 24-pixel
        // edit.
        const int top = (InLowerHalf(f) ? 140 : 44) + p.row * 30;
        captions_[i]->setGeometry(x, top + 3, captionWidth[p.column], 18);
        edits_[i]->setGeometry(x + captionWidth[p.column], top, 48, 24);
    }
    upperView_ = new QWidget(this);
    upperView_->setGeometry(296, 40, 105, 65);
    lowerView_ = new QWidget(this);
    lowerView_->setGeometry(296, 136, 105, 65);
    (void)upperPicture_.Attach(upperView_);
    (void)lowerPicture_.Attach(lowerView_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(150, 216, 80, 26);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(236, 216, 80, 26);
    reset_ = new QPushButton(QStringLiteral("Reset"), this);
    reset_->setGeometry(322, 216, 80, 26);
    connect(ok, &QPushButton::clicked, this, &LabelDimensionsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &LabelDimensionsDialog::reject);
    connect(reset_, &QPushButton::clicked, this, &LabelDimensionsDialog::OnReset);
    // Must come after the edits and captions are created, since it writes into them by slot.
    FillDimensions();
}

LabelDimensionsDialog::~LabelDimensionsDialog() = default;

// The edit for field, found by its slot in kDimFields; nullptr for a field not in that list.
QLineEdit* LabelDimensionsDialog::Field(DimField field) const {
    for (std::size_t i = 0; i < kDimFields.size(); ++i)
        if (kDimFields[i] == field) return edits_[i];
    return nullptr;
}

QString LabelDimensionsDialog::NameText() const {
    return name_->text();
}

void LabelDimensionsDialog::FillDimensions() {
    // form_ is kept after filling: accept reads it back, and the preview getters report from it.
    form_ = templateId_ ? ::FillDimensions(catalogue_.FindById(*templateId_)) : EmptyDimensions();
    for (std::size_t i = 0; i < kDimFields.size(); ++i) {
        const DimFieldState& s = form_.fields[i];
        edits_[i]->setText(s.text);
        edits_[i]->setVisible(s.shown);
        edits_[i]->setEnabled(s.enabled);
        captions_[i]->setVisible(s.shown);
    }
    (void)upperPicture_.Load(form_.upperPreview);
    (void)lowerPicture_.Load(form_.lowerPreview);
    // A preview id of 0 hides its view.
    upperView_->setVisible(form_.upperPreview != 0);
    lowerView_->setVisible(form_.lowerPreview != 0);
    upperView_->update();
    lowerView_->update();
}

void LabelDimensionsDialog::accept() {
    // Stock missing from the catalogue has nothing to save: the empty template standing in
    // for it carries an id that may be another stock's.
    const std::vector<LabelTemplate>& all = catalogue_.Templates();
    if (!templateId_ || std::none_of(all.begin(), all.end(), [this](const LabelTemplate& t) {
            return t.id == *templateId_;
        })) {
        QDialog::accept();
        return;
    }
    // Texts are gathered by slot, so each text lines up with the form_.fields entry of the same
    // field.
    std::array<QString, kDimFields.size()> texts;
    for (std::size_t i = 0; i < kDimFields.size(); ++i)
        texts[i] = edits_[i]->text();
    const Result<LabelTemplate> read =
        ReadDimensions(catalogue_.FindById(*templateId_), texts, form_);
    // Returning without QDialog::accept keeps the dialog open with the user's text still in the
    // edits.
    if (!read) {
        ui::Current().MessageBox(QStringLiteral("Template / Label Dimensions"), read.Error(),
                                 ui::Icon::Information, ui::Buttons::Ok);
        return;
    }
    // A failed write is reported the same way and also leaves the dialog open; only a successful
    // save closes it.
    if (const Result<> saved = catalogue_.SaveUserDimensions(*read); !saved) {
        ui::Current().MessageBox(
            QStringLiteral("Template / Label Dimensions"),
            QStringLiteral("The label dimensions could not be saved.\n\n%1").arg(saved.Error()),
            ui::Icon::Stop, ui::Buttons::Ok);
        return;
    }
    QDialog::accept();
}

void LabelDimensionsDialog::OnReset() {
    // Only an explicit Yes resets; the headless default answers No to this question, so without a
    // user nothing is reset.
    if (ui::Current().MessageBox(QStringLiteral("Reset?"),
                                 QStringLiteral("Resetting the label dimensions to their original "
                                                "settings cannot be undone.\n\nAre you sure you "
                                                "want to do this?"),
                                 ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // Without a stock there is nothing to reset, yet the fields are still refilled below.
    if (templateId_) {
        if (const Result<> reset = catalogue_.ResetUserDimensions(*templateId_); !reset)
            ui::Current().MessageBox(
                QStringLiteral("Reset?"),
                QStringLiteral("The label dimensions could not be reset.\n\n%1").arg(reset.Error()),
                ui::Icon::Stop, ui::Buttons::Ok);
    }
    // Refills from the catalogue even after a failed reset, which also discards whatever the user
    // had typed.
    FillDimensions();
}
