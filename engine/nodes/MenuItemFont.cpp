#include <algorithm>
#include <cmath>

#include "gv/Director.h"
#include "gv/EngineContext.h"
#include "gv/Menu.h"
#include "gv/Renderer.h"
#include "gv/TextureCache.h"

namespace gv {
namespace {

constexpr float kInitialDefaultFontSize = 32;
// The plate reaches this far past the content box, in font sizes: room beside the first and
// last letters, and enough below for the descenders to clear the outline.
constexpr float kPlateMarginX = 0.45f;
constexpr float kPlateMarginY = 0.14f;
constexpr Color3B kPressedPlate{200, 200, 200};
// How far past its far cut a cell reaches, in output pixels: less than the half pixel to the
// next pixel's edge, more than the rounding of the renderer's sums.
constexpr float kCellReach = 0.01f;

// The run's text item settings, as the game set them at launch.
struct TextItems : EngineContext::RunState {
    float fontSize = kInitialDefaultFontSize;
    std::string fontName = "Arial";
    std::string plate;
};

TextItems& settings() { return EngineContext::current().runState<TextItems>(); }

// One third of a plate picture's side, the corner's share; the cut falls on whole design units.
float third(int pixels) { return static_cast<float>(pixels / 3); }

}  // namespace

MenuItemFont* MenuItemFont::create(const std::string& text, MenuCallback cb) {
    auto* item = new MenuItemFont();
    if (item->init(text, std::move(cb))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemFont::init(const std::string& text, MenuCallback cb) {
    if (!Node::init()) return false;
    label_ = Label::create(text, settings().fontName, settings().fontSize);
    if (!label_) return false;
    setCallback(std::move(cb));
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    setContentSize(label_->getContentSize());
    if (!settings().plate.empty()) plate_ = TextureCache::instance().addImage(settings().plate);
    return true;
}

void MenuItemFont::setDefaultFontSize(float s) { settings().fontSize = s; }
float MenuItemFont::defaultFontSize() { return settings().fontSize; }
void MenuItemFont::setDefaultFontName(const std::string& n) { settings().fontName = n; }
const std::string& MenuItemFont::defaultFontName() { return settings().fontName; }
void MenuItemFont::setPlatePicture(const std::string& fileName) { settings().plate = fileName; }
const std::string& MenuItemFont::platePicture() { return settings().plate; }

void MenuItemFont::setFontSize(float s) {
    label_->setFontSize(s);
    setContentSize(label_->getContentSize());
}

float MenuItemFont::getFontSize() const { return label_->getFontSize(); }

void MenuItemFont::setColor(const Color3B& c) {
    MenuItem::setColor(c);
    label_->setColor(c);
}

void MenuItemFont::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

std::string MenuItemFont::textValue() const { return label_->getString(); }

void MenuItemFont::draw(Renderer& r, const Affine& world, unsigned char parentOpacity) {
    if (!plate_) return;
    Texture* picture = plate_.get();
    const float size = label_->getFontSize();
    const Size box = getContentSize();
    const float marginX = size * kPlateMarginX, marginY = size * kPlateMarginY;
    const float left = -marginX, bottom = -marginY;
    const float width = box.width + 2 * marginX, height = box.height + 2 * marginY;

    const float pictureW = picture->size().width, pictureH = picture->size().height;
    const float cornerW = third(static_cast<int>(pictureW)), cornerH = third(static_cast<int>(pictureH));
    // Corners shrink alike when the plate is smaller than two of them.
    float shrink = 1;
    if (cornerW > 0) shrink = std::min(shrink, width / (2 * cornerW));
    if (cornerH > 0) shrink = std::min(shrink, height / (2 * cornerH));
    const float plateCornerW = cornerW * shrink, plateCornerH = cornerH * shrink;

    // Columns left to right, rows bottom to top on the plate; the picture's rows run from its
    // top, so the plate's bottom row takes the picture's last third.
    const float sourceX[] = {0, cornerW, pictureW - cornerW};
    const float sourceW[] = {cornerW, pictureW - 2 * cornerW, cornerW};
    const float sourceY[] = {pictureH - cornerH, cornerH, 0};
    const float sourceH[] = {cornerH, pictureH - 2 * cornerH, cornerH};
    // Where the item stands upright the cuts between cells fall in the middle of the output's
    // pixels, and each cell reaches a hair past the next cut: a renderer that puts each quad
    // on whole pixels by itself (truncating its corner and its size) then fills every pixel
    // between two cuts exactly once, at any scale, so no seam shows between the cells.
    const bool upright = world.b == 0 && world.c == 0 && world.a != 0 && world.d != 0;
    const Size design = Director::instance().getWinSize();
    const Size target = r.targetSize();
    const float pixelsX = design.width > 0 && target.width > 0 ? target.width / design.width : 1;
    const float pixelsY = design.height > 0 && target.height > 0 ? target.height / design.height : 1;
    // Output rows count down from the top: a cut half a pixel below a whole row up the design.
    const auto snapX = [&](float x) {
        return upright ? ((std::round((world.a * x + world.tx) * pixelsX) + 0.5f) / pixelsX - world.tx) / world.a : x;
    };
    const auto snapY = [&](float y) {
        return upright ? ((std::round((world.d * y + world.ty) * pixelsY) - 0.5f) / pixelsY - world.ty) / world.d : y;
    };
    const float cutX[] = {snapX(left), snapX(left + plateCornerW), snapX(left + width - plateCornerW),
                          snapX(left + width)};
    const float cutY[] = {snapY(bottom), snapY(bottom + plateCornerH), snapY(bottom + height - plateCornerH),
                          snapY(bottom + height)};
    const float reachX = upright ? kCellReach / (std::fabs(world.a) * pixelsX) : 0;
    const float reachY = upright ? kCellReach / (std::fabs(world.d) * pixelsY) : 0;

    const Color3B tint = isSelected() ? kPressedPlate : kWhite;
    const auto opacity = static_cast<unsigned char>(static_cast<unsigned>(getOpacity()) * parentOpacity / 255);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float cellW = cutX[col + 1] - cutX[col], cellH = cutY[row + 1] - cutY[row];
            if (cellW <= 0 || cellH <= 0 || sourceW[col] <= 0 || sourceH[row] <= 0) continue;
            const Affine at = Affine{1, 0, 0, 1, cutX[col], cutY[row]}.concat(world);
            r.drawTexture(picture, Rect(sourceX[col], sourceY[row], sourceW[col], sourceH[row]),
                          Size(cellW + reachX, cellH + reachY), at, tint, opacity);
        }
}

}  // namespace gv
