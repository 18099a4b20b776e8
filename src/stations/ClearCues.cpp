/*
 * Adds the doneness marks and selection outlines as child sprites of the things they belong to.
 * Fixed tags serve as the only record of them: mark and outline look for the tagged child before
 * making one, so an item holds at most one of each from here. The preference is read at each call,
 * so a change takes effect at the next mark or outline without redrawing what is already shown.
 */
#include "stations/ClearCues.h"

#include "data/PreferenceKeys.h"
#include "gv/Sprite.h"
#include "gv/SpriteFrame.h"

namespace {

// Each selection marker's picture and the outline drawn for it, of the same size.
constexpr const char* kOutlines[][2] = {
    {"RQHamburgLayerSelectedSteakContainer.png", "RQHamburgLayerSelectedSteakContainerOutline.png"},
    {"RQHotStoveSelected.png", "RQHotStoveSelectedOutline.png"},
    {"RQSteakSelected.png", "RQSteakSelectedOutline.png"},
    {"RQHamburgSaucerSelected.png", "RQHamburgSaucerSelectedOutline.png"},
    {"RQHamburgLayerBreadUpsideSelected.png", "RQHamburgLayerBreadUpsideSelectedOutline.png"},
    {"RQHamburgLayerLettuceSelected.png", "RQHamburgLayerLettuceSelectedOutline.png"},
    {"RQHamburgLayerCheeseSelected.png", "RQHamburgLayerCheeseSelectedOutline.png"},
    {"RQHamburgLayerBreadBelowSelected.png", "RQHamburgLayerBreadBelowSelectedOutline.png"},
    {"RQHotDogBreadSelected.png", "RQHotDogBreadSelectedOutline.png"},
    {"RQHotDogTomatoSelected.png", "RQHotDogTomatoSelectedOutline.png"},
    {"RQSaladContainerSelected.png", "RQSaladContainerSelectedOutline.png"},
    {"RQChipsLayerChipsSelected.png", "RQChipsLayerChipsSelectedOutline.png"},
    {"RQChipsLayerBoxWithChipsSelected.png", "RQChipsLayerBoxWithChipsSelectedOutline.png"},
    {"RQDessert1Selected.png", "RQDessert1SelectedOutline.png"},
    {"RQDessert2Selected.png", "RQDessert2SelectedOutline.png"},
    {"RQDessert3Selected.png", "RQDessert3SelectedOutline.png"},
    {"RQSelectedCups.png", "RQSelectedCupsOutline.png"},
    {"RQSelectedCup.png", "RQSelectedCupOutline.png"},
    {"RQSelectedCup1.png", "RQSelectedCup1Outline.png"},
    // The station in view: its button is lit.
    {"RQGameViewMenuChipsSelected.png", "RQGameViewMenuSelectedOutline.png"},
    {"RQGameViewMenuDrinkSelected.png", "RQGameViewMenuSelectedOutline.png"},
    {"RQGameViewMenuHamburgSelected.png", "RQGameViewMenuSelectedOutline.png"},
};

}  // namespace

bool ClearCues::on() { return prefs::clearCues(); }

const char* ClearCues::markPicture(Doneness d) {
    switch (d) {
        case Doneness::Raw: return "RQCueRaw.png";
        case Doneness::Cooked: return "RQCueCooked.png";
        case Doneness::Burnt: return "RQCueBurnt.png";
    }
    // Reached only by a value outside the enumeration, as each named doneness returns above.
    return nullptr;
}

// The first call makes the sprite; later calls reuse it, changing its picture only if the doneness
// has changed. A batch of fries thus gets its raw mark on landing, and the same sprite turns into
// the cooked one. The z value counts only when the sprite is made. With the setting off, a mark
// already there stays untouched.
void ClearCues::mark(gv::Node* item, Doneness d, gv::Vec2 at, int z) {
    if (!item || !on()) return;
    const char* picture = markPicture(d);
    auto* shown = dynamic_cast<gv::Sprite*>(item->getChildByTag(kMarkTag));
    if (!shown) {
        shown = gv::Sprite::create(picture);
        if (!shown) return;
        item->addChild(shown, z, kMarkTag);
    } else if (shown->imageName() != picture) {
        if (gv::SpriteFrame* frame = gv::SpriteFrame::createWithFile(picture)) shown->setDisplayFrame(frame);
    }
    // Set on every call, for reused marks too, so the caller can move the mark by marking again.
    shown->setPosition(at);
}

// Matches the whole file name exactly, so a new marker picture needs its own row in the table. The
// pointer returned is to a string literal and stays valid.
const char* ClearCues::outlinePicture(const std::string& marker) {
    for (const auto& pair : kOutlines)
        if (marker == pair[0]) return pair[1];
    return nullptr;
}

void ClearCues::outline(gv::Sprite* marker) {
    // A marker that already has its outline keeps it, so repeated calls do not stack sprites.
    if (!marker || !on() || marker->getChildByTag(kOutlineTag)) return;
    const char* picture = outlinePicture(marker->imageName());
    if (!picture) return;
    gv::Sprite* line = gv::Sprite::create(picture);
    if (!line) return;
    const gv::Size size = marker->getContentSize();
    // The position is in the marker's own space, measured from its lower-left corner: on a 120 by
    // 80 marker the outline centres on (60, 40) and covers it, as both pictures have the same
    // size.
    line->setPosition(size.width / 2, size.height / 2);
    marker->addChild(line, 0, kOutlineTag);
}

// Does not ask for the setting, so an outline laid while the cues were on still comes off after
// they are turned off. Without an outline it does nothing.
void ClearCues::removeOutline(gv::Node* marker) {
    if (!marker) return;
    if (gv::Node* line = marker->getChildByTag(kOutlineTag)) line->removeFromParent();
}
