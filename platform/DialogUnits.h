#pragma once
// Dialog units, the measure dialog layouts are given in: a horizontal unit is a quarter of
// the dialog font's average character width, a vertical unit an eighth of its height. They
// are turned into pixels the way Windows does, from the font the dialog shows.
#include <QFont>
#include <QRect>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    // The average character width (of the 52 Latin letters, rounded as Windows rounds it)
    // and the character height, in pixels.
    int BaseWidth() const { return baseWidth_; }
    int BaseHeight() const { return baseHeight_; }

    int X(int units) const;
    int Y(int units) const;
    // A rectangle given as x, y, width and height in dialog units.
    QRect Rect(int x, int y, int width, int height) const;

private:
    int baseWidth_;
    int baseHeight_;
};
