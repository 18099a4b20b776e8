/*
 * Builds the desktop's image decoder and font rasterizer and registers them with Backends.
 */
#include "backends/media/DesktopMedia.h"

#include <iterator>
#include <memory>
#include <vector>

#include "backends/media/PngImageDecoder.h"
#include "backends/media/StbFontRasterizer.h"
#include "gv/Backends.h"

namespace gv {

std::unique_ptr<ImageDecoder> DesktopMedia::imageDecoder() { return std::make_unique<PngImageDecoder>(); }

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
