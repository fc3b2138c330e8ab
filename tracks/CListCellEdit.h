#pragma once
// The one-line editor of a grid cell. It opens over the cell with the cell's text selected,
// keeps every key from the dialog (Tab, Enter and Escape included), moves to other cells
// by key, widens to fit what is typed (up to the grid's right edge), and closes when it
// loses the focus: storing its text, unless Escape cancelled it. It deletes itself.
#include "tracks/CellKeys.h"

#include <QLineEdit>

class CEditableListCtrl;

class CListCellEdit : public QLineEdit {
    Q_OBJECT

public:
    // An editor of the cell (row, column) of grid, a child of the grid's viewport.
    CListCellEdit(CEditableListCtrl* grid, int row, int column, const QString& text);
    ~CListCellEdit() override;

    int Row() const { return row_; }
    int Column() const { return column_; }
    const QString& InitialText() const { return initialText_; }
    bool Cancelled() const { return cancelled_; }

    // Stores the text in the cell (nothing when cancelled) and closes; only the first call
    // does anything.
    void Finish();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The key's move, or nothing for a key of the text itself.
    static std::optional<CellKey> MoveKey(const QKeyEvent& event);
    void FitToText();

    CEditableListCtrl* grid_;
    int row_;
    int column_;
    QString initialText_;
    bool cancelled_ = false;
    bool finished_ = false;
};
