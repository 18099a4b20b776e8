/*
 * Samples the outermost pixels of a drawn canvas and boils each edge down to a short list of mean
 * colours as hex strings. measure flushes the surface, then has edgePixels copy one edge at a time
 * and averages the copy in near-equal stretches. An edge that comes back empty is skipped, so its
 * list in the result stays empty too.
 */
#include "EdgeStops.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gvart {
namespace {

// One edge's pixels, outermost column or row, in order; empty when any of them is not opaque.
std::vector<std::uint32_t> edgePixels(cairo_surface_t* surface, int edge) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool column = edge < 2;
    const int count = column ? h : w;
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int x = column ? (edge == 0 ? 0 : w - 1) : i;
        const int y = column ? i : (edge == 2 ? 0 : h - 1);
        std::uint32_t argb;
        std::memcpy(&argb, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
        // One pixel below full alpha discards the whole edge. Cairo premultiplies colour by alpha,
        // so only at 0xff are the stored channels the real colour.
        if ((argb >> 24) != 0xff) return {};
        out.push_back(argb);
    }
    return out;
}

}  // namespace

bool EdgeStops::empty() const {
    for (const auto& e : edges)
        if (!e.empty()) return false;
    return true;
}

EdgeStops EdgeStops::measure(const Canvas& canvas) {
    cairo_surface_t* surface = canvas.surface();
    // Cairo may hold back drawing, so it must be flushed before the pixel memory is read directly.
    cairo_surface_flush(surface);
    EdgeStops stops;
    for (int edge = 0; edge < 4; ++edge) {
        const std::vector<std::uint32_t> pixels = edgePixels(surface, edge);
        if (pixels.empty()) continue;
        const int units = edge < 2 ? canvas.height() : canvas.width();
        // Counted in canvas units, not pixels: 203 units give 10 stretches, and 8 units still give
        // one.
        const long count = std::max(1L, std::lround(static_cast<double>(units) / kStretch));
        const std::size_t length = pixels.size();
        for (long s = 0; s < count; ++s) {
            // Multiplying before dividing leaves no gap or overlap: 203 pixels in 10 stretches
            // start at 0, 20, 40, 60, 81 and end at 203.
            const std::size_t from = length * static_cast<std::size_t>(s) / static_cast<std::size_t>(count);
            const std::size_t to = length * static_cast<std::size_t>(s + 1) / static_cast<std::size_t>(count);
            double sum[3] = {0, 0, 0};
            for (std::size_t i = from; i < to; ++i)
                for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>((pixels[i] >> (16 - 8 * c)) & 0xff);
            const double n = static_cast<double>(to - from);
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<unsigned>(std::lround(sum[0] / n)),
                          static_cast<unsigned>(std::lround(sum[1] / n)), static_cast<unsigned>(std::lround(sum[2] / n)));
            stops.edges[static_cast<std::size_t>(edge)].push_back(hex);
        }
    }
    return stops;
}

}  // namespace gvart
