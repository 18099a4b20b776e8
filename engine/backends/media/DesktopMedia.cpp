#include "backends/media/DesktopMedia.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iterator>
#include <memory>
#include <vector>

#include "backends/media/PngImageDecoder.h"
#include "backends/media/StbFontRasterizer.h"
#include "gv/Backends.h"

namespace gv {

std::unique_ptr<ImageDecoder> DesktopMedia::imageDecoder() {
#if defined(__GLIBC__)
    // A picture's pixels are large and short-lived: decoded, uploaded, let go. glibc's malloc
    // raises its threshold for mapping a block of its own past every such block freed, and
    // then keeps the later ones in its heap, which it seldom gives back: the process would
    // keep the peak of every screen drawn. A threshold set once stays where it is.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    return std::make_unique<PngImageDecoder>();
}

std::unique_ptr<FontRasterizer> DesktopMedia::fontRasterizer() {
    return std::make_unique<StbFontRasterizer>(kFontDir,
                                               std::vector<std::string>(std::begin(kStandInFaces), std::end(kStandInFaces)));
}

// Each slot is filled only when empty, so a decoder or rasterizer set earlier by the host stays,
// and the two are decided independently.
void DesktopMedia::install() {
    if (!Backends::imageDecoder()) Backends::setImageDecoder(imageDecoder());
    if (!Backends::fontRasterizer()) Backends::setFontRasterizer(fontRasterizer());
}

}  // namespace gv
