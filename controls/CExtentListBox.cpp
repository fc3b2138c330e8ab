/*
 * Keeps the horizontal scroll range in step with the widest row text. Model changes take one of
 * two paths: inserted rows can only widen the stored extent, while removed rows, changed texts,
 * font changes and resets go through Recompute, which measures every row. SetExtent stores the
 * result and calls updateGeometries, which turns the extent and the viewport width into the scroll
 * bar's range.
 */
#include "controls/CExtentListBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>

CExtentListBox::CExtentListBox(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // There is no override for removal, so this signal is the hook. A removed row may have been
    // the widest, and only a full measure can narrow the extent.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { Recompute(); });
}

void CExtentListBox::SetUseTabStops(bool useTabStops) {
    useTabStops_ = useTabStops;
    Recompute();
}

int CExtentListBox::StringWidth(const QString& text) const {
    const QFontMetrics metrics(font());
    if (!useTabStops_) return metrics.horizontalAdvance(text) + 3;
    // For example, an average character width of 7 pixels puts a tab stop every 56 pixels.
    const int tabStop = 8 * metrics.averageCharWidth();
    return metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, tabStop).width() + 2;
}

void CExtentListBox::rowsInserted(const QModelIndex& parent, int start, int end) {
    QListWidget::rowsInserted(parent, start, end);
    // This starts from the current extent, so an insertion can only widen it. Rows narrower than
    // the widest one leave it unchanged.
    int widest = extent_;
    for (int row = start; row <= end; ++row)
        widest = std::max(widest, StringWidth(model()->index(row, 0, parent).data().toString()));
    SetExtent(widest);
}

// A changed text may be narrower than the one it replaces.
void CExtentListBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    QListWidget::dataChanged(topLeft, bottomRight, roles);
    if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) Recompute();
}

void CExtentListBox::reset() {
    QListWidget::reset();
    Recompute();
}

void CExtentListBox::changeEvent(QEvent* e) {
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) Recompute();
}

void CExtentListBox::Recompute() {
    const int rows = count();
    if (rows == 0) {
        SetExtent(0);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int widest = 0;
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, StringWidth(item(row)->text()));
    QGuiApplication::restoreOverrideCursor();
    SetExtent(widest);
}

void CExtentListBox::SetExtent(int extent) {
    // Skipping an unchanged value avoids a relayout on every edit that keeps the same widest row.
    if (extent == extent_) return;
    extent_ = extent;
    updateGeometries();
}

// The scroll range is the extent, whatever the view makes of its items.
void CExtentListBox::updateGeometries() {
    QListWidget::updateGeometries();
    const int visible = viewport()->width();
    QScrollBar* bar = horizontalScrollBar();
    // With an extent of 500 and a viewport 300 wide, the range is 0..200. A list narrower than its
    // viewport gets 0..0, so there is nothing to scroll.
    bar->setRange(0, std::max(0, extent_ - visible));
    bar->setPageStep(visible);
}
