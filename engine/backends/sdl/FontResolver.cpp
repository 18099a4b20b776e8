#include "backends/sdl/FontResolver.h"

#include <map>
#include <utility>

#include <fontconfig/fontconfig.h>

#include "gv/Log.h"

namespace gv {
namespace {

const char* const kDefaultPattern = "sans-serif";

// The game's font names and the installed faces that stand in for them.
const char* patternFor(const std::string& fontName) {
    if (fontName == "Arial") return "Liberation Sans";
    if (fontName == "TimesNewRomanPS-BoldItalicMT") return "Liberation Serif:bold:italic";
    return nullptr;
}

std::string matchFile(const char* pattern) {
    if (!FcInit()) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

// Faces stay open for the process; closed at exit so leak checkers see a clean end.
struct OpenFonts {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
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
    const char* pattern = patternFor(fontName);
    std::string path = matchFile(pattern ? pattern : kDefaultPattern);
    resolved.emplace(fontName, path);
    return path;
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
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        const std::string fallback = matchFile(kDefaultPattern);
        if (!fallback.empty() && fallback != path) f = TTF_OpenFont(fallback.c_str(), pixelSize);
        if (!f) log("Font %s not available at size %d", fontName.c_str(), pixelSize);
    }
    open.emplace(key, f);
    return f;
}

}  // namespace gv
