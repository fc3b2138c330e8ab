#pragma once
// A static text that draws only its glyphs, in its own colour, over whatever its parent
// paints beneath it (a dialog's banner picture). Changing the text through SetText
// repaints the parent under the label at once, so the old text never shows through.
#include <QColor>
#include <QLabel>
#include <QString>

class CTransparentStatic : public QLabel {
    Q_OBJECT

public:
    explicit CTransparentStatic(QWidget* parent = nullptr);
    explicit CTransparentStatic(const QString& text, QWidget* parent = nullptr);

    // The colour of the glyphs; black at first.
    void SetTextColor(const QColor& color);
    QColor TextColor() const;

    // Replaces the text and repaints, before returning, the parent's area under the label
    // and the label itself. (QLabel::setText leaves both to the next paint.)
    void SetText(const QString& text);
};
