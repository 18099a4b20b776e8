#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addDrinkPictures(PictureBook& book) { (void)book; }

}  // namespace gvart
