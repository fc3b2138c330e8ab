#pragma once
// The program's own clipart, as drawing functions: each picture draws itself into a
// rectangle of the size it is stored at.
#include <QPainter>
#include <QRectF>

#include <vector>

namespace clipart {

struct Drawing {
    const char* category; // the folder, which is the gallery category's name
    const char* name;     // the file name without extension
    int width;
    int height;
    bool opaque; // stored as JPEG (fills its area); otherwise PNG with transparency
    void (*draw)(QPainter& p, const QRectF& area);
};

// Every picture, grouped by category.
const std::vector<Drawing>& AllDrawings();

} // namespace clipart
