/*
 * Fills the map from picture names to painters when a book is constructed, then draws an entry by
 * looking up its name, with a tinted, labelled plate as the fallback.
 */
#include "PictureBook.h"

#include "Palette.h"

namespace gvart {

PictureBook::PictureBook() {
    addScreenPictures(*this);
    addFloorPictures(*this);
    addDishPictures(*this);
    addGrillPictures(*this);
    addFriesPictures(*this);
    addDrinkPictures(*this);
    addCustomerPictures(*this);
    addTutorialPictures(*this);
    addCuePictures(*this);
    addIconPictures(*this);
}

void PictureBook::paint(Canvas& canvas, const PictureEntry& entry) const {
    const auto it = painters_.find(entry.name);
    if (it == painters_.end()) paintPlaceholder(canvas, entry);
    else it->second(canvas);
}

void PictureBook::paintPlaceholder(Canvas& c, const PictureEntry& entry) {
    // FNV-1a over the name's bytes, wrapping as unsigned; its low 24 bits give the colour, so a
    // name keeps its tint between runs.
    unsigned hash = 2166136261u;
    for (unsigned char ch : entry.name) hash = (hash ^ ch) * 16777619u;
    const Colour tint = Colour::hex(hash & 0xffffff).shade(0.45);
    const double w = c.width(), h = c.height();
    c.roundRect(1, 1, w - 2, h - 2, std::min(w, h) * 0.15);
    c.fillOutlined(tint, Palette::outline, 2);
    std::string label = entry.name.substr(0, entry.name.rfind('.'));
    // Matches only at the start: "RQBack.png" is labelled "Back".
    if (label.rfind("RQ", 0) == 0) label = label.substr(2);
    double size = std::min(h * 0.3, 14.0);
    while (size > 5 && c.textWidth(label, size) > w - 4) size -= 1;
    c.text(label, w / 2, h / 2, size, Palette::outline);
}

}  // namespace gvart
