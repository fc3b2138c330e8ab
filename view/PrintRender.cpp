/*
 * Turns a page's millimetre sizes into a print plan, then renders the page into a bitmap by that
 * plan. ComputePrintRender converts the label's size to printer pixels at each axis's dpi. It
 * doubles the design size until it covers the label or would pass the byte cap, and it scales the
 * hole and spine sizes into the bitmap's pixels. RenderPageForPrint then paints the page in print
 * mode at zoom 2^exponent, either through a BandPainter or directly on one DeviceContext over the
 * image.
 */
#include "view/PrintRender.h"

#include "model/CoverPage.h"
#include "platform/DeviceContext.h"
#include "platform/Types.h"
#include "view/PageRenderer.h"

#include <cmath>
#include <limits>

int MillimetresToPixels(double mm, int dpi) {
    // The factor is 1/25.4, inches per millimetre, and ceil rounds up: 10 mm at 300 dpi gives
    // ceil(118.11) = 119.
    const double px = std::ceil(mm * 0.03937007874015748 * dpi);
    // Damaged pages can carry any double: keep the result a sane non-negative int.
    if (!std::isfinite(px) || px <= 0) return 0;
    if (px >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(px);
}

PrintRender ComputePrintRender(const CoverPageFields& page, int dpiX, int dpiY) {
    PrintRender r;
    r.labelWidth = MillimetresToPixels(page.width, dpiX);
    r.labelHeight = MillimetresToPixels(page.height, dpiY);

    std::int64_t bw = page.design.width;
    std::int64_t bh = page.design.height;
    int exponent = 0;
    // A page without a design size would double forever: it is rendered at design size.
    if (bw > 0 && bh > 0) {
        // Example: design 400x300 and label 1500x1100 step to 800x600, then 1600x1200, so the
        // exponent is 2.
        while (bw < r.labelWidth || bh < r.labelHeight) {
            bw *= 2;
            bh *= 2;
            ++exponent;
            // Four bytes per pixel, as in the RGB32 image that RenderPageForPrint makes. The step
            // that passes the cap is undone, so the bitmap may stay smaller than the label.
            if (bw * bh * 4 > PrintRender::kMaxPrintBitmapBytes) {
                bw /= 2;
                bh /= 2;
                --exponent;
                break;
            }
        }
    }
    r.printScaleExponent = static_cast<std::uint8_t>(exponent);

    // Bitmap pixels per printer pixel on each axis, which is 0 for a zero label size. Example: a
    // 1600-pixel bitmap over a 1500-pixel label gives about 1.067, so a 120-pixel hole becomes
    // 128.
    const double rx = r.labelWidth > 0 ? static_cast<double>(bw) / r.labelWidth : 0.0;
    const float ry = r.labelHeight > 0 ? static_cast<float>(bh) / r.labelHeight : 0.0f;
    auto x = [&](double mm) { return TruncToInt32(MillimetresToPixels(mm, dpiX) * rx); };
    auto y = [&](double mm) { return TruncToInt32(MillimetresToPixels(mm, dpiY) * ry); };
    PageMetrics& m = r.printMetrics;
    m.width = static_cast<int>(bw);
    m.height = static_cast<int>(bh);
    m.holeWidth = x(page.holeWidth);
    m.holeHeight = y(page.holeHeight);
    m.spineWidth = x(page.spineWidth);
    m.spineHeight = y(page.spineHeight);
    m.spineOffsetX = x(page.spineOffsetX);
    m.spineOffsetY = y(page.spineOffsetY);
    m.spineCutoutX = x(page.spineCutoutX);
    m.spineCutoutY = y(page.spineCutoutY);
    return r;
}

QImage RenderPageForPrint(const CoverPage& page, const PrintRender& plan, int dpi,
                          BandPainter* painter) {
    const PageMetrics& m = plan.printMetrics;
    // The plan caps the bitmap; a damaged plan must not ask for more.
    if (m.width <= 0 || m.height <= 0 ||
        std::int64_t{m.width} * m.height * 4 > PrintRender::kMaxPrintBitmapBytes)
        return {};
    QImage image(m.width, m.height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    PageScene scene;
    scene.page = &page;
    scene.zoom = 1 << std::min<int>(plan.printScaleExponent, 24);
    scene.metrics = m;
    scene.layout = PageLayout::Compute({}, m, true);
    scene.hideSelection = true;
    scene.printMode = true;
    if (painter) {
        painter->Paint(image, scene, dpi);
    } else {
        DeviceContext dc(image, dpi, dpi);
        PageRenderer::Paint(dc, scene);
    }
    return image;
}
