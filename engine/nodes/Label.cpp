#include "gv/Label.h"

#include <algorithm>

#include "gv/Backends.h"
#include "gv/Director.h"
#include "gv/Renderer.h"

namespace gv {

// The rendered picture of the current text, made at the first draw after a change of the
// text or of the output's scale.
struct Label::Cache {
    Texture* texture = nullptr;  // retained
    float scale = 1;             // output pixels a design point it was rendered for
    bool stale = true;
    ~Cache() {
        if (texture) texture->release();
    }
};

namespace {

int pixelSizeOf(float size) { return std::max(1, static_cast<int>(size + 0.5f)); }

// Size of the text as rendered: lines stacked at the font's line skip, the widest line wide.
Size measure(const std::string& fontName, int pixelSize, const std::string& text) {
    FontRasterizer* fonts = Backends::fontRasterizer();
    FontRasterizer::Metrics metrics;
    if (!fonts || !fonts->metrics(fontName, pixelSize, metrics)) return {};
    int widest = 0, lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) widest = std::max(widest, fonts->lineWidth(fontName, pixelSize, line));
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (text.empty()) return {0, static_cast<float>(metrics.height)};
    const int height = lines == 1 ? metrics.height : lines * metrics.lineSkip;
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return makeAuto<Label>(text, fontName, fontSize);
}

Label::~Label() = default;

bool Label::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    cache_ = std::make_unique<Cache>();
    text_ = text;
    font_ = fontName;
    size_ = fontSize;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    refresh();
}

void Label::refresh() {
    setContentSize(measure(font_, pixelSizeOf(size_), text_));
    if (cache_) cache_->stale = true;
}

void Label::draw(Renderer& r, const Affine& world, unsigned char parentOpacity) {
    if (!cache_ || text_.empty()) return;
    // Rasterised for the output's own pixels, and drawn over the same box in design units.
    const float scale = Director::instance().getOutputScale();
    if (cache_->stale || cache_->scale != scale) {
        if (cache_->texture) cache_->texture->release();
        cache_->texture =
            TextureCache::instance().textTexture(text_, font_, static_cast<float>(pixelSizeOf(size_)), scale);
        if (cache_->texture) cache_->texture->retain();
        cache_->scale = scale;
        cache_->stale = false;
    }
    Texture* t = cache_->texture;
    if (!t) return;
    const unsigned opacity = static_cast<unsigned>(getOpacity()) * parentOpacity / 255;
    const Rect source(0, 0, t->size().width, t->size().height);
    drawOutline(r, t, source, world, static_cast<unsigned char>(opacity));
    r.drawTexture(t, source, getContentSize(), world, getColor(), static_cast<unsigned char>(opacity));
}

void Label::setOutline(Color3B color, float width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0.0f, width);
}

// The text's own picture tinted with the outline's colour, shifted out by the width in eight
// directions, all in the label's own units, so the ring scales with the text.
void Label::drawOutline(Renderer& r, Texture* texture, const Rect& source, const Affine& world,
                        unsigned char opacity) const {
    if (outlineWidth_ <= 0) return;
    constexpr float kDiagonal = 0.70710678f;
    constexpr Vec2 kDirections[] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
    for (const Vec2 d : kDirections) {
        const Affine shift{1, 0, 0, 1, outlineWidth_ * d.x, outlineWidth_ * d.y};
        r.drawTexture(texture, source, getContentSize(), shift.concat(world), outlineColor_, opacity);
    }
}

}  // namespace gv
