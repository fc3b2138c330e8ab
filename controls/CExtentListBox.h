#pragma once
// A list whose horizontal scroll range follows its widest string, so long folder paths can
// be scrolled into view. The extent is the widest string's width plus 3 pixels (with tab
// stops: its width with tabs expanded plus 2), 0 when the list is empty. Adding rows widens
// it when a new string is wider; removing rows, changing a text, changing the font or
// clearing the list measures every row again.
#include <QListWidget>
#include <QString>

class CExtentListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CExtentListBox(QWidget* parent = nullptr);

    // The horizontal extent in pixels: the scroll range covers this much.
    int HorizontalExtent() const { return extent_; }

    // Tab characters expand to stops every 8 average character widths.
    void SetUseTabStops(bool useTabStops);
    bool UsesTabStops() const { return useTabStops_; }

    // The width a string counts for, in the list's font.
    int StringWidth(const QString& text) const;

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void reset() override;
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;

private:
    // Measures every row, with the wait cursor showing.
    void Recompute();
    void SetExtent(int extent);

    int extent_ = 0;
    bool useTabStops_ = false;
};
