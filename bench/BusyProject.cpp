/*
 * Builds the benchmarks' busy page. The constructor lays out the label type's pages, starts the
 * editor and moves it to the page of the requested side. It then fills that page with exactly 200
 * items drawn from one fixed-seed generator: 5 pictures, 20 texts and 175 shapes. Positions, sizes
 * and colours come from that generator in call order, so reordering any call changes every later
 * value.
 */
#include "bench/BusyProject.h"

#include "model/ImageItem.h"
#include "model/ShapeItems.h"
#include "model/TextItem.h"
#include "model/TrackListItem.h"

#include <QBuffer>
#include <QImage>

#include <random>

namespace {

// Paints a w x h gradient and returns it encoded in the given Qt image format, as the bytes a
// picture file of that format would hold.
std::vector<std::uint8_t> PictureBytes(int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 255);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

} // namespace

BusyProject::BusyProject(CoverSide side, bool jpegPictures) {
    doc.CreatePagesForLabelType();
    editor.OnInitialUpdate();
    // If several pages have that side, the last one stays shown; if none has it, the editor keeps
    // its current page.
    for (int i = 0; i < static_cast<int>(doc.Pages().size()); ++i)
        if (doc.Pages()[i]->coverSide == side) editor.SwitchToPage(i);
    CoverPage& page = *editor.Page();
    // The floor of 50 keeps each limit passed to coord at least 1, since
    // uniform_int_distribution(0, limit - 1) needs an upper bound no lower than 0.
    const int W = std::max(page.design.width, 50), H = std::max(page.design.height, 50);
    std::mt19937 rng(20261211);
    auto coord = [&](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(rng); };
    auto colour = [&] { return RGB(coord(256), coord(256), coord(256)); };
    const std::vector<std::uint8_t> picture =
        PictureBytes(2000, 2000, jpegPictures ? "JPG" : "PNG");
    int texts = 0, pictures = 0;
    while (page.items.size() < 200) {
        const int x = coord(W), y = coord(H), w = 8 + coord(120), h = 8 + coord(80);
        const std::size_t n = page.items.size();
        // Indices 7, 47, 87, 127 and 167 give the five pictures, and 3, 13, ..., 193 the twenty
        // texts. The two sets never meet, so the other 175 indices become shapes, chosen by n % 4.
        if (n % 40 == 7 && pictures < 5) {
            ItemData d;
            d.kind = ItemKind::Picture;
            d.points = {{double(x), double(y)}, {double(x + 120), double(y + 120)}};
            d.rect = {x, y, x + 120, y + 120};
            d.imageFormat = jpegPictures ? 3 : 4; // JPEG or PNG
            d.imageBytes = picture;
            page.items.push_back(std::make_unique<ImageItem>(d));
            ++pictures;
        } else if (n % 10 == 3 && texts < 20) {
            page.items.push_back(std::make_unique<TextItem>(x, y, x + 200, y + 40, 0, colour(),
                                                            "Greatest hits\nvolume two",
                                                            TrackListItem::DefaultFont()));
            ++texts;
        } else {
            switch (n % 4) {
            case 0:
                page.items.push_back(std::make_unique<LineItem>(x, y, x + w, y + h, colour(), 0));
                break;
            case 1:
                page.items.push_back(
                    std::make_unique<EllipseItem>(x, y, x + w, y + h, colour(), colour()));
                break;
            case 2:
                page.items.push_back(
                    std::make_unique<RectangleItem>(x, y, x + w, y + h, colour(), colour()));
                break;
            default:
                page.items.push_back(std::make_unique<CircleItem>(x, y, w, colour(), colour()));
                break;
            }
        }
    }
}
