/*
 * Draws shapes, text and other surfaces into one cairo ARGB32 image and saves it as a PNG. A shape
 * method leaves a path on the shared context cr_; fill, stroke or fillVertical then paints that
 * path and clears it unless told to keep it, so the shape call comes first. The line and text
 * methods do both steps themselves. Colour, line width, font and transform also live on cr_, so
 * they stay in force for later calls unless save and restore enclose them.
 */
#include "Canvas.h"

#include <cmath>

namespace gvart {

Colour Colour::shade(double t) const {
    const double target = t > 0 ? 1.0 : 0.0;
    const double k = std::fabs(t);
    return {r + (target - r) * k, g + (target - g) * k, b + (target - b) * k, a};
}

// cr_ is created from surface_, so surface_ must stay declared before cr_ in the class: members
// are initialised in declaration order.
Canvas::Canvas(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      cr_(cairo_create(surface_)) {
    // Scaling the context enlarges line widths and font sizes too, so painters need not know the
    // scale.
    if (scale != 1) cairo_scale(cr_, scale, scale);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::rect(double x, double y, double w, double h) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
}

// The radius is capped at half the shorter side, so a 14 x 52 box with radius 7 becomes a capsule.
// cairo_arc draws a straight line from the previous arc's end, which supplies three sides; closing
// the path adds the top one.
void Canvas::roundRect(double x, double y, double w, double h, double radius) {
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

// A unit circle is traced under a stretched matrix. The matrix is restored before painting so the
// pen keeps an even width; the path survives the restore. Both radii must be nonzero, as cairo
// rejects a scale of zero.
void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    cairo_close_path(cr_);
}

// Takes x, y pairs; an odd last value is dropped, and an empty list leaves an empty path.
void Canvas::polygon(std::initializer_list<double> xy) {
    cairo_new_path(cr_);
    auto it = xy.begin();
    bool first = true;
    while (it != xy.end()) {
        const double x = *it++;
        if (it == xy.end()) break;
        const double y = *it++;
        if (first) cairo_move_to(cr_, x, y);
        else cairo_line_to(cr_, x, y);
        first = false;
    }
    cairo_close_path(cr_);
}

void Canvas::fill(const Colour& c, bool keepPath) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    if (keepPath) cairo_fill_preserve(cr_);
    else cairo_fill(cr_);
}

void Canvas::stroke(const Colour& c, double lineWidth, bool keepPath) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr_, lineWidth);
    if (keepPath) cairo_stroke_preserve(cr_);
    else cairo_stroke(cr_);
}

// The fill comes first and keeps the path. In the other order it would cover the inner half of the
// outline.
void Canvas::fillOutlined(const Colour& fillColour, const Colour& outline, double lineWidth) {
    fill(fillColour, true);
    stroke(outline, lineWidth);
}

void Canvas::fillVertical(const Colour& top, const Colour& bottom, double y0, double y1, bool keepPath) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    if (keepPath) cairo_fill_preserve(cr_);
    else cairo_fill(cr_);
    // Releases this function's reference; the context holds its own while the pattern is its
    // source.
    cairo_pattern_destroy(p);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Colour& c, double lineWidth) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, lineWidth);
}

void Canvas::selectFont(Font font, double size) {
    switch (font) {
    case Font::Sans:
        cairo_select_font_face(cr_, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        break;
    case Font::SansBold:
        cairo_select_font_face(cr_, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        break;
    case Font::SerifBoldItalic:
        cairo_select_font_face(cr_, "Liberation Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
        break;
    }
    cairo_set_font_size(cr_, size);
}

double Canvas::textWidth(const std::string& s, double size, Font font) {
    selectFont(font, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    return ext.x_advance;
}

// Centres by advance width, not by inked width. With ascent 10 and descent 2 the baseline falls 4
// below cy.
double Canvas::text(const std::string& s, double cx, double cy, double size, const Colour& c, Font font) {
    selectFont(font, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr_, &fext);
    // Centre on the cap height so lines of mixed letters sit alike.
    const double baseline = cy + (fext.ascent - fext.descent) / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - ext.x_advance / 2, baseline);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_show_text(cr_, s.c_str());
    return ext.x_advance;
}

void Canvas::outlinedText(const std::string& s, double cx, double cy, double size, const Colour& c,
                          const Colour& outline, double outlineWidth, Font font) {
    selectFont(font, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr_, &fext);
    const double baseline = cy + (fext.ascent - fext.descent) / 2;
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - ext.x_advance / 2, baseline);
    cairo_text_path(cr_, s.c_str());
    // Stroking before filling hides the inner half of the stroke, so an outlineWidth of 3.5 shows
    // as about 1.75 around the letters.
    stroke(outline, outlineWidth, true);
    fill(c);
}

void Canvas::paintSurface(cairo_surface_t* other, double x, double y, double s, double alpha) {
    cairo_save(cr_);
    // Translating before scaling keeps x and y in the caller's units, unaffected by s.
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, s, s);
    cairo_set_source_surface(cr_, other, 0, 0);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace gvart
