/*
 * Builds the left-hand bar from fixed tables. DialogUnits turns each button's and caption's dialog
 * units into pixels for the widget's font, and each button is filed under its command id. Clicks
 * never change a button by themselves; they only emit commandRequested. The frame then pushes the
 * state back through SetToolChecks, ShowColors, ShowToolsBarState and SetIndicators. These methods
 * look buttons up by id and use the result directly, so every id they name must be in kButtons.
 */
#include "app/ToolsBar.h"

#include "controls/CSkinButton.h"
#include "platform/DialogUnits.h"
#include "resources/ResourceIds.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

using namespace resources;

// Handed with the swatch frame bitmap to SetBitmaps for both colour swatches.
const QColor kMagenta(255, 0, 255);

// One button of the bar: where it sits (dialog units), its tooltip and its icon pair
// (normal, highlighted; 0 for none).
struct ButtonPlace {
    cmd::CommandId id;
    int x, y, width, height;
    const char* tooltip;
    // 0 skips SetIcons; the two colour swatches use it, as they show a bitmap and a colour
    // instead.
    int icon;
    int iconHighlighted;
    // Non-null gives the button a left-aligned caption and lets FitText widen it; a null tooltip
    // leaves the button without one.
    const char* text;
};

// Rows are created in this order; ids must be distinct, since a repeat would replace the earlier
// entry in buttons_.
constexpr ButtonPlace kButtons[] = {
    {cmd::SelectTool, 8, 49, 21, 21, "Select Tool", kIconSelect, kIconSelectHighlighted, nullptr},
    {cmd::LineTool, 31, 49, 21, 21, "Line Tool", kIconLine, kIconLineHighlighted, nullptr},
    {cmd::CircleTool, 8, 70, 21, 21, "Circle Tool", kIconCircle, kIconCircleHighlighted, nullptr},
    {cmd::EllipseTool, 31, 70, 21, 21, "Ellipse Tool", kIconEllipse, kIconEllipseHighlighted,
     nullptr},
    {cmd::RectangleTool, 8, 91, 21, 21, "Rectangle Tool", kIconRectangle, kIconRectangleHighlighted,
     nullptr},
    {cmd::TriangleTool, 31, 91, 21, 21, "Triangle Tool", kIconTriangle, kIconTriangleHighlighted,
     nullptr},
    {cmd::PenTool, 8, 112, 21, 21, "Pen Tool", kIconPen, kIconPenHighlighted, nullptr},
    {cmd::InsertPicture, 31, 112, 21, 21, "Insert a picture", kIconPicture, kIconPictureHighlighted,
     nullptr},
    {cmd::FillColor, 9, 154, 15, 14, "Fill Color", 0, 0, nullptr},
    {cmd::OutlineColor, 36, 154, 15, 14, "Border Color", 0, 0, nullptr},
    {cmd::TextTool, 8, 189, 21, 20, "Text Tool", kIconText, kIconTextHighlighted, nullptr},
    {cmd::Font, 31, 189, 21, 20, "Change Font", kIconFont, kIconFont, nullptr},
    {cmd::EditTracks, 4, 228, 57, 15, "Edit the track listing", kIconEditTracks, kIconEditTracks,
     "Edit Tracks"},
    {cmd::ShowTracks, 4, 245, 57, 13, nullptr, kIconIndicatorOff, kIconIndicatorOff, "Show Tracks"},
    {cmd::PrintBorders, 4, 275, 57, 13, "Toggle the label's borders on/off.", kIconIndicatorOff,
     kIconIndicatorOff, "Print Borders"},
    {cmd::PrintOverHole, 4, 289, 57, 13, "Toggle to print over the central hole.",
     kIconIndicatorOff, kIconIndicatorOff, "Print Full Face"},
};

// The group captions, each over an etched line (dialog units from the top).
constexpr struct {
    const char* text;
    // Each caption box is 9 units high, and its etched line starts 9 units below y.
    int y;
} kCaptions[] = {
    {"Tools", 37}, {"Color", 142}, {"Text", 177}, {"Track Listing", 216}, {"Options", 263},
};

// Only these eight buttons are pressed or released by SetToolChecks; Font and InsertPicture keep
// their check state there.
constexpr cmd::CommandId kToolButtons[] = {
    cmd::SelectTool, cmd::LineTool,     cmd::CircleTool,    cmd::EllipseTool,
    cmd::TextTool,   cmd::TriangleTool, cmd::RectangleTool, cmd::PenTool,
};

// Tools not listed, Select among them, fall back to the Select button.
cmd::CommandId ButtonOfTool(DrawTool tool) {
    switch (tool) {
    case DrawTool::Line: return cmd::LineTool;
    case DrawTool::Circle: return cmd::CircleTool;
    case DrawTool::Ellipse: return cmd::EllipseTool;
    case DrawTool::Rectangle: return cmd::RectangleTool;
    case DrawTool::Triangle: return cmd::TriangleTool;
    case DrawTool::Pen: return cmd::PenTool;
    case DrawTool::Text: return cmd::TextTool;
    default: return cmd::SelectTool;
    }
}

QColor ToQColor(COLORREF c) {
    // Only the red, green and blue bytes are used, so the colour is always opaque.
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

ToolsBar::ToolsBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolsBar"));
    const DialogUnits units(font());
    // size_ starts at the dialog size and can only grow later, in FitText.
    size_ = {units.X(kWidthUnits), units.Y(kHeightUnits)};
    setFixedWidth(size_.width());
    setMinimumHeight(size_.height());

    for (const ButtonPlace& b : kButtons) {
        CSkinButton* button = AddButton(b.id, units.Rect(b.x, b.y, b.width, b.height),
                                        b.tooltip ? QString::fromUtf8(b.tooltip) : QString());
        if (b.icon) (void)button->SetIcons(b.iconHighlighted, b.icon);
        if (b.text) {
            button->setText(QString::fromLatin1(b.text));
            button->SetTextAlign(CSkinButton::TextAlign::Left);
            FitText(*button);
        }
    }
    for (cmd::CommandId swatch : {cmd::FillColor, cmd::OutlineColor})
        (void)Button(swatch)->SetBitmaps(kColorSwatchFrame, kMagenta, 0, QColor());
    for (const auto& c : kCaptions)
        AddCaption(QString::fromLatin1(c.text), c.y);
    // Initial swatches are a black outline and a white fill, until the frame reports the real
    // colours.
    ShowColors(RGB(0, 0, 0), RGB(255, 255, 255));
}

ToolsBar::~ToolsBar() = default;

// Dialog units follow the font's average character, yet a wide font can still outgrow a
// caption's box: the button then widens to its text on one line, and the bar with it.
void ToolsBar::FitText(CSkinButton& button) {
    // Example: a caption button at x 8 px, 114 px wide and needing 130 px becomes 130 px wide;
    // right() is then 137, and with an image margin of 4 the bar grows to at least 142 px.
    const int needed = button.sizeHint().width();
    // Text already fits: the button and the bar keep their widths.
    if (needed <= button.width()) return;
    button.resize(needed, button.height());
    size_.setWidth(
        std::max(size_.width(), button.geometry().right() + button.ImageMargin().x() + 1));
    setFixedWidth(size_.width());
}

QSize ToolsBar::sizeHint() const {
    return size_;
}

CSkinButton* ToolsBar::AddButton(cmd::CommandId id, QRect rect, const QString& tooltip) {
    auto* button = new CSkinButton(this);
    // Object names follow the command id: "button" followed by the id's number.
    button->setObjectName(QStringLiteral("button%1").arg(int{id}));
    button->setGeometry(rect);
    button->SetMode(CSkinButton::Mode::Check);
    button->SetDrawBorder(true);
    button->setFocusPolicy(Qt::NoFocus); // the view keeps the keyboard
    if (!tooltip.isEmpty()) button->SetTooltipText(tooltip);
    // The frame decides what the button shows: the click's own toggle is undone, and the
    // click only asks for the command.
    connect(button, &QAbstractButton::clicked, this, [this, button, id](bool checked) {
        // clicked passes the state after the toggle, so setting its opposite restores what the
        // frame last set.
        button->SetCheck(!checked);
        emit commandRequested(id);
    });
    // A repeated id would overwrite the earlier entry and leave the older button unreachable
    // through Button().
    buttons_[id] = button;
    return button;
}

void ToolsBar::AddCaption(const QString& text, int yUnits) {
    const DialogUnits units(font());
    auto* caption = new QLabel(text, this);
    // The label is 55 units wide at x 4, with its 2 px etched line directly under it.
    caption->setGeometry(units.Rect(4, yUnits, 55, 9));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(units.X(4), units.Y(yUnits + 9), units.X(55), 2);
}

CSkinButton* ToolsBar::Button(cmd::CommandId id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void ToolsBar::SetToolChecks(DrawTool tool) {
    const cmd::CommandId pressed = ButtonOfTool(tool);
    // ButtonOfTool only returns ids from kToolButtons, so exactly one of these buttons ends up
    // pressed.
    for (cmd::CommandId id : kToolButtons)
        Button(id)->SetCheck(id == pressed);
    // The colour swatches and Print Full Face are not shown here; their visibility stays with
    // ShowToolsBarState and SetIndicators.
    for (cmd::CommandId id :
         {cmd::SelectTool, cmd::LineTool, cmd::CircleTool, cmd::EllipseTool, cmd::TextTool,
          cmd::Font, cmd::TriangleTool, cmd::RectangleTool, cmd::PenTool, cmd::InsertPicture,
          cmd::ShowTracks, cmd::EditTracks, cmd::PrintBorders})
        Button(id)->show();
}

void ToolsBar::ShowColors(COLORREF lineColor, COLORREF fillColor) {
    for (const auto& [id, color] :
         {std::pair{cmd::OutlineColor, lineColor}, std::pair{cmd::FillColor, fillColor}}) {
        CSkinButton* swatch = Button(id);
        // All three background slots get the colour, so hover and focus do not change the swatch.
        for (auto slot :
             {CSkinButton::ColorSlot::IdleBackground, CSkinButton::ColorSlot::HoverBackground,
              CSkinButton::ColorSlot::FocusBackground})
            (void)swatch->SetColor(slot, ToQColor(color));
        // A swatch is never left pressed after its click.
        swatch->SetCheck(false);
    }
}

void ToolsBar::ShowToolsBarState(const ToolsBarState& state) {
    Button(cmd::OutlineColor)->setVisible(state.outlineButtonShown);
    Button(cmd::FillColor)->setVisible(state.fillButtonShown);
    ShowColors(state.outlineSwatch, state.fillSwatch);
}

void ToolsBar::SetIndicator(cmd::CommandId id, bool on) {
    CSkinButton* button = Button(id);
    // Both icon slots get the same picture, so hovering does not flip the indicator.
    const int icon = on ? kIconIndicatorOn : kIconIndicatorOff;
    (void)button->SetIcons(icon, icon);
    button->SetCheck(false); // the picture tells the state, not the button
}

void ToolsBar::SetIndicators(const Indicators& indicators) {
    // Kept exactly as given for ShownIndicators, including fullFaceOn while its button is hidden.
    shown_ = indicators;
    // Print Full Face shows only when fullFaceShown is set, yet its picture is updated even while
    // hidden.
    Button(cmd::PrintOverHole)->setVisible(indicators.fullFaceShown);
    SetIndicator(cmd::PrintOverHole, indicators.fullFaceOn);
    Button(cmd::PrintBorders)->show();
    SetIndicator(cmd::PrintBorders, indicators.bordersOn);
    Button(cmd::ShowTracks)->show();
    SetIndicator(cmd::ShowTracks, indicators.tracksOn);
}
