#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addTutorialPictures(PictureBook& book) { (void)book; }

}  // namespace gvart
