/*
 * Measures and draws text with SDL_ttf, using the faces FontResolver opens and keeps. Without a
 * face, metrics() and render() return false and a line is 0 wide. render() gives white pixels
 * whose alpha carries the glyph shapes, copied into an Image.
 */
#include "backends/sdl/SdlFontRasterizer.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "backends/sdl/FontResolver.h"
#include "gv/Log.h"

namespace gv {

bool SdlFontRasterizer::metrics(const std::string& fontName, int pixelSize, Metrics& out) {
    TTF_Font* font = FontResolver::font(fontName, pixelSize);
    if (!font) return false;
    out.height = TTF_FontHeight(font);
    out.lineSkip = TTF_FontLineSkip(font);
    return true;
}

int SdlFontRasterizer::lineWidth(const std::string& fontName, int pixelSize, const std::string& line) {
    TTF_Font* font = FontResolver::font(fontName, pixelSize);
    if (!font) return 0;
    // Labels keep being set to the same few texts (money, counts, captions), and shaping a line
    // costs far more than looking it up. Faces stay open for the process, so a face is a key.
    constexpr std::size_t kMaxRememberedLines = 4096;
    // FontResolver opens a separate face for each pixel size, so the pointer stands for the size
    // as well. The limit counts lines per face.
    static std::unordered_map<TTF_Font*, std::unordered_map<std::string, int>> widths;
    auto& known = widths[font];
    if (auto it = known.find(line); it != known.end()) return it->second;
    int w = 0, h = 0;
    // A failed measurement returns 0 without being stored, so the next call tries again.
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    if (known.size() >= kMaxRememberedLines) known.clear();
    known.emplace(line, w);
    return w;
}

bool SdlFontRasterizer::render(const std::string& fontName, int pixelSize, const std::string& text, Image& out) {
    TTF_Font* font = FontResolver::font(fontName, pixelSize);
    if (!font) return false;
    const SDL_Color white{255, 255, 255, 255};
    // The plain call draws a single line; the wrapped one, given width 0, breaks at newlines only.
    SDL_Surface* drawn = text.find('\n') == std::string::npos
                             ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                             : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!drawn) {
        log("Text not rendered: %s", TTF_GetError());
        return false;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on either byte order, which the raw copy
    // below needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return false;
    out = Image(rgba->w, rgba->h);
    // Rows are copied singly because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.row(y), static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace gv
