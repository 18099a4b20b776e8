#include "Palette.h"
#include "PictureBook.h"

namespace gvart {

void addCustomerPictures(PictureBook& book) { (void)book; }

}  // namespace gvart
