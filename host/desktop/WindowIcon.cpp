/*
 * Finds the icon's PNG by the running program's own path, decodes it and hands the pixels to SDL
 * as the window's icon. A step that fails is logged and ends the attempt, so the window simply
 * goes without.
 */
#include "WindowIcon.h"

#include <filesystem>
#include <system_error>

#include "backends/media/PngImageDecoder.h"
#include "gv/Image.h"
#include "gv/Log.h"

std::string WindowIcon::find() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::string size = std::to_string(kSize);
    // The first regular file wins: with kSize 64, icons/grillvane-64.png beside the program, then
    // 64x64/apps/grillvane.png under the installed icons.
    for (const auto& candidate : {exe.parent_path() / "icons" / ("grillvane-" + size + ".png"),
                                  exe.parent_path() / GV_ICONS_FROM_PROGRAM / (size + "x" + size) / "apps" / "grillvane.png"})
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    return {};
}

void WindowIcon::set(SDL_Window* window) {
    const std::string file = find();
    if (file.empty()) {
        gv::log("Window: no icon (the game's icon is neither beside the program nor installed)");
        return;
    }
    gv::Image icon;
    std::string error;
    if (gv::PngImageDecoder().decode(file, icon, error) != gv::ImageDecoder::Result::Ready) {
        gv::log("Window: no icon (%s: %s)", file.c_str(), error.c_str());
        return;
    }
    // The surface borrows icon.pixels, four bytes a pixel, so icon must outlive it; freeing the
    // surface leaves the pixels to icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        gv::log("Window: no icon (%s)", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // copied by the window system
    SDL_FreeSurface(surface);
}
