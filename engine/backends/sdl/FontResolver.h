#pragma once
#include <string>

#include <SDL_ttf.h>

namespace gv {

// Font names as the game writes them, found among the installed faces with fontconfig:
// "Arial" is Liberation Sans, "TimesNewRomanPS-BoldItalicMT" Liberation Serif Bold Italic,
// and any other name the default sans face. Opened fonts stay open for the process.
class FontResolver {
public:
    // Path of the face file for a font name; never empty while any font is installed.
    static std::string pathFor(const std::string& fontName);
    // The face at a pixel size (1 point = 1 pixel), or nullptr when no face can be opened.
    static TTF_Font* font(const std::string& fontName, int pixelSize);
};

}  // namespace gv
