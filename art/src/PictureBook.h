#pragma once
// Which painter draws which picture. A name without a painter of its own gets a labelled
// placeholder of its manifest size, so a newly listed picture never breaks the build.
#include <functional>
#include <map>
#include <string>

#include "Canvas.h"
#include "Manifest.h"

namespace gvart {

using Painter = std::function<void(Canvas&)>;

class PictureBook {
public:
    PictureBook();  // registers every painter of the game's pictures
    void add(const std::string& name, Painter painter) { painters_[name] = std::move(painter); }
    bool has(const std::string& name) const { return painters_.count(name) != 0; }
    // Draws the entry at its manifest size.
    void paint(Canvas& canvas, const PictureEntry& entry) const;
    static void paintPlaceholder(Canvas& canvas, const PictureEntry& entry);

private:
    std::map<std::string, Painter> painters_;
};

// Painters grouped by the part of the game they belong to (one file each).
void addScreenPictures(PictureBook& book);
void addFloorPictures(PictureBook& book);
void addDishPictures(PictureBook& book);
void addGrillPictures(PictureBook& book);
void addFriesPictures(PictureBook& book);
void addDrinkPictures(PictureBook& book);
void addCustomerPictures(PictureBook& book);
void addTutorialPictures(PictureBook& book);
void addCuePictures(PictureBook& book);
void addIconPictures(PictureBook& book);  // the game's own icon, not one of its pictures

}  // namespace gvart
