#pragma once
// Shared by the font dialog's tests: which of the faces they pick are installed here (the
// tests skip, saying which face is missing, rather than assert on another machine's fonts),
// and where a drawing has ink.
#include "controls/FontFaces.h"
#include "platform/LogFont.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

namespace fontfixtures {

bool Installed(const QString& face);
// "FACE is not installed" for the first of faces that is missing; nothing when all are there.
std::optional<std::string> Missing(std::initializer_list<const char*> faces);

// Bounding box of the pixels that are not background.
QRect InkBox(const QImage& image, QRgb background);
bool HasColor(const QImage& image, QRgb color);

// A font record of face at height (the negative pixel height items store) and weight.
LogFont Font(const char* face, int height, int weight = FW_NORMAL);

} // namespace fontfixtures
