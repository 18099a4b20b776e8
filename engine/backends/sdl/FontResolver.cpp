#include "backends/sdl/FontResolver.h"

#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "gv/Log.h"

namespace gv {
namespace {

const char* const kDefaultPattern = "sans-serif";
// The face the game's own packages install, for when fontconfig offers nothing that opens
// (a damaged font folder, or a font cache that names files since broken).
const char* const kLastResortFace = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

struct GameFont {
    const char* name;
    const char* family;   // the installed family that stands in for it
    const char* pattern;  // fontconfig pattern of that face
};
const GameFont kGameFonts[] = {
    {"Arial", "Liberation Sans", "Liberation Sans"},
    {"TimesNewRomanPS-BoldItalicMT", "Liberation Serif", "Liberation Serif:bold:italic"},
};

const GameFont* gameFont(const std::string& fontName) {
    for (const GameFont& f : kGameFonts)
        if (fontName == f.name) return &f;
    return nullptr;
}

std::string stringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (pattern && FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value)
        return reinterpret_cast<const char*>(value);
    return {};
}

FcPattern* parsed(const char* pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return nullptr;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    return pat;
}

struct Match {
    std::string file, family;
};

Match bestMatch(const char* pattern) {
    if (!FcInit()) return {};
    FcPattern* pat = parsed(pattern);
    if (!pat) return {};
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    Match out{stringOf(match, FC_FILE), stringOf(match, FC_FAMILY)};
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return out;
}

// Every face that could stand in for the default one, best first, the last resort last.
std::vector<std::string> fallbackFiles() {
    std::vector<std::string> files;
    if (FcInit())
        if (FcPattern* pat = parsed(kDefaultPattern)) {
            FcResult result = FcResultNoMatch;
            if (FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result)) {
                for (int i = 0; i < set->nfont; ++i)
                    if (std::string file = stringOf(set->fonts[i], FC_FILE); !file.empty()) files.push_back(file);
                FcFontSetDestroy(set);
            }
            FcPatternDestroy(pat);
        }
    files.push_back(kLastResortFace);
    return files;
}

// Faces stay open for the process; closed at exit so leak checkers see a clean end.
struct OpenFonts {
    // Each face file's bytes, read once: a face opened on its file reads it again, with a seek,
    // at every glyph it shapes. Declared first, so the faces drawn from them are closed before.
    std::map<std::string, std::vector<char>> faceBytes;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::map<std::string, std::string> standIns;  // a face file that does not open -> the one drawn instead

    TTF_Font* open(const std::string& file, int pixelSize) {
        auto known = faceBytes.find(file);
        if (known == faceBytes.end()) {
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
            std::vector<char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
            if (!bytes.empty() && in.seekg(0) && in.read(bytes.data(), size))
                known = faceBytes.emplace(file, std::move(bytes)).first;
        }
        // (A file that cannot be read is left to SDL_ttf, which says why.)
        if (known == faceBytes.end()) return TTF_OpenFont(file.c_str(), pixelSize);
        const std::vector<char>& bytes = known->second;
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        return memory ? TTF_OpenFontRW(memory, 1, pixelSize) : nullptr;
    }

    ~OpenFonts() {
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        if (TTF_WasInit()) TTF_Quit();
        FcFini();
    }
};

}  // namespace

std::string FontResolver::pathFor(const std::string& fontName) {
    static std::map<std::string, std::string> resolved;
    auto it = resolved.find(fontName);
    if (it != resolved.end()) return it->second;
    const GameFont* known = gameFont(fontName);
    const Match match = bestMatch(known ? known->pattern : kDefaultPattern);
    // (Where nothing matched at all, font() says so when it finds no face to open.)
    if (!known && !match.file.empty())
        log("Font %s is not one the game knows: drawing it with %s", fontName.c_str(), match.file.c_str());
    else if (known && match.family != known->family && !match.file.empty())
        log("Font %s: %s is not installed, drawing it with %s", fontName.c_str(), known->family, match.file.c_str());
    resolved.emplace(fontName, match.file);
    return match.file;
}

TTF_Font* FontResolver::font(const std::string& fontName, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("Fonts unavailable: %s", TTF_GetError());
        return nullptr;
    }
    if (pixelSize < 1) pixelSize = 1;
    static OpenFonts openFonts;
    auto& open = openFonts.fonts;
    const std::string path = pathFor(fontName);
    const auto key = std::make_pair(path, pixelSize);
    auto it = open.find(key);
    if (it != open.end()) return it->second;

    auto standIn = openFonts.standIns.find(path);
    const std::string& file = standIn != openFonts.standIns.end() ? standIn->second : path;
    TTF_Font* f = file.empty() ? nullptr : openFonts.open(file, pixelSize);
    if (!f && standIn == openFonts.standIns.end()) {
        // The face is damaged or gone: draw with the first face that opens, and say so once.
        const std::string why = path.empty() ? "no face is installed" : path + " cannot be read (" + TTF_GetError() + ")";
        std::string used;
        for (const std::string& other : fallbackFiles())
            if (other != path && (f = openFonts.open(other, pixelSize))) {
                used = other;
                break;
            }
        if (f) log("Font %s: %s, drawing it with %s", fontName.c_str(), why.c_str(), used.c_str());
        else log("Font %s: %s, and no other face opens: its text is not drawn", fontName.c_str(), why.c_str());
        openFonts.standIns.emplace(path, used);
    }
    open.emplace(key, f);
    return f;
}

}  // namespace gv
