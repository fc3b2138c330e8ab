/*
 * Provides shared test helpers for the label view and builds a Desk that wires catalogue, context,
 * document and editor together in member order. Setup creates the pages, runs the editor's first
 * update and shows the requested side. It then clears the modified flag so tests start clean. The
 * input helpers drive the editor's mouse handlers directly.
 */
#include "tests/view/ViewFixtures.h"

#include "model/ImageItem.h"
#include "platform/DeviceContext.h"
#include "platform/TextCodec.h"
#include "tests/common/ScriptedUi.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace viewtest {

Bytes RecordOf(const LabelItem& item) {
    // The buffer is sized by RecordSize before WriteRecord fills it, so the two must agree on the
    // item's length.
    Bytes bytes(item.RecordSize());
    item.WriteRecord(bytes.data());
    return bytes;
}

std::unique_ptr<TextItem> LaidOutText(int x, int y, const char* text, const LogFont& font) {
    auto item = std::make_unique<TextItem>(x, y, x + 10, y + 10, kBlack, kGreen, text, font);
    // A 1x1 RGB32 surface at 96 dpi is enough for FitToText to measure the text and replace the
    // initial 10x10 box.
    QImage surface(1, 1, QImage::Format_RGB32);
    DeviceContext dc(surface, 96, 96);
    item->FitToText(dc);
    return item;
}

QString WritePicture(const QString& folder, const QString& name, int w, int h) {
    QDir().mkpath(folder);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

std::string EditorBytes(const QString& typed) {
    QString text = typed;
    // Each "\n" becomes "\r\n" before encoding, so "a\nb" is encoded as "a\r\nb".
    text.replace(u'\n', QStringLiteral("\r\n"));
    return textcodec::Encode(text);
}

Desk::Desk(int labelType, int side)
    : catalogue(testsupport::DataPath(QStringLiteral("catalogue/defaults.ani"))),
      context(catalogue, labelType), doc(context), editor(&doc) {
    editor.SetClipboard(&clipboard);
    doc.CreatePagesForLabelType();
    editor.OnInitialUpdate();
    // If no page has this side, the expectation fails but construction continues.
    EXPECT_TRUE(Show(side));
    doc.SetModifiedFlag(false);
}

int Desk::PageIndexOf(int side) const {
    for (int i = 0; i < static_cast<int>(doc.Pages().size()); ++i)
        if (doc.Pages()[i]->coverSide == side) return i;
    return -1;
}

bool Desk::Show(int side) {
    const int i = PageIndexOf(side);
    if (i < 0) return false;
    editor.SwitchToPage(i);
    // The client area matches the page metrics, so at zoom 1 client points equal design points.
    editor.SetClientSize({editor.Metrics().width, editor.Metrics().height});
    return true;
}

int Desk::Add(std::unique_ptr<LabelItem> item) {
    Items().push_back(std::move(item));
    return Count() - 1;
}

int Desk::AddRect(int l, int t, int r, int b) {
    return Add(std::make_unique<RectangleItem>(l, t, r, b, kRed, kBlue));
}

int Desk::AddPicture(int x, int y) {
    auto image = std::make_unique<ImageItem>(
        x, y, WritePicture(temp.path(), QStringLiteral("item.png")), QStringLiteral("png"));
    EXPECT_TRUE(image->decodeOk());
    return Add(std::move(image));
}

void Desk::Click(int x, int y) {
    Press(x, y);
    Release(x, y);
}

void Desk::Drag(QPoint from, QPoint to) {
    Press(from.x(), from.y());
    // The midpoint uses integer division, so a drag from (0,0) to (11,5) passes through (5,2).
    Move((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    Move(to.x(), to.y());
    Release(to.x(), to.y());
}

void Desk::Type(int x, int y, const QString& text) {
    editor.OnCommand(cmd::TextTool);
    Click(x, y);
    ASSERT_NE(editor.TextEditor(), nullptr);
    editor.SetTextEditorText(EditorBytes(text));
}

void Desk::UseColors(COLORREF line, COLORREF fill) {
    const bool modified = doc.IsModified();
    editor.SelectItem(-1);
    testsupport::ScriptedUi ui;
    // The scripted UI answers the two colour prompts in call order: outline first, then fill.
    ui.AnswerColor(line).AnswerColor(fill);
    editor.OnCommand(cmd::OutlineColor);
    editor.OnCommand(cmd::FillColor);
    // This restores the flag saved before the commands, whatever it was.
    doc.SetModifiedFlag(modified);
}

Point Centre(const Rect& r) {
    // Integer division truncates, so Rect(0,0,5,3) has centre (2,1).
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace viewtest
