#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addFloorPictures(PictureBook& book) { (void)book; }

}  // namespace gvart
