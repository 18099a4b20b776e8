/*
 * Shows the player an error box through SDL and, should that fail, passes back SDL's reason.
 */
#include "backends/sdl/SdlMessageBox.h"

#include <SDL.h>

namespace gv {

bool SdlMessageBox::show(const std::string& title, const std::string& text, std::string& why) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace gv
