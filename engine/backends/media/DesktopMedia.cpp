#include "backends/media/DesktopMedia.h"

#include <iterator>
#include <memory>
#include <vector>

#include "backends/media/PngImageDecoder.h"
#include "backends/media/StbFontRasterizer.h"
#include "gv/Backends.h"

namespace gv {

void DesktopMedia::install() {
    if (!Backends::imageDecoder()) Backends::setImageDecoder(std::make_unique<PngImageDecoder>());
    if (!Backends::fontRasterizer())
        Backends::setFontRasterizer(std::make_unique<StbFontRasterizer>(
            kFontDir, std::vector<std::string>(std::begin(kStandInFaces), std::end(kStandInFaces))));
}

}  // namespace gv
