/*
 * Composes one PNG of three bands from top to bottom: the screenshots in a grid, a cell for each
 * dish, and sample orders. All sizes are worked out before the canvas is made, since its height
 * depends on the number of screenshots and dishes. Positions are in design units while the loaded
 * pictures are `scale` times finer, so their pixel sizes are divided by `scale` for layout and
 * paintCentred divides its zoom by the canvas's scale.
 */
#include "ScreenBoard.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Canvas.h"
#include "Palette.h"

namespace gvart {
namespace {
constexpr int kColumns = 3;
constexpr double kShotScale = 0.6;
constexpr int kShotW = 480, kShotH = 288;  // 800 x 480 at kShotScale
constexpr int kCaptionH = 22;
constexpr int kMargin = 12;
constexpr int kZoom = 3;

// Cairo reports a failed read through an error surface and not a null pointer, and that surface
// must be destroyed too. The caller owns a non-null result and destroys it.
cairo_surface_t* load(const std::string& path) {
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) return img;
    cairo_surface_destroy(img);
    return nullptr;
}

// Draws `img` (a picture of the board's scale) with its centre at (cx, cy), scaled by `zoom`
// pixel for pixel.
void paintCentred(Canvas& c, cairo_surface_t* img, double cx, double cy, int zoomBy) {
    // At scale 2 with zoomBy 3 the factor is 1.5 design units for each picture pixel, which is 3
    // pixels of the board.
    const double zoom = static_cast<double>(zoomBy) / c.scale();
    const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Whole-unit corners keep the picture's pixels on the board's pixel grid, so nearest filtering
    // stays sharp.
    cairo_translate(cr, std::round(cx - w * zoom / 2), std::round(cy - h * zoom / 2));
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_surface(cr, img, 0, 0);
    // The filter belongs to the pattern that setting the source has just created, so it has to be
    // set after that call.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}
}  // namespace

const std::vector<std::string>& ScreenBoard::dishPictures() {
    // The position is the order number less one, and the sample orders index by it; moving a name
    // changes what they show.
    static const std::vector<std::string> names = {
        "RQNormalHamburg.png", "RQLettuceHamburg.png", "RQCheeseHamburg.png", "RQDoubleHamburg.png",
        "RQDrinkSoda.png", "RQDrinkJuice.png", "RQDrinkCoffee.png", "RQChips.png",
        "RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png", "RQHamburgLayerDessert3.png",
        "RQHotDog1.png", "RQHotDog2.png", "RQHotDog3.png"};
    return names;
}

bool ScreenBoard::write(const std::string& resDir, const std::string& shotsDir, const std::string& outPath,
                        int scale) {
    // The pictures of the board's scale; the board is laid out in design units whatever it.
    const std::string pictures = resDir + (scale > 1 ? "/" + std::to_string(scale) + "x" : std::string());
    std::vector<std::filesystem::path> shots;
    if (std::filesystem::is_directory(shotsDir))
        for (const auto& e : std::filesystem::directory_iterator(shotsDir))
            if (e.path().extension() == ".png") shots.push_back(e.path());
    // Directory iteration has no set order, so sorting keeps the board the same from run to run.
    std::sort(shots.begin(), shots.end());

    cairo_surface_t* bubble = load(pictures + "/RQCustomerOrder.png");
    const int bubbleW = bubble ? cairo_image_surface_get_width(bubble) / scale : 104;
    const int bubbleH = bubble ? cairo_image_surface_get_height(bubble) / scale : 96;
    const auto& dishes = dishPictures();
    const int dishCellW = std::max(bubbleW + 8, 150);
    // From top to bottom: the bubble, room for a dish 44 units high enlarged by kZoom, the caption
    // and the gaps. A bubble 96 high gives 96 + 132 + 22 + 16 = 266.
    const int dishCellH = bubbleH + 44 * kZoom / 1 + kCaptionH + 16;

    // Rounds up, so 7 screenshots take (7 + 2) / 3 = 3 rows and none take 0.
    const int shotRows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    const int width = kMargin + kColumns * (kShotW + kMargin);
    // The board's width follows from the screenshot columns, 12 + 3 * 492 = 1488, and the dishes
    // wrap within it: cells 150 wide give 1476 / 150 = 9 columns.
    const int dishColumns = std::max(1, (width - kMargin) / dishCellW);
    const int dishRows = (static_cast<int>(dishes.size()) + dishColumns - 1) / dishColumns;
    const int shotsH = kMargin + shotRows * (kShotH + kCaptionH + kMargin);
    const int ordersH = bubbleH + 40;
    const int height = shotsH + 30 + dishRows * dishCellH + 30 + ordersH + kMargin;

    Canvas c(width, height, scale);
    c.rect(0, 0, width, height);
    c.fill(Colour::hex(0x2f3439));
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double x = kMargin + static_cast<double>(i % kColumns) * (kShotW + kMargin);
        const double y = kMargin + static_cast<double>(i / kColumns) * (kShotH + kCaptionH + kMargin);
        // The factor makes each screenshot 480 wide whatever its own width: 0.6 for 800 pixels,
        // 0.3 for 1600. An unreadable one leaves a red box above its caption.
        if (cairo_surface_t* img = load(shots[i].string())) {
            // A screenshot of the board's scale, shown at the same share of it.
            c.paintSurface(img, x, y, kShotScale * 800 / cairo_image_surface_get_width(img));
            cairo_surface_destroy(img);
        } else {
            c.rect(x, y, kShotW, kShotH);
            c.fill(Palette::red.withAlpha(0.7));
        }
        c.text(shots[i].stem().string(), x + kShotW / 2.0, y + kShotH + kCaptionH / 2.0, 13, Palette::white,
               Canvas::Font::Sans);
    }

    c.text("Dishes in the order bubble, as shown (left) and enlarged three times (right of it)", width / 2.0,
           shotsH + 12, 14, Palette::white, Canvas::Font::SansBold);
    for (std::size_t i = 0; i < dishes.size(); ++i) {
        const double x = kMargin + static_cast<double>(i % dishColumns) * dishCellW;
        const double y = shotsH + 30 + static_cast<double>(i / dishColumns) * dishCellH;
        c.roundRect(x, y, dishCellW - 6, dishCellH - 6, 8);
        c.fill(Colour::hex(0x6b8f71));  // the restaurant wall's tone behind the bubble
        if (bubble) paintCentred(c, bubble, x + (dishCellW - 6) / 2.0, y + 4 + bubbleH / 2.0, 1);
        cairo_surface_t* dish = load(pictures + "/" + dishes[i]);
        if (dish) {
            paintCentred(c, dish, x + (dishCellW - 6) / 2.0, y + 4 + bubbleH / 2.0, 1);
            // Height of the enlarged dish in design units: 88 pixels at scale 2 give 44 * 3 = 132.
            // The white band behind it is 6 higher, 3 on each side.
            const double zh = cairo_image_surface_get_height(dish) / scale * kZoom;
            c.rect(x + 6, y + bubbleH + 10, dishCellW - 18, zh + 6);
            c.fill(Palette::white);
            paintCentred(c, dish, x + (dishCellW - 6) / 2.0, y + bubbleH + 13 + zh / 2, kZoom);
            cairo_surface_destroy(dish);
        }
        c.text(std::to_string(i + 1) + "  " + dishes[i].substr(0, dishes[i].rfind('.')), x + (dishCellW - 6) / 2.0,
               y + dishCellH - 6 - kCaptionH / 2.0, 11, Palette::white, Canvas::Font::Sans);
    }

    // Orders of two and three dishes, laid out as a customer lays them out around the bubble's
    // centre: the first below it, the others above it (side by side when there are three).
    const double ordersY = shotsH + 30 + dishRows * dishCellH + 30;
    c.text("Orders of two and three dishes in their bubble", width / 2.0, ordersY - 12, 14, Palette::white,
           Canvas::Font::SansBold);
    // Numbers from 1 to 14 as captioned above, so 4 is dishes[3]. The cells stand in a single row
    // that does not wrap, so a longer list must still fit the board's width.
    const std::vector<std::vector<int>> orders = {{4, 7, 14}, {2, 5, 12}, {3, 6, 13}, {1, 7, 8},
                                                  {5, 12, 10}, {4, 13}, {6, 11}};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const double cellW = bubbleW + 40;
        const double x = kMargin + static_cast<double>(i) * (cellW + 6);
        c.roundRect(x, ordersY, cellW, ordersH, 8);
        c.fill(Colour::hex(0x6b8f71));
        const double bx = x + cellW / 2, by = ordersY + 8 + bubbleH / 2.0;
        if (bubble) paintCentred(c, bubble, bx, by, 1);
        const auto& order = orders[i];
        for (std::size_t k = 0; k < order.size(); ++k) {
            cairo_surface_t* dish = load(pictures + "/" + dishes[order[k] - 1]);
            // The others keep their places, since each offset depends on k and the dish's own
            // size.
            if (!dish) continue;
            const double w = cairo_image_surface_get_width(dish) / double(scale);
            const double h = cairo_image_surface_get_height(dish) / double(scale);
            double dx = 0, dy = 0;  // from the bubble's centre, y down
            if (order.size() == 2) dy = k == 0 ? h / 2 : -h / 2;
            if (order.size() == 3) {
                // Half of its own size moves each dish so that its edge or corner meets the
                // bubble's centre. Three dishes of 40 x 30 land at (0, 15), (20, -15) and (-20,
                // -15).
                dy = k == 0 ? h / 2 : -h / 2;
                dx = k == 1 ? w / 2 : (k == 2 ? -w / 2 : 0);
            }
            paintCentred(c, dish, bx + dx, by + dy, 1);
            cairo_surface_destroy(dish);
        }
    }
    // Shared by all the cells above, so it is released only here.
    if (bubble) cairo_surface_destroy(bubble);
    // Pictures that failed to load do not affect the result; only writing the board does.
    return c.writePng(outPath);
}

}  // namespace gvart
