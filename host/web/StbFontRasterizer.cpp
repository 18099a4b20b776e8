/*
 * Measures text and draws it into white pictures whose alpha holds the glyph shapes. Each call
 * turns the font name into a file, takes the face from a cache that loads it on first use, and
 * decodes the UTF-8 line by line. Measuring and drawing place glyphs through the same layout
 * routine, so a picture is as wide as its measured longest line. A face that does not open, or a
 * pixel size of zero or less, makes measuring give 0 and the other calls false.
 */
#include "StbFontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "gv/Log.h"

namespace web {
namespace {

constexpr const char* kSansFile = "LiberationSans-Regular.ttf";
constexpr const char* kSerifBoldItalicFile = "LiberationSerif-BoldItalic.ttf";

const char* fileFor(const std::string& fontName) {
    return fontName == "TimesNewRomanPS-BoldItalicMT" ? kSerifBoldItalicFile : kSansFile;
}

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::vector<int> codepoints(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte matches nothing and gives 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so
        // decoding picks up again at the next.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, then each further byte adds six bits: C3 A9
        // gives 3, then 3 * 64 + 41 = 233, U+00E9.
        int cp = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Always gives at least one row: empty text is one empty row, and a trailing newline adds an empty
// last row. The height sum in render relies on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    out.push_back(text.substr(start));
    return out;
}

}  // namespace

struct StbFontRasterizer::Face {
    // The font info points into these bytes, so they must stay unchanged for as long as the face
    // is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units; descent is negative

    int xHeight = 0;  // font units
    float scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
    // Vertical scale with the x-height on whole pixels, as a hinted face draws it.
    float snappedScale(int pixelSize) const {
        const float s = scale(pixelSize);
        if (xHeight <= 0) return s;
        // With an x-height of 1000 units and a scale of 0.0088, 8.8 pixels round to 9 and the
        // scale becomes 0.009. Sizes so small that this rounds to 0 keep the plain scale.
        const float pixels = std::round(static_cast<float>(xHeight) * s);
        return pixels > 0 ? pixels / static_cast<float>(xHeight) : s;
    }
    int ascentPixels(int pixelSize) const { return static_cast<int>(std::ceil(ascent * scale(pixelSize))); }

    // Pen positions (in pixels, unrounded) of each glyph of a line, and the line's advance.
    float layout(int pixelSize, const std::vector<int>& text, std::vector<float>* pens) const {
        const float s = scale(pixelSize);
        float pen = 0;
        int previous = 0;
        for (int cp : text) {
            const int glyph = stbtt_FindGlyphIndex(&info, cp);
            // Kerning is rounded apart from the advance, so every pen position stays a whole
            // number. Glyph 0, the missing glyph, gets no kerning after it.
            if (previous) pen += std::round(s * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph)));
            if (pens) pens->push_back(pen);
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
            // Whole-pixel advances, as a hinted face gives them: glyphs start on whole pixels.
            pen += std::round(s * static_cast<float>(advance));
            previous = glyph;
        }
        return pen;
    }
};

StbFontRasterizer::StbFontRasterizer(std::string fontDir) : fontDir_(std::move(fontDir)) {}

StbFontRasterizer::~StbFontRasterizer() {
    for (auto& [name, face] : faces_) delete face;
}

StbFontRasterizer::Face* StbFontRasterizer::face(const std::string& fontName) {
    const std::string file = fileFor(fontName);
    // Keyed by file, so all names that fall back to the sans face share one copy. A null entry
    // counts as found: a file that failed is neither read nor logged again.
    if (auto found = faces_.find(file); found != faces_.end()) return found->second;
    Face* face = new Face;
    std::ifstream in(fontDir_ + file, std::ios::binary);
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty test has to come first, as the font calls read from the data at once.
    if (face->bytes.empty() || !stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
        gv::log("Font %s does not open: text in \"%s\" is not drawn", file.c_str(), fontName.c_str());
        delete face;
        face = nullptr;
    } else {
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (stbtt_GetCodepointBox(&face->info, 'x', &x0, &y0, &x1, &y1)) face->xHeight = y1;
    }
    faces_[file] = face;
    return face;
}

bool StbFontRasterizer::metrics(const std::string& fontName, int pixelSize, Metrics& out) {
    Face* f = face(fontName);
    if (!f || pixelSize <= 0) return false;
    // Descent is negative, so subtracting it adds. Ascent 1850, descent -420 and gap 60 at scale
    // 0.01 give a height of ceil(22.7) = 23 and a skip of ceil(23.3) = 24.
    out.height = static_cast<int>(std::ceil((f->ascent - f->descent) * f->scale(pixelSize)));
    out.lineSkip = static_cast<int>(std::ceil((f->ascent - f->descent + f->lineGap) * f->scale(pixelSize)));
    return true;
}

int StbFontRasterizer::lineWidth(const std::string& fontName, int pixelSize, const std::string& line) {
    Face* f = face(fontName);
    if (!f || pixelSize <= 0) return 0;
    return static_cast<int>(std::ceil(f->layout(pixelSize, codepoints(line), nullptr)));
}

bool StbFontRasterizer::render(const std::string& fontName, int pixelSize, const std::string& text, gv::Image& out) {
    Metrics m;
    Face* f = face(fontName);
    if (!f || !metrics(fontName, pixelSize, m)) return false;
    const std::vector<std::string> rows = lines(text);
    int width = 0;
    for (const std::string& row : rows) width = std::max(width, lineWidth(fontName, pixelSize, row));
    // The last line needs no gap below it: three rows at height 23 and skip 24 make 71 pixels.
    const int height = m.height + m.lineSkip * static_cast<int>(rows.size() - 1);
    // Text without any advance, such as an empty string, ends here with the caller's image
    // untouched.
    if (width <= 0 || height <= 0) return false;
    out = gv::Image(width, height);
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;

    const float s = f->scale(pixelSize);
    const int ascent = f->ascentPixels(pixelSize);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<int> text32 = codepoints(rows[r]);
        std::vector<float> pens;
        f->layout(pixelSize, text32, &pens);
        const int baseline = ascent + m.lineSkip * static_cast<int>(r);
        for (std::size_t g = 0; g < text32.size(); ++g) {
            const int glyph = stbtt_FindGlyphIndex(&f->info, text32[g]);
            const float whole = std::floor(pens[g]);
            const float shift = pens[g] - whole;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            const float sy = f->snappedScale(pixelSize);
            // The box and the bitmap below must be asked for with the same scales and shift, or
            // the glyph would not fit its buffer. Only the vertical scale is snapped, so widths
            // still agree with the layout.
            stbtt_GetGlyphBitmapBoxSubpixel(&f->info, glyph, s, sy, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box; its advance is already in the pens.
            if (gw <= 0 || gh <= 0) continue;
            std::vector<unsigned char> coverage(static_cast<std::size_t>(gw) * gh);
            stbtt_MakeGlyphBitmapSubpixel(&f->info, coverage.data(), gw, gh, gw, s, sy, shift, 0, glyph);
            for (int y = 0; y < gh; ++y) {
                // The box is relative to the baseline with y pointing down, so y0 is negative for
                // ink above it. Ink outside the picture is clipped.
                const int ty = baseline + y0 + y;
                if (ty < 0 || ty >= height) continue;
                for (int x = 0; x < gw; ++x) {
                    const int tx = static_cast<int>(whole) + x0 + x;
                    if (tx < 0 || tx >= width) continue;
                    std::uint8_t& alpha = out.row(ty)[tx * 4 + 3];
                    // Neighbouring glyphs may overlap, so coverage adds up and stops at 255; 200 +
                    // 100 would otherwise wrap to 44.
                    alpha = static_cast<std::uint8_t>(std::min(255, alpha + coverage[static_cast<std::size_t>(y) * gw + x]));
                }
            }
        }
    }
    return true;
}

}  // namespace web
