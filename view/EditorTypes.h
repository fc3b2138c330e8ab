#pragma once
// The small types the page editor and its widgets share: tools, gestures, cursors, the
// state of the tools bar, and the entries of the context menu.
#include "platform/CommandIds.h"
#include "platform/Types.h"

#include <map>

// The drawing tools; the values are the tool codes the program has always used (7 is
// reserved and never chosen).
enum class DrawTool : int {
    Select = 0,
    Line = 1,
    Circle = 2,
    Ellipse = 3,
    Rectangle = 4,
    Triangle = 5,
    Pen = 6,
    Text = 8,
};

// The mouse gesture in progress. A resize drags the corner the editor remembers beside it.
enum class DragMode { Idle, Creating, Moving, Resizing };

// The cursor the view shows; Unchanged leaves the current one.
enum class CursorKind { Arrow, Cross, SizeAll, SizeNwse, SizeNesw, IBeam, Unchanged, Pen };

// The arrow keys the editor uses to nudge and resize the selection.
enum class ArrowKey { Left, Up, Right, Down };

// What the tools bar shows: which colour buttons, the two swatches, and whether the
// Show Tracks button shows its "on" picture.
struct ToolsBarState {
    bool outlineButtonShown = true;
    bool fillButtonShown = true;
    COLORREF outlineSwatch = RGB(0, 0, 0);
    COLORREF fillSwatch = RGB(255, 255, 255);
    bool showTracksOn = false;

    friend bool operator==(const ToolsBarState&, const ToolsBarState&) = default;
};

// One entry of a menu as it is to be shown.
struct MenuEntryState {
    bool enabled = true;
    bool checked = false;
};

// The context menu's entries as the last preparation left them: entries the preparation
// does not touch keep their previous state, as the menu's own items would.
struct ContextMenuState {
    // The "Size Image to Fit" pop-up itself.
    MenuEntryState sizeImageToFit;
    std::map<cmd::CommandId, MenuEntryState> entries;

    // An entry's state; an entry never prepared is enabled and unchecked.
    MenuEntryState Entry(cmd::CommandId id) const {
        const auto it = entries.find(id);
        return it == entries.end() ? MenuEntryState{} : it->second;
    }
};
