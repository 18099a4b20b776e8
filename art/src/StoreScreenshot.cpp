/*
 * Centres a screenshot, scaled to full height, on an outline-coloured ground and saves it as PNG.
 */
#include "StoreScreenshot.h"

#include <cmath>

#include "Canvas.h"
#include "Palette.h"

namespace gvart {

bool StoreScreenshot::write(const std::string& shotPath, const std::string& outPath) {
    cairo_surface_t* shot = cairo_image_surface_create_from_png(shotPath.c_str());
    // Cairo reports a failed load through the surface's status, not a null pointer.
    if (cairo_surface_status(shot) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(shot);
        return false;
    }
    const double w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
    Canvas c(kWidth, kHeight);
    c.rect(0, 0, kWidth, kHeight);
    c.fill(Palette::outline);
    const double s = kHeight / h;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // A 1000 x 600 shot has s = 1.5 and starts at x = 50; one wider than 16:9 starts below 0 and
    // loses both sides.
    cairo_translate(cr, std::round((kWidth - w * s) / 2), 0);
    cairo_scale(cr, s, s);
    // Set after the scaling, which therefore applies to the shot.
    cairo_set_source_surface(cr, shot, 0, 0);
    // Shrunk by a little: the filter that averages every pixel it covers keeps the text sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(shot);
    return c.writePng(outPath);
}

}  // namespace gvart
