#pragma once
// The label view: the widget that shows one page of a project. It owns the page's editor
// (PageEditor), turns mouse, key, scroll, resize and context-menu events into the editor's
// calls, paints what the editor's scene shows through the page renderer, and keeps the
// in-place text editor widget where the editor's text session says.
#include "view/LabelTextEdit.h"
#include "view/PageEditor.h"
#include "view/PageRenderer.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

#include <optional>

class CVellumarkDoc;
class QMenu;

class CVellumarkView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CVellumarkView(CVellumarkDoc* document = nullptr, QWidget* parent = nullptr);
    ~CVellumarkView() override;

    PageEditor& Editor() { return editor_; }
    const PageEditor& Editor() const { return editor_; }
    CVellumarkDoc* GetDocument() const { return editor_.Document(); }

    // Binds the view to the page the document queued for it.
    void OnInitialUpdate() { editor_.OnInitialUpdate(); }

    // The client area the page is centred in: the parent's contents (the frame around the
    // view), or the viewport without a parent. A test may fix it instead.
    void SetClientSize(int width, int height);
    void ClearClientSize();
    Size ClientSize() const;

    // The text editor widget while the editor's text session is open, or null.
    LabelTextEdit* TextEditorWidget() const { return textEditor_.data(); }
    // The context menu as prepared for a client point, without showing it.
    QMenu* PrepareContextMenu(QPoint client);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScrollSizes();
    void UpdateClientSize();
    void ShowCursor(CursorKind cursor);
    void OpenTextEditorWidget();
    void UpdateTextEditorWidget();
    void CloseTextEditorWidget();
    void PlaceTextEditorWidget();

    PageEditor editor_;
    std::optional<Size> clientSize_;
    QImage buffer_; // the viewport's pixels, kept between paints
    BandPainter painter_;
    QPointer<LabelTextEdit> textEditor_;
    QMenu* contextMenu_ = nullptr;
};
