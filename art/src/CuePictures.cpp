// The clear cues: a mark of doneness for the food on the heat, and an outline over each
// selection ring, both drawn to be told apart without their colours.
#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addCuePictures(PictureBook& book) {
    const struct {
        const char* name;
        Doneness doneness;
    } marks[] = {{"RQCueRaw.png", Doneness::Raw}, {"RQCueCooked.png", Doneness::Done}, {"RQCueBurnt.png", Doneness::Burnt}};
    for (const auto& m : marks)
        book.add(m.name, [d = m.doneness](Canvas& c) { DrawKit::donenessMark(c, c.width() / 2.0, c.height() / 2.0, c.width(), d); });

    // Each outline has its ring's picture size and shape (the mustard bottle's hugs the bottle:
    // with the grill's pictures).
    const struct {
        const char* name;
        bool round;
    } outlines[] = {
        {"RQHamburgLayerBreadBelowSelectedOutline.png", false}, {"RQHamburgLayerLettuceSelectedOutline.png", false},
        {"RQHamburgLayerCheeseSelectedOutline.png", false},     {"RQHamburgLayerBreadUpsideSelectedOutline.png", false},
        {"RQHotDogBreadSelectedOutline.png", false},            {"RQHotDogTomatoSelectedOutline.png", false},
        {"RQHamburgLayerSelectedSteakContainerOutline.png", false}, {"RQHotStoveSelectedOutline.png", false},
        {"RQSteakSelectedOutline.png", false},                  {"RQHamburgSaucerSelectedOutline.png", false},
        {"RQChipsLayerBoxWithChipsSelectedOutline.png", false}, {"RQChipsLayerChipsSelectedOutline.png", true},
        {"RQSelectedCupsOutline.png", false},                   {"RQSelectedCup1Outline.png", false},
        {"RQSelectedCupOutline.png", false},                    {"RQDessert1SelectedOutline.png", true},
        {"RQDessert2SelectedOutline.png", true},                {"RQDessert3SelectedOutline.png", true},
    };
    for (const auto& o : outlines) book.add(o.name, [round = o.round](Canvas& c) { DrawKit::selectionOutline(c, round); });

    // The lit station button: around the button's face.
    book.add("RQGameViewMenuSelectedOutline.png", [](Canvas& c) {
        const double w = c.width(), h = c.height();
        DrawKit::outlineAround(c, {[&] { c.roundRect(3.5, 3.5, w - 7, h - 7, std::min(w, h) * 0.28); }}, 3.0);
    });
}

}  // namespace gvart
