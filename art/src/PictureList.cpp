/*
 * Writes the JSON object's frame by hand and lets the library build and escape each name and
 * value, taking sizes from the entries and byte counts from the files on disk.
 */
#include "PictureList.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace gvart {

bool PictureList::write(const std::vector<PictureEntry>& pictures, const std::vector<EdgeStops>& edges,
                        const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::ofstream out(path);
    out << "{";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureEntry& p = pictures[i];
        std::error_code ec;
        // The error_code overload does not throw: for a missing file the byte count is simply left
        // out.
        const std::uintmax_t bytes = std::filesystem::file_size(folder / p.name, ec);
        const bool hasBytes = !ec && bytes > 0;
        nlohmann::ordered_json listed;
        // Also covers an `edges` list shorter than `pictures`; the entry is then [90,60], or
        // [90,60,1234] with its bytes.
        if (i >= edges.size() || edges[i].empty()) {
            listed = nlohmann::ordered_json::array({p.width, p.height});
            if (hasBytes) listed.push_back(bytes);
        } else {
            nlohmann::ordered_json stops = nlohmann::ordered_json::object();
            for (std::size_t e = 0; e < EdgeStops::kEdgeNames.size(); ++e)
                if (!edges[i].edges[e].empty()) stops[EdgeStops::kEdgeNames[e]] = edges[i].edges[e];
            listed["size"] = {p.width, p.height};
            if (hasBytes) listed["bytes"] = bytes;
            listed["edges"] = std::move(stops);
        }
        // One picture a line, so that a change of the art reads as a change of its lines.
        out << (i ? ",\n " : "\n ") << nlohmann::json(p.name).dump() << ": " << listed.dump();
    }
    out << "\n}\n";
    // If the file could not be opened, the writes above did nothing and this returns false.
    return static_cast<bool>(out);
}

}  // namespace gvart
