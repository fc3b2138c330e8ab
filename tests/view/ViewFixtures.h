#pragma once
// What the label view's tests share: colours, records, laid-out texts, picture files, and a
// desk with a project whose page an editor shows in a client area of exactly the page.
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/LabelContext.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "view/ItemClipboard.h"
#include "view/PageEditor.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

using Bytes = std::vector<std::uint8_t>;

// The item's record as the clipboard and files carry it.
Bytes RecordOf(const LabelItem& item);

// A text item laid out as the editor lays texts out (a 96 dpi screen surface).
std::unique_ptr<TextItem> LaidOutText(int x, int y, const char* text, const LogFont& font);

// A small picture file; odd sizes so that halving them truncates.
QString WritePicture(const QString& folder, const QString& name, int w = 21, int h = 15);

// Text as typed into the editor ("\n" between lines), as the editor reports it.
std::string EditorBytes(const QString& typed);

// One page of a project over the test catalogue, shown by an editor whose client area is
// the page at zoom 1: client points are design points until a test zooms or scrolls. Copy
// and paste go through a clipboard of the desk's own.
struct Desk {
    LabelTemplateCatalogue catalogue;
    CatalogueLabelContext context;
    CVellumarkDoc doc;
    MemoryClipboard clipboard;
    PageEditor editor;
    QTemporaryDir temp;

    explicit Desk(int labelType = StandardCd, int side = FrontCover);
    int PageIndexOf(int side) const;
    // Shows the page of that surface in a client area of its size; false without one.
    bool Show(int side);
    CoverPage& Page() { return *editor.Page(); }
    std::vector<std::unique_ptr<LabelItem>>& Items() { return editor.Page()->items; }
    int Count() { return static_cast<int>(Items().size()); }
    LabelItem& Item(int i) { return *Items().at(i); }
    int Add(std::unique_ptr<LabelItem> item);
    int AddRect(int l, int t, int r, int b);
    int AddPicture(int x, int y);
    void Press(int x, int y) { editor.OnLButtonDown(QPoint(x, y)); }
    void Move(int x, int y) { editor.OnMouseMove(QPoint(x, y)); }
    void Release(int x, int y) { editor.OnLButtonUp(QPoint(x, y)); }
    void Click(int x, int y);
    void Drag(QPoint from, QPoint to);
    // Opens the editor for new text at (x, y) and types text into it.
    void Type(int x, int y, const QString& text);
    // Makes the editor's outline and fill colours these, as the colour commands do, and
    // leaves the project unmodified.
    void UseColors(COLORREF line, COLORREF fill);
};

Point Centre(const Rect& r);

} // namespace viewtest
