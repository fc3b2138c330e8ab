#pragma once
// The program's own cursors.
#include <QCursor>

// A pen held at 45 degrees, its nib at the hot spot in the bottom-left corner.
const QCursor& PenCursor();
