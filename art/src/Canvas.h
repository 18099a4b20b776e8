#pragma once
// A picture being drawn: a cairo image surface with the few shape and text helpers the
// painters share. Coordinates are design units from the top-left corner, y down (cairo's own);
// a canvas of scale 2 or 3 has that many pixels a unit, so the same painter draws the picture
// for finer screens.
#include <cairo.h>

#include <string>

namespace gvart {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
    static Colour hex(unsigned rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Mixes toward white (t > 0) or black (t < 0) by |t|.
    Colour shade(double t) const;
};

class Canvas {
public:
    // `width` x `height` design units, drawn on width * scale x height * scale pixels.
    Canvas(int width, int height, int scale = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }    // design units
    int height() const { return height_; }  // design units
    int scale() const { return scale_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Paths (each starts a new path).
    void rect(double x, double y, double w, double h);
    void roundRect(double x, double y, double w, double h, double radius);
    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    void polygon(std::initializer_list<double> xy);

    // Painting the current path.
    void fill(const Colour& c, bool keepPath = false);
    void stroke(const Colour& c, double lineWidth, bool keepPath = false);
    // The cartoon look: flat fill with a dark outline.
    void fillOutlined(const Colour& fillColour, const Colour& outline, double lineWidth);
    // A vertical two-stop gradient over the current path.
    void fillVertical(const Colour& top, const Colour& bottom, double y0, double y1, bool keepPath = false);

    void line(double x0, double y0, double x1, double y1, const Colour& c, double lineWidth);

    enum class Font { Sans, SansBold, SerifBoldItalic };
    // Text centred on (cx, cy); returns the text width.
    double text(const std::string& s, double cx, double cy, double size, const Colour& c,
                Font font = Font::SansBold);
    // Text with a coloured outline behind it (titles on busy backgrounds).
    void outlinedText(const std::string& s, double cx, double cy, double size, const Colour& c,
                      const Colour& outline, double outlineWidth, Font font = Font::SansBold);
    double textWidth(const std::string& s, double size, Font font = Font::SansBold);

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double radians) { cairo_rotate(cr_, radians); }
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
    void clipToPath() { cairo_clip(cr_); }

    // Draws another surface at (x, y), scaled by s.
    void paintSurface(cairo_surface_t* other, double x, double y, double s = 1.0, double alpha = 1.0);

    bool writePng(const std::string& path) const;

private:
    void selectFont(Font font, double size);

    int width_, height_, scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace gvart
