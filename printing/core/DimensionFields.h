#pragma once
// The fields of the label dimensions dialog without the window: which size fields a
// template's labels show (width and height for rectangles, diameter and hole for discs),
// which are enabled, what they hold, which sheet pictures preview the labels, and how the
// typed values become the template's User sizes and positions.
#include "platform/Result.h"
#include "printing/catalogue/LabelTemplate.h"

#include <QString>

#include <array>

// The edits by their control ids; each shows with its own caption.
enum class DimField : int {
    Diameter1 = 1000,
    Hole1 = 1001,
    Top1 = 1002,
    Left1 = 1004,
    Width1 = 1005,
    Height1 = 1006,
    Diameter2 = 1007,
    Hole2 = 1008,
    Top2 = 1009,
    Left2 = 1010,
    Width2 = 1011,
    Height2 = 1012,
};

inline constexpr std::array<DimField, 12> kDimFields = {
    DimField::Diameter1, DimField::Hole1,   DimField::Top1,      DimField::Left1,
    DimField::Width1,    DimField::Height1, DimField::Diameter2, DimField::Hole2,
    DimField::Top2,      DimField::Left2,   DimField::Width2,    DimField::Height2};

struct DimFieldState {
    bool shown = false;
    bool enabled = false;
    QString text;

    friend bool operator==(const DimFieldState&, const DimFieldState&) = default;
};

struct DimensionForm {
    std::array<DimFieldState, kDimFields.size()> fields;
    int upperPreview = 0;
    int lowerPreview = 0;

    DimFieldState& operator[](DimField f);
    const DimFieldState& operator[](DimField f) const;
};

// The caption shown beside a field ("Width (mm)", "Diameter (mm)", ...).
QString DimFieldCaption(DimField field);

// The form for a template: its User values with two decimals in every field, shown or not.
DimensionForm FillDimensions(const LabelTemplate& t);
// The form without a page: every field empty, positions shown as at the start.
DimensionForm EmptyDimensions();

// A length typed into a field: a decimal number of millimetres ("." or "," before the
// decimals, whatever the user's locale), kept to two decimals. Fails for anything else, and
// for lengths below 0 or above kMaxMillimetres.
inline constexpr double kMaxMillimetres = 2000.0;
Result<double> ParseMillimetres(const QString& text);

// The template with the User values of the typed texts (indexed as kDimFields) of the fields
// form shows enabled; hidden and disabled fields keep the template's values. A disc's diameter is
// its width and its height, a hole's size its width and its height. Fails, naming the field, when a
// shown text is not a length.
Result<LabelTemplate> ReadDimensions(const LabelTemplate& t,
                                     const std::array<QString, kDimFields.size()>& texts,
                                     const DimensionForm& form);
