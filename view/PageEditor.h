#pragma once
// The editor of the page a label view shows, without any widget. It owns what the view
// shows (the page, the zoom and the page's display sizes, the client area and scroll
// position) and the editing state (selection, tools, colours, font, the mouse gesture, the
// in-place text editor's session), turns presses, drags, releases, double clicks, keys and
// commands into changes of the page, and announces every change with a signal. The widget
// (CVellumarkView) only turns events into calls and paints what Scene() describes; tests,
// tools and benchmarks drive the editor directly.
#include "model/LabelItem.h"
#include "model/PageMetrics.h"
#include "platform/CommandIds.h"
#include "platform/DeviceContext.h"
#include "platform/LogFont.h"
#include "platform/Types.h"
#include "view/EditorTypes.h"
#include "view/PageRenderer.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CoverPage;
struct CoverPageFields;
class CVellumarkDoc;
class ItemClipboard;
class TrackListItem;

// The in-place text editor while it is open: where it lies and what it holds. The widget
// that shows it reports every change of its text and rectangle back.
struct TextEditSession {
    // Thin: the editor of new text. Thick: the editor of an existing item, whose frame the
    // user can drag.
    enum class Frame { Thin, Thick };

    // Display pixels relative to the page's top-left corner (design units times the zoom),
    // right and bottom exclusive. Independent of scrolling and centring.
    Rect rect;
    // The text as a TextItem stores it: lines separated by CR LF.
    std::string text;
    int alignment = 0; // 0 left, 1 centre, 2 right
    Frame frame = Frame::Thin;
};

class PageEditor : public QObject {
    Q_OBJECT

public:
    // Zooming stops here: a 1920-pixel window then shows about 60 design units, and every
    // display coordinate of a sane page stays far inside the int range.
    static constexpr int kMaxZoom = 32;
    // The text editor: the minimum text area of new text, the margin around the text, and
    // a border line.
    static constexpr int kMinTextWidth = 50;
    static constexpr int kMinTextHeight = 20;
    static constexpr int kTextMargin = 20;
    static constexpr int kBorder = 1;
    static constexpr COLORREF kInitialBackgroundColor = RGB(255, 255, 251);

    explicit PageEditor(CVellumarkDoc* document = nullptr, QObject* parent = nullptr);
    ~PageEditor() override;

    CVellumarkDoc* Document() const { return document_; }
    void SetDocument(CVellumarkDoc* document) { document_ = document; }

    // --- the page shown ---------------------------------------------------------------------
    // Takes the page the document queued next and shows it at zoom 1.
    void OnInitialUpdate();
    // Shows another page of the document, set up as when first shown; the track rows follow
    // the user from page to page. An index that names no page changes nothing.
    void SwitchToPage(int index);
    // Re-applies the page's template from the document's catalogue and refreshes the sizes.
    void ApplyPageTemplate();
    // The two spine texts of a back cover, or the one of a DVD wrap, made once per page.
    void EnsureSpineTexts();
    // A hidden track listing for a page without one, laid out at once.
    void EnsureTrackList();

    CoverPage* Page() const { return page_; }
    // The 1-based page number the page buttons chose last, 0 until then.
    int CurrentPageNumber() const { return currentPageNumber_; }
    void SetCurrentPageNumber(int number) { currentPageNumber_ = number; }

    // --- display ----------------------------------------------------------------------------
    // 1, 2, 4, ... kMaxZoom.
    int Zoom() const { return zoom_; }
    // The page's sizes in display pixels: its design sizes times the zoom.
    const PageMetrics& Metrics() const { return metrics_; }
    // Double and halve the zoom; never below 1 nor above kMaxZoom. Items never change.
    void ZoomIn();
    void ZoomOut();

    // The client area the page is centred in, and the display point at its top-left pixel.
    void SetClientSize(Size client);
    Size ClientSize() const { return client_; }
    void SetScrollPosition(QPoint scroll);
    QPoint ScrollPosition() const { return scroll_; }
    PageLayout Layout() const;
    // What a paint of the client area shows now.
    PageScene Scene() const;

    // Client coordinates to design units: the scroll added, the origin taken off, divided by
    // the zoom (truncated); and back, for the top-left corner of a design unit.
    Point ClientToDesign(QPoint client) const;
    QPoint DesignToClient(Point design) const;
    // A rectangle relative to the page in display pixels, as the client area shows it.
    QRect PageToClient(const Rect& page) const;
    Rect ClientToPage(const QRect& client) const;

    // --- selection --------------------------------------------------------------------------
    // -1 for none.
    int SelectedIndex() const { return selectedIndex_; }
    // The selected item, or null.
    LabelItem* SelectedItem() const;
    // Selects the item at index (-1, or an index past the items, selects nothing).
    void SelectItem(int index);
    // The page's track listing, or null when it has none (or its index names no listing).
    TrackListItem* TrackList() const;

    // --- tools and drawing attributes -------------------------------------------------------
    DrawTool CurrentTool() const { return currentTool_; }
    DragMode CurrentDragMode() const { return dragMode_; }
    CursorKind Cursor() const { return cursorKind_; }
    Point LastPoint() const { return lastPoint_; }
    COLORREF LineColor() const { return lineColor_; }
    COLORREF FillColor() const { return fillColor_; }
    COLORREF TextColor() const { return textColor_; }
    const LogFont& CurrentFont() const { return currentFont_; }
    bool TriangleInProgress() const { return triangleInProgress_; }
    bool CopiedFlag() const { return copiedFlag_; }
    COLORREF LastBackgroundColor() const { return lastBackgroundColor_; }
    const ToolsBarState& ToolsBar() const { return toolsBar_; }
    // The font of new text: 16-point Arial as the screen measures it.
    static LogFont DefaultFont();

    // --- mouse and keys, in client coordinates ----------------------------------------------
    void OnLButtonDown(QPoint client);
    void OnMouseMove(QPoint client);
    // overView: the release happened over the view of a window that is not minimised; only
    // then does a picture dragged from the gallery land there.
    void OnLButtonUp(QPoint client, bool overView = true);
    void OnLButtonDblClk(QPoint client);
    // Arrows nudge the selection, with control they resize it. False when nothing is
    // selected: the key then does nothing at all.
    bool OnKeyDown(ArrowKey key, bool control);

    // --- tools ------------------------------------------------------------------------------
    void SelectTool();
    void ChooseTool(DrawTool tool);
    void CursorForTool();
    // Shows cursorKind (announces it).
    void ApplyCursor();
    void DiscardUnfinishedShape();
    void ResetDrag();
    void InsertPicture();
    // Adds a picture file: at the page's origin, or centred on a drop point. A file that
    // cannot be decoded adds nothing; one too large to be saved in a label is refused with
    // a message.
    void AddPicture(const QString& path, std::optional<Point> dropPoint = std::nullopt);
    // The same for a picture of the gallery, named by its stored path (its folder may carry
    // the user-folder marker).
    void AddGalleryPicture(const QString& storedPath,
                           std::optional<Point> dropPoint = std::nullopt);
    void ChooseOutlineColor();
    void ChooseFillColor();
    void ChooseFont();

    // --- the in-place text editor -----------------------------------------------------------
    void BeginNewText(Point design);
    void BeginEditText(int index);
    // Turns the typed text into a text item of the page and closes the editor.
    void CommitTextEditor();
    // Closes the editor and drops its text (page changes).
    void DiscardTextEditor();
    // The open editor, or null.
    const TextEditSession* TextEditor() const { return textEditor_ ? &*textEditor_ : nullptr; }
    // The widget reports what the user typed and where the editor lies now.
    void SetTextEditorText(std::string bytes);
    void SetTextEditorRect(const Rect& pageRect);
    // Below these the editor does not follow its text.
    int EditorMinWidth() const { return editorMinWidth_; }
    int EditorMinHeight() const { return editorMinHeight_; }
    // Where the editor of new text opens: its top-left corner at the press point, large
    // enough for the minimum text area.
    static Rect RectForNewText(Point pagePoint);
    // Where the editor of an existing item opens, from the item's upright rectangle relative
    // to the page in display pixels: wider than the text (1.2 times its right edge plus
    // eight borders), so that typing does not wrap at once.
    static Rect RectForItem(const Rect& itemRect);

    // --- edit commands ----------------------------------------------------------------------
    void DeleteSelection();
    void CopySelection();
    void CutSelection();
    // Pastes the clipboard's item on top: where it was copied, or with its first point at a
    // client point.
    void PasteItem(std::optional<QPoint> clientPoint = std::nullopt);
    void SendToBack();
    void BringToFront();
    void SetAlignment(int alignment);
    void RotateSelection(double angle);
    void FitToPage();
    void FitEntirePage();
    void FitFront();
    void FitBack();
    void FitSpine();
    void AddGalleryPicture(cmd::CommandId fitCommand);
    void ChooseBackgroundColor();
    void TogglePrintOverHole();
    void ToggleBorders();
    void ToggleTrackList();
    void EditTracks();
    void ShowHelp();

    // Sets the context menu's entries for the current state and remembers where it opens.
    const ContextMenuState& PrepareContextMenu(QPoint client);
    const ContextMenuState& ContextMenu() const { return contextMenu_; }
    QPoint ContextPoint() const { return contextPoint_; }

    // Runs a command of the view; false when the id is not one of the view's.
    bool OnCommand(cmd::CommandId id);
    // Whether a command can run now (the Edit menu and the toolbar grey out the others).
    bool IsCommandEnabled(cmd::CommandId id) const;

    // --- what the editor asks of the program around it --------------------------------------
    // Where Copy and Paste go; the desktop's clipboard by default. Not owned.
    void SetClipboard(ItemClipboard* clipboard);
    // The gallery: the picture of a drag in progress, taken (the drag ends) when asked, and
    // the picture its context menu was opened on.
    void SetGalleryDrag(std::function<std::optional<QString>()> takeDraggedPicture);
    void SetGalleryContextPicture(std::function<QString()> contextPicture);
    // The Tracks dialog, run modally over the page's track listing; it answers whether it
    // changed the label (only then is the project modified).
    void SetTracksDialog(std::function<bool(TrackListItem&)> runDialog);

signals:
    // The view must be painted again.
    void repaintNeeded();
    // The zoom, the page or the client area changed: the scroll range follows.
    void extentChanged();
    // The tools bar and the page buttons follow the editor's state.
    void toolsStateChanged();
    // The tools bar shows ToolsBar() again (buttons shown or hidden, swatches).
    void toolsBarChanged();
    void cursorChanged(CursorKind cursor);
    void selectionChanged(int selectedIndex);
    // Another page of the document is shown.
    void pageSwitched(int index);
    // The text editor opened, changed its font, colour or alignment, or closed.
    void textEditorOpened();
    void textEditorChanged();
    void textEditorClosed();

private:
    LabelItem* ItemAt(int index) const;
    int ItemCount() const;
    void AppendItem(std::unique_ptr<LabelItem> item);
    void RemoveItem(int index);
    void SetModified();
    void Invalidate() { emit repaintNeeded(); }
    void UpdateToolsState() { emit toolsStateChanged(); }
    void ToolsBarChanged() { emit toolsBarChanged(); }
    void ShowSwatches();
    void SetFillColor(COLORREF color);
    void RefreshMetrics();
    void SetZoom(int zoom);
    // The selected item follows a drag to p by the drag mode.
    void DragTo(Point p);
    // The current attributes follow the item just selected.
    void FollowSelection();
    void FitToPart(Rect part);
    // Turns one of the page's print switches over.
    void TogglePageSwitch(std::int32_t CoverPageFields::*flag);
    // Lays out the page's track listing when rows changed; a turned listing stays turned.
    void LayOutTrackList();
    std::optional<Point> ContextDesignPoint() const;
    // A 96 dpi screen surface for laying out text outside a paint.
    DeviceContext& LayoutDc() { return layoutDc_; }

    CVellumarkDoc* document_ = nullptr;
    CoverPage* page_ = nullptr;
    int zoom_ = 1;
    PageMetrics metrics_;
    Size client_;
    QPoint scroll_;
    int currentPageNumber_ = 0;

    int selectedIndex_ = -1;
    DrawTool currentTool_ = DrawTool::Select;
    DragMode dragMode_ = DragMode::Idle;
    LabelItem::Corner resizeCorner_ = LabelItem::BottomRight;
    CursorKind cursorKind_ = CursorKind::Arrow;
    Point lastPoint_;
    COLORREF lineColor_ = RGB(0, 0, 0);
    COLORREF fillColor_ = RGB(255, 255, 255);
    COLORREF textColor_ = RGB(0, 0, 0);
    LogFont currentFont_ = DefaultFont();
    bool triangleInProgress_ = false;
    bool copiedFlag_ = false;
    QPoint contextPoint_;
    ContextMenuState contextMenu_;
    COLORREF lastBackgroundColor_ = kInitialBackgroundColor;
    ToolsBarState toolsBar_;

    std::optional<TextEditSession> textEditor_;
    int editorMinWidth_ = kMinTextWidth;
    int editorMinHeight_ = kMinTextHeight;
    double savedRotation_ = 0;
    Rect savedRect_{};

    ItemClipboard* clipboard_;
    std::function<std::optional<QString>()> takeGalleryDrag_;
    std::function<QString()> galleryContextPicture_;
    std::function<bool(TrackListItem&)> runTracksDialog_;

    QImage layoutImage_;
    DeviceContext layoutDc_;
};
