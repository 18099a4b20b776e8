#pragma once
// One PNG showing every rendered picture, scaled to a cell, with its name under it.
#include <string>
#include <vector>

#include "Manifest.h"

namespace gvart {

class ContactSheet {
public:
    // Reads each picture from resDir (an override copy is not consulted). Returns false when the
    // sheet cannot be written; a missing picture shows as a red cell.
    static bool write(const std::vector<PictureEntry>& pictures, const std::string& resDir,
                      const std::string& outPath);
};

}  // namespace gvart
