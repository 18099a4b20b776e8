/*
 * Lays the pictures out in a grid eight cells wide, in list order, and writes the sheet as one
 * PNG. For each entry it paints a checkered ground, loads the file, fits it to the cell and adds
 * the name and the entry's listed size below. A file that fails to load costs its own cell alone;
 * the return value reports just the final write.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Palette.h"

namespace gvart {
namespace {
constexpr int kColumns = 8;
constexpr int kCellW = 180;
constexpr int kCellH = 150;
constexpr int kPictureH = 122;
}  // namespace

bool ContactSheet::write(const std::vector<PictureEntry>& pictures, const std::string& resDir,
                         const std::string& outPath) {
    // Rounds up: 9 pictures give (9 + 7) / 8 = 2 rows. An empty list gives 0, which the next line
    // raises to one row so the canvas has a height.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    Canvas sheet(kColumns * kCellW, std::max(1, rows) * kCellH);
    sheet.rect(0, 0, sheet.width(), sheet.height());
    sheet.fill(Colour::hex(0x3a3f44));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        const double x0 = static_cast<double>(i % kColumns) * kCellW;
        const double y0 = static_cast<double>(i / kColumns) * kCellH;
        // Checks behind the picture make its transparent parts plain.
        for (int cy = 0; cy < kPictureH; cy += 8)
            for (int cx = 0; cx < kCellW - 4; cx += 8) {
                sheet.rect(x0 + 2 + cx, y0 + 2 + cy, 8, 8);
                // cx and cy are multiples of 8, so the sum divided by 8 is column plus row, and
                // its parity alternates the two greys.
                sheet.fill(((cx + cy) / 8) % 2 ? Colour::hex(0xd8d8d8) : Colour::hex(0xf4f4f4));
            }
        // cairo reports a failed load through the status of the returned surface, so that surface
        // is destroyed on both paths.
        cairo_surface_t* img = cairo_image_surface_create_from_png((resDir + "/" + p.name).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // The 1.0 stops small pictures from being enlarged. A 344 x 118 picture gets min(1,
            // 172/344, 118/118) = 0.5.
            const double s = std::min({1.0, (kCellW - 8) / w, (kPictureH - 4) / h});
            sheet.paintSurface(img, x0 + (kCellW - w * s) / 2, y0 + 2 + (kPictureH - h * s) / 2, s);
        } else {
            sheet.rect(x0 + 2, y0 + 2, kCellW - 4, kPictureH);
            sheet.fill(Palette::red.withAlpha(0.7));
        }
        cairo_surface_destroy(img);
        // A name without a dot is kept whole, since rfind then returns npos.
        std::string label = p.name.substr(0, p.name.rfind('.'));
        double size = 11;
        while (size > 6 && sheet.textWidth(label, size, Canvas::Font::Sans) > kCellW - 4) size -= 0.5;
        sheet.text(label, x0 + kCellW / 2.0, y0 + kPictureH + 9, size, Palette::white, Canvas::Font::Sans);
        sheet.text(std::to_string(p.width) + " x " + std::to_string(p.height), x0 + kCellW / 2.0,
                   y0 + kPictureH + 21, 9, Colour::hex(0xb0b8c0), Canvas::Font::Sans);
    }
    return sheet.writePng(outPath);
}

}  // namespace gvart
