/*
 * Helpers for the font tests. They check faces against an installed-face list read once, find ink
 * and colour through the control fixtures' box search, and build LogFont records.
 */
#include "tests/controls/FontFixtures.h"

#include "tests/controls/ControlFixtures.h"

#include <algorithm>
#include <vector>

namespace fontfixtures {

bool Installed(const QString& face) {
    // Read once on the first call and reused by every later call, including those from Missing.
    static const std::vector<QString> faces = xfont::InstalledFaces();
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

std::optional<std::string> Missing(std::initializer_list<const char*> faces) {
    for (const char* face : faces)
        if (!Installed(QString::fromUtf8(face))) return std::string(face) + " is not installed";
    return std::nullopt;
}

QRect InkBox(const QImage& image, QRgb background) {
    // Alpha is forced opaque before comparing, so a pixel that differs from the background only in
    // alpha counts as background.
    return controlfixtures::Box(image, [&](QRgb c) { return (c | 0xff000000u) != background; });
}

bool HasColor(const QImage& image, QRgb color) {
    // An empty box means no pixel exactly matches the colour.
    return !controlfixtures::BoxOf(image, color).isEmpty();
}

LogFont Font(const char* face, int height, int weight) {
    // Fields other than height, weight and name keep what a default-built LogFont holds.
    LogFont f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.SetFaceName(face);
    return f;
}

} // namespace fontfixtures
