#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addScreenPictures(PictureBook& book) { (void)book; }

}  // namespace gvart
