#include "controls/CTransparentStatic.h"

#include <QPalette>

CTransparentStatic::CTransparentStatic(QWidget* parent) : CTransparentStatic(QString(), parent) {}

CTransparentStatic::CTransparentStatic(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // No fill of its own: the parent's pixels stay under the glyphs.
    setAutoFillBackground(false);
    SetTextColor(Qt::black);
}

// The palette holds the colour, for every state, so the label draws with it as it is.
void CTransparentStatic::SetTextColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QColor CTransparentStatic::TextColor() const {
    return palette().color(QPalette::WindowText);
}

void CTransparentStatic::SetText(const QString& text) {
    setText(text);
    if (QWidget* parent = parentWidget())
        parent->repaint(geometry());
    else
        repaint();
}
