#include "PictureList.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace gvart {

bool PictureList::write(const std::vector<PictureEntry>& pictures, const std::vector<EdgeStops>& edges,
                        const std::string& path) {
    std::ofstream out(path);
    out << "{";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureEntry& p = pictures[i];
        out << (i ? ",\n " : "\n ") << nlohmann::json(p.name).dump() << ": ";
        if (i >= edges.size() || edges[i].empty()) {
            out << "[" << p.width << ", " << p.height << "]";
            continue;
        }
        nlohmann::ordered_json listed = nlohmann::ordered_json::object();
        for (std::size_t e = 0; e < EdgeStops::kEdgeNames.size(); ++e)
            if (!edges[i].edges[e].empty()) listed[EdgeStops::kEdgeNames[e]] = edges[i].edges[e];
        out << "{\"size\": [" << p.width << ", " << p.height << "], \"edges\": " << listed.dump() << "}";
    }
    out << "\n}\n";
    return static_cast<bool>(out);
}

}  // namespace gvart
