#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addFriesPictures(PictureBook& book) { (void)book; }

}  // namespace gvart
