#pragma once
// The tools bar on the left of the main window: the drawing tools, the two colour swatches,
// the text tools, the track listing's buttons and the page's print switches, each a skinned
// button at its place in the bar's dialog layout. The bar shows what the frame tells it
// and reports the commands of its buttons; it keeps no state of the page or the view.
#include "platform/CommandIds.h"
#include "platform/Types.h"
#include "view/EditorTypes.h"

#include <QWidget>

#include <map>

class CSkinButton;

class ToolsBar : public QWidget {
    Q_OBJECT

public:
    // The bar's dialog size, in dialog units.
    static constexpr int kWidthUnits = 63;
    static constexpr int kHeightUnits = 308;

    // What the print switches and Show Tracks show for the page.
    struct Indicators {
        bool fullFaceShown = false; // Print Full Face: a disc page only
        bool fullFaceOn = false;
        bool bordersOn = false;
        bool tracksOn = false;
    };

    explicit ToolsBar(QWidget* parent = nullptr);
    ~ToolsBar() override;

    // The button of a command, or null.
    CSkinButton* Button(cmd::CommandId id) const;

    // The tool's button pressed and the other tool buttons released; the tool, text, track
    // and border buttons shown.
    void SetToolChecks(DrawTool tool);
    // The swatches show the outline and fill colours.
    void ShowColors(COLORREF lineColor, COLORREF fillColor);
    // Which colour buttons show, their swatches, and Show Tracks' "on" picture after Edit
    // Tracks.
    void ShowToolsBarState(const ToolsBarState& state);
    void SetIndicators(const Indicators& indicators);
    const Indicators& ShownIndicators() const { return shown_; }

    QSize sizeHint() const override;

signals:
    void commandRequested(cmd::CommandId id);

private:
    CSkinButton* AddButton(cmd::CommandId id, QRect units, const QString& tooltip);
    void AddCaption(const QString& text, int yUnits);
    void FitText(CSkinButton& button);
    void SetIndicator(cmd::CommandId id, bool on);

    std::map<cmd::CommandId, CSkinButton*> buttons_;
    Indicators shown_;
    QSize size_;
};
