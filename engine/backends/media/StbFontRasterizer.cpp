#include "backends/media/StbFontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "gv/Log.h"

namespace gv {
namespace {

constexpr const char* kSansName = "Arial";
constexpr const char* kSerifBoldItalicName = "TimesNewRomanPS-BoldItalicMT";
constexpr std::size_t kMaxRememberedWidths = 4096;

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::vector<int> codepoints(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte such as 0x82 fits no case and gives 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text counts as broken too. Skipping one byte lets
        // the next valid lead byte be picked up again.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of a longer sequence's lead byte, and each further byte
        // adds six. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        int cp = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Font files store numbers high byte first; building them from bytes works for either host byte
// order and for unaligned addresses. The caller makes sure four bytes are there.
std::uint32_t bigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A face stb_truetype may be given: a TrueType or OpenType file whose every table lies inside
// it with its checksum right. stb_truetype trusts its file, and a damaged one can make it read
// anywhere; a face damaged on disk fails its checksums here instead.
bool wholeFace(const std::vector<unsigned char>& bytes) {
    const std::size_t size = bytes.size();
    if (size < 12) return false;
    const std::uint32_t version = bigEndian32(bytes.data());
    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4f54544f /* OTTO */) return false;
    const std::size_t tables = static_cast<std::size_t>(bytes[4]) << 8 | bytes[5];
    // A 12-byte header comes before 16-byte table records, so 10 tables need 172 bytes. Past this
    // test the loop can read every record within the file.
    if (tables == 0 || 12 + 16 * tables > size) return false;
    for (std::size_t t = 0; t < tables; ++t) {
        const unsigned char* record = bytes.data() + 12 + 16 * t;
        const std::uint32_t expected = bigEndian32(record + 4);
        const std::size_t offset = bigEndian32(record + 8), length = bigEndian32(record + 12);
        // Subtracting from the size, rather than adding offset and length, cannot wrap around
        // where size_t has 32 bits.
        if (offset > size || length > size - offset) return false;
        const bool head = std::memcmp(record, "head", 4) == 0;
        std::uint32_t sum = 0;
        const unsigned char* table = bytes.data() + offset;
        std::size_t i = 0;
        // A table's checksum is the sum of its 32-bit words, wrapping at 32 bits. A tail is padded
        // with zeros: 10 bytes make two words, then two bytes and two zeros.
        for (; i + 4 <= length; i += 4) sum += bigEndian32(table + i);
        if (i < length) {
            unsigned char last[4] = {0, 0, 0, 0};
            std::memcpy(last, table + i, length - i);
            sum += bigEndian32(last);
        }
        // The head table's own checksum leaves out its whole-file adjustment.
        if (head && length >= 12) sum -= bigEndian32(table + 8);
        if (sum != expected) return false;
    }
    return true;
}

// There is at least one line, even for an empty text, and a final newline adds an empty one: "a\n"
// gives "a" and "". render() relies on this when it takes one from the count.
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
    std::string path;
    // The fontinfo keeps a pointer into these bytes, so they must stay unchanged and in place once
    // stbtt_InitFont has run.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units; descent is negative

    int xHeight = 0;  // font units
    float scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
    // Vertical scale with the x-height on whole pixels, as a hinted face draws it.
    float snappedScale(int pixelSize) const {
        // With an x-height of 1082 units in an em of 2048, 16 pixels give 8.45 pixels, rounded to
        // 8, so the scale drops from 0.00781 to 8/1082, about 0.00739. An unknown x-height, or one
        // that rounds to nothing, keeps the plain scale.
        const float s = scale(pixelSize);
        if (xHeight <= 0) return s;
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
            // Kerning is added before the pen is stored, so it moves this glyph and not the next.
            // Glyph 0, the missing glyph, also reads as no previous glyph, so nothing is kerned
            // against it.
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

StbFontRasterizer::StbFontRasterizer(std::string fontDir, std::vector<std::string> standIns)
    : fontDir_(std::move(fontDir)), standIns_(std::move(standIns)) {}

StbFontRasterizer::~StbFontRasterizer() {
    // The faces are owned through opened_ alone; chosen_ holds the same pointers and must not
    // delete them again.
    for (auto& [path, face] : opened_) delete face;
}

StbFontRasterizer::Face* StbFontRasterizer::open(const std::string& path) {
    if (auto known = opened_.find(path); known != opened_.end()) return known->second;
    Face* face = new Face;
    face->path = path;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file's size; -1 stands for a file
    // that did not open.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    face->bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!face->bytes.empty() && !(in.seekg(0) && in.read(reinterpret_cast<char*>(face->bytes.data()), size)))
        face->bytes.clear();
    // The order matters: wholeFace() has to pass before stb_truetype sees the bytes. An unreadable
    // file arrives here empty and fails that first test.
    if (!wholeFace(face->bytes) || stbtt_GetFontOffsetForIndex(face->bytes.data(), 0) != 0 ||
        !stbtt_InitFont(&face->info, face->bytes.data(), 0)) {
        delete face;
        face = nullptr;
    } else {
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The top of the letter x is the x-height. A face without that letter leaves it 0, and
        // snappedScale() then does no snapping.
        if (stbtt_GetCodepointBox(&face->info, 'x', &x0, &y0, &x1, &y1)) face->xHeight = y1;
    }
    // A failure is stored as nullptr, so a bad file is not read again.
    opened_[path] = face;
    return face;
}

StbFontRasterizer::Face* StbFontRasterizer::face(const std::string& fontName) {
    const bool known = fontName == kSansName || fontName == kSerifBoldItalicName;
    const std::string file = fontName == kSerifBoldItalicName ? kSerifBoldItalicFile : kSansFile;
    // This comes before the lookup in chosen_, so a new unknown name is still reported when its
    // file was settled earlier under another name.
    if (!known && namesSaid_.insert(fontName).second)
        log("Font %s is not one the game knows: drawing it with %s%s", fontName.c_str(), fontDir_.c_str(), file.c_str());
    if (auto chosen = chosen_.find(file); chosen != chosen_.end()) return chosen->second;

    const std::string path = fontDir_ + file;
    Face* face = open(path);
    if (!face) {
        // The face is damaged or gone: draw with the first one that opens, and say so once.
        std::vector<std::string> others;
        if (file != kSansFile) others.push_back(fontDir_ + kSansFile);
        others.insert(others.end(), standIns_.begin(), standIns_.end());
        for (const std::string& other : others)
            if ((face = open(other))) break;
        if (face) log("Font %s: %s cannot be read, drawing it with %s", fontName.c_str(), path.c_str(), face->path.c_str());
        else log("Font %s: %s cannot be read, and no other face opens: its text is not drawn", fontName.c_str(), path.c_str());
    }
    // Storing the result under the file asked for, even a nullptr, keeps the search and its
    // message from being repeated.
    chosen_[file] = face;
    return face;
}

bool StbFontRasterizer::metrics(const std::string& fontName, int pixelSize, Metrics& out) {
    Face* f = face(fontName);
    if (!f || pixelSize <= 0) return false;
    // The descent is negative, so subtracting it adds. With a scale of 1/128, ascent 1850, descent
    // -430 and gap 70 give a height of ceil(17.8) = 18 and a line skip of ceil(18.4) = 19.
    out.height = static_cast<int>(std::ceil((f->ascent - f->descent) * f->scale(pixelSize)));
    out.lineSkip = static_cast<int>(std::ceil((f->ascent - f->descent + f->lineGap) * f->scale(pixelSize)));
    return true;
}

int StbFontRasterizer::lineWidth(const std::string& fontName, int pixelSize, const std::string& line) {
    Face* f = face(fontName);
    if (!f || pixelSize <= 0) return 0;
    // The path goes into the key instead of the font name, so names drawn with the same face share
    // entries. The zero bytes keep the three parts from running into each other.
    std::string key = std::to_string(pixelSize);
    key += '\0';
    key += f->path;
    key += '\0';
    key += line;
    if (auto known = widths_.find(key); known != widths_.end()) return known->second;
    const int width = static_cast<int>(std::ceil(f->layout(pixelSize, codepoints(line), nullptr)));
    // When full, the whole cache is dropped and refills with the texts still in use, which needs
    // no record of each entry's age.
    if (widths_.size() >= kMaxRememberedWidths) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

bool StbFontRasterizer::render(const std::string& fontName, int pixelSize, const std::string& text, Image& out) {
    Metrics m;
    Face* f = face(fontName);
    if (!f || !metrics(fontName, pixelSize, m)) return false;
    const std::vector<std::string> rows = lines(text);
    int width = 0;
    for (const std::string& row : rows) width = std::max(width, lineWidth(fontName, pixelSize, row));
    // The last row needs its full height, the others just the line skip: three rows with height 18
    // and skip 19 take 18 + 2 * 19 = 56 pixels.
    const int height = m.height + m.lineSkip * static_cast<int>(rows.size() - 1);
    if (width <= 0 || height <= 0) return false;
    out = Image(width, height);
    // Colour is white in every pixel; the glyph loop below writes alpha alone.
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;

    const float s = f->scale(pixelSize);
    // Only the vertical scale is snapped. The horizontal one must stay the scale layout() uses, or
    // glyphs would not fit their advances.
    const float sy = f->snappedScale(pixelSize);
    const int ascent = f->ascentPixels(pixelSize);
    std::vector<unsigned char> coverage;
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
            stbtt_GetGlyphBitmapBoxSubpixel(&f->info, glyph, s, sy, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A glyph without an outline, such as a space, has an empty box; its advance is
            // already in the pens.
            if (gw <= 0 || gh <= 0) continue;
            coverage.assign(static_cast<std::size_t>(gw) * gh, 0);
            stbtt_MakeGlyphBitmapSubpixel(&f->info, coverage.data(), gw, gh, gw, s, sy, shift, 0, glyph);
            for (int y = 0; y < gh; ++y) {
                const int ty = baseline + y0 + y;
                // The box is relative to the pen and baseline, and a glyph may reach past the
                // measured picture, so pixels outside are dropped here and in the column test
                // below.
                if (ty < 0 || ty >= height) continue;
                for (int x = 0; x < gw; ++x) {
                    const int tx = static_cast<int>(whole) + x0 + x;
                    if (tx < 0 || tx >= width) continue;
                    std::uint8_t& alpha = out.row(ty)[tx * 4 + 3];
                    // Neighbouring glyphs can overlap, so coverage adds up and stops at 255: 200 +
                    // 100 gives 255, where a plain byte sum would wrap to 44.
                    alpha = static_cast<std::uint8_t>(std::min(255, alpha + coverage[static_cast<std::size_t>(y) * gw + x]));
                }
            }
        }
    }
    return true;
}

}  // namespace gv
