/*
 * Turns a label template into the state of the dimensions form and back. FillDimensions starts
 * from EmptyDimensions, shows and enables size fields according to type1, type2 and labels per
 * page, fills every field with its User value, and picks the two previews. ReadDimensions takes
 * the texts typed into that form and parses the shown, enabled ones with ParseMillimetres. It then
 * writes the results into a copy of the template. Fields are addressed by DimField and stored in
 * kDimFields order, and IndexOf maps one to the other.
 */
#include "printing/core/DimensionFields.h"

#include "model/CoverPage.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "resources/ResourceIds.h"

#include <QLocale>

#include <cmath>

using namespace resources;

namespace {

// A linear search over the twelve entries; a value not in kDimFields falls back to index 0, the
// Diameter1 slot.
std::size_t IndexOf(DimField f) {
    for (std::size_t i = 0; i < kDimFields.size(); ++i)
        if (kDimFields[i] == f) return i;
    return 0;
}

// Sets shown on each field and sets enabled as given; it never hides a field, so a later call can
// only show more fields or change enabled.
void ShowEnabled(DimensionForm& form, std::initializer_list<DimField> fields, bool enabled) {
    for (DimField f : fields) {
        form[f].shown = true;
        form[f].enabled = enabled;
    }
}

// The upper and lower sheet pictures for the form, chosen by type1 first, then by type2 or labels
// per page. For example, a disc with one label per page gives kDiagramOneDisc and
// kDiagramOneDiscNoLower, and a disc with a front cover as the second label gives the
// disc-over-front pair.
std::pair<int, int> Previews(const LabelTemplate& t) {
    const int lpp = t.labelsPerPage;
    switch (t.type1) {
    case Disc:
        if (lpp == 1) return {kDiagramOneDisc, kDiagramOneDiscNoLower};
        if (t.type2 == FrontCover) return {kDiagramDiscOverFrontUpper, kDiagramDiscOverFrontLower};
        return {kDiagramTwoDiscsUpper, kDiagramTwoDiscsLower};
    case DvdCaseWrap:
    case SlimlineDvdCaseWrap: return {kDiagramDvdWrap, kDiagramDvdWrapNoLower};
    case SlimlineCdInsert:
        return {kDiagramSlimlineUpper,
                lpp == 1 ? kDiagramSlimlineNoLower : kDiagramTwoSlimlinesLower};
    case FrontCover:
        if (t.type2 == BackCover) return {kDiagramFrontOverBackUpper, kDiagramFrontOverBackLower};
        return {kDiagramTwoFrontsUpper, lpp == 1 ? kDiagramCoverNoLower : kDiagramTwoFrontsLower};
    // Any other type1, a back cover among them, gets the back-over-front pair.
    default:
        return {kDiagramBackOverFrontUpper,
                lpp == 1 ? kDiagramCoverNoLower : kDiagramBackOverFrontLower};
    }
}

} // namespace

DimFieldState& DimensionForm::operator[](DimField f) {
    return fields[IndexOf(f)];
}

const DimFieldState& DimensionForm::operator[](DimField f) const {
    return fields[IndexOf(f)];
}

QString DimFieldCaption(DimField field) {
    switch (field) {
    case DimField::Diameter1:
    case DimField::Diameter2: return QStringLiteral("Diameter (mm)");
    case DimField::Hole1:
    case DimField::Hole2: return QStringLiteral("Hole Size (mm)");
    case DimField::Top1:
    case DimField::Top2: return QStringLiteral("Top (mm)");
    case DimField::Left1:
    case DimField::Left2: return QStringLiteral("Left (mm)");
    case DimField::Width1:
    case DimField::Width2: return QStringLiteral("Width (mm)");
    case DimField::Height1:
    case DimField::Height2: return QStringLiteral("Height (mm)");
    }
    return {};
}

// Only the four position fields are shown: the first label's are enabled and the second's
// disabled. Every text is empty and both previews are 0.
DimensionForm EmptyDimensions() {
    DimensionForm form;
    ShowEnabled(form, {DimField::Top1, DimField::Left1}, true);
    ShowEnabled(form, {DimField::Top2, DimField::Left2}, false);
    return form;
}

DimensionForm FillDimensions(const LabelTemplate& t) {
    using F = DimField;
    DimensionForm form = EmptyDimensions();
    // Example: a disc template with one label per page ends with Top1, Left1, Diameter1 and Hole1
    // enabled, and Top2, Left2, Diameter2 and Hole2 shown but disabled; width and height stay
    // hidden.
    const bool one = t.labelsPerPage == 1;
    if (t.type1 == Disc) {
        ShowEnabled(form, {F::Diameter1, F::Hole1}, true);
        if (one) ShowEnabled(form, {F::Diameter2, F::Hole2}, false);
    } else {
        ShowEnabled(form, {F::Width1, F::Height1}, true);
        // A one-label rectangle shows its second size only for a slimline insert; other one-label
        // stock shows no second size.
        if (one && t.type1 == SlimlineCdInsert) ShowEnabled(form, {F::Width2, F::Height2}, false);
    }
    // With two labels, the second label's position and the size fields matching type2 are enabled,
    // which overrides any disabled state set above.
    if (!one) {
        ShowEnabled(form, {F::Top2, F::Left2}, true);
        if (t.type2 == Disc)
            ShowEnabled(form, {F::Diameter2, F::Hole2}, true);
        else
            ShowEnabled(form, {F::Width2, F::Height2}, true);
    }
    // Every field gets a text, hidden ones too; a diameter shows the User height and a hole its
    // User hole width.
    const auto text = LabelTemplateCatalogue::FormatUserValue;
    form[F::Width1].text = text(t.userWidth1);
    form[F::Height1].text = text(t.userHeight1);
    form[F::Diameter1].text = text(t.userHeight1);
    form[F::Hole1].text = text(t.userHoleWidth1);
    form[F::Top1].text = text(t.userPositionY1);
    form[F::Left1].text = text(t.userPositionX1);
    form[F::Width2].text = text(t.userWidth2);
    form[F::Height2].text = text(t.userHeight2);
    form[F::Diameter2].text = text(t.userHeight2);
    form[F::Hole2].text = text(t.userHoleWidth2);
    form[F::Top2].text = text(t.userPositionY2);
    form[F::Left2].text = text(t.userPositionX2);
    std::tie(form.upperPreview, form.lowerPreview) = Previews(t);
    return form;
}

Result<double> ParseMillimetres(const QString& text) {
    QString s = text.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    // The C locale's reading: "." is the decimal point whatever the user's locale.
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > kMaxMillimetres)
        return Failure(QStringLiteral("Please enter a length in millimetres from 0 to %1, such "
                                      "as 120.65.")
                           .arg(kMaxMillimetres));
    return std::round(v * 100) / 100;
}

namespace {

// The User value a field shows for t.
double UserValue(const LabelTemplate& t, DimField f) {
    switch (f) {
    case DimField::Width1: return t.userWidth1;
    // Diameter fields read the User height, matching what FillDimensions shows in them.
    case DimField::Height1:
    case DimField::Diameter1: return t.userHeight1;
    case DimField::Hole1: return t.userHoleWidth1;
    case DimField::Top1: return t.userPositionY1;
    case DimField::Left1: return t.userPositionX1;
    case DimField::Width2: return t.userWidth2;
    case DimField::Height2:
    case DimField::Diameter2: return t.userHeight2;
    case DimField::Hole2: return t.userHoleWidth2;
    case DimField::Top2: return t.userPositionY2;
    case DimField::Left2: return t.userPositionX2;
    }
    return 0;
}

} // namespace

// Parses every shown, enabled field first and stops at the first bad one, so a failure returns no
// template at all. Only then are the values written into a copy of t, according to type1 and
// type2.
Result<LabelTemplate> ReadDimensions(const LabelTemplate& t,
                                     const std::array<QString, kDimFields.size()>& texts,
                                     const DimensionForm& form) {
    std::array<double, kDimFields.size()> v{};
    for (std::size_t i = 0; i < kDimFields.size(); ++i) {
        // A field the user cannot see or change keeps its value: it is no input of theirs
        // to refuse.
        if (!form.fields[i].shown || !form.fields[i].enabled) {
            v[i] = UserValue(t, kDimFields[i]);
            continue;
        }
        const Result<double> mm = ParseMillimetres(texts[i]);
        if (!mm)
            return Failure(
                QStringLiteral("%1: %2").arg(DimFieldCaption(kDimFields[i]), mm.Error()));
        v[i] = *mm;
    }
    // Reads the parsed or kept value of a field by its DimField.
    auto at = [&](DimField f) { return v[IndexOf(f)]; };
    using F = DimField;
    LabelTemplate out = t;
    // A disc's width and height both take the diameter. When the diameter field was hidden or
    // disabled, the kept value is the User height, so the width becomes equal to the height.
    if (t.type1 == Disc) {
        out.userWidth1 = out.userHeight1 = at(F::Diameter1);
    } else {
        out.userWidth1 = at(F::Width1);
        out.userHeight1 = at(F::Height1);
    }
    // type2 is applied even for one label per page; the second label's fields are then hidden or
    // disabled and keep their values.
    if (t.type2 == Disc) {
        out.userWidth2 = out.userHeight2 = at(F::Diameter2);
    } else {
        out.userWidth2 = at(F::Width2);
        out.userHeight2 = at(F::Height2);
    }
    // The hole height always follows the hole width, whatever the stock type.
    out.userHoleWidth1 = out.userHoleHeight1 = at(F::Hole1);
    out.userHoleWidth2 = out.userHoleHeight2 = at(F::Hole2);
    out.userPositionX1 = at(F::Left1);
    out.userPositionY1 = at(F::Top1);
    out.userPositionX2 = at(F::Left2);
    out.userPositionY2 = at(F::Top2);
    return out;
}
