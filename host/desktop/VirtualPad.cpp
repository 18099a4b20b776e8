/*
 * Works a virtual SDL game controller from lines of text read from a file or pipe. frame()
 * collects the bytes that have arrived and passes at most one whole line to carryOut(), which
 * plugs or unplugs the controller or sets its buttons and left stick. joystick_ is non-null
 * exactly while the controller is plugged in, and the other commands depend on it. SDL's joystick
 * functions are used throughout, so SDL must still be up when the object is destroyed.
 */
#include "VirtualPad.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "gv/InputBindings.h"
#include "gv/Log.h"

namespace {

// A value that matches no case gives nothing, which carryOut() reports as an unknown button.
std::optional<SDL_GameControllerButton> sdlButton(gv::PadButton button) {
    switch (button) {
    case gv::PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case gv::PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case gv::PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case gv::PadButton::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case gv::PadButton::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case gv::PadButton::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case gv::PadButton::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    return std::nullopt;
}

// A stick's -1 to 1 as SDL's axis value (whose y points down).
Sint16 axisValue(float v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

std::unique_ptr<VirtualPad> VirtualPad::fromEnvironment() {
    const char* path = std::getenv(kVariable);
    // An empty variable counts as unset: there is no virtual controller then, and nothing is
    // logged.
    if (!path || !*path) return nullptr;
    // Not blocking: a pipe nobody writes to yet opens at once and reads as empty.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        gv::log("Pad: the virtual controller's feed %s cannot be read (%s)", path, std::strerror(errno));
        return nullptr;
    }
    gv::log("Pad: a virtual controller is worked from %s", path);
    return std::unique_ptr<VirtualPad>(new VirtualPad(fd));
}

VirtualPad::~VirtualPad() {
    // Otherwise SDL would keep a controller attached that nobody works any more.
    unplug();
    ::close(fd_);
}

void VirtualPad::frame() {
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got > 0) pending_.append(buffer, static_cast<std::size_t>(got));
        else if (got < 0 && errno == EINTR) continue;
        // A full buffer may mean more is waiting, so it reads again. A short read, the end of the
        // file or an empty pipe (EAGAIN) ends the loop without blocking the frame.
        if (got <= 0 || static_cast<std::size_t>(got) < sizeof buffer) break;
    }
    // One line per call: if "plug" and "down" lines arrive together, the second waits for the next
    // frame, so a press and its release are not folded into one frame. A line without its newline
    // yet stays in pending_.
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return;
    const std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    carryOut(line);
}

void VirtualPad::carryOut(const std::string& line) {
    std::istringstream words(line);
    std::string what;
    if (!(words >> what)) return;
    if (what == "plug") return plug();
    if (what == "unplug") return unplug();
    // plug and unplug are dealt with above because they are the commands that make sense without a
    // controller.
    if (!joystick_) {
        gv::log("Pad: no virtual controller is plugged in for \"%s\"", line.c_str());
        return;
    }
    if (what == "down" || what == "up") {
        std::string name;
        words >> name;
        const std::optional<gv::PadButton> button = gv::InputBindings::padButton(name);
        const std::optional<SDL_GameControllerButton> sdl = button ? sdlButton(*button) : std::nullopt;
        if (!sdl) {
            gv::log("Pad: the virtual controller has no button \"%s\"", name.c_str());
            return;
        }
        SDL_JoystickSetVirtualButton(joystick_, *sdl, what == "down" ? SDL_PRESSED : SDL_RELEASED);
        return;
    }
    float x = 0, y = 0;
    // A stick line missing a number fails this test and is logged below as unknown.
    if (what == "stick" && (words >> x >> y)) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, axisValue(x));
        // The feed's y points up and SDL's down, so "stick 0 1" sets the axis to -32767.
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, axisValue(-y));
        return;
    }
    gv::log("Pad: the virtual controller's feed has no line \"%s\"", line.c_str());
}

void VirtualPad::plug() {
    // A second plug keeps the controller that is there, so at most one is attached by this object.
    if (joystick_) return;
    // Buttons and axes in SDL's own order for a controller: SDL maps them as a controller's.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!joystick_) {
        gv::log("Pad: the virtual controller cannot be plugged in (%s)", SDL_GetError());
        // Attached but not opened: detached again so that no stray device stays behind.
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
}

void VirtualPad::unplug() {
    if (!joystick_) return;
    // Its index now: other controllers plugged in or out since have moved it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    // The id is read before this, as the closed handle can no longer be asked for it.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            // Detaching shifts the device indexes, so the loop must not go on after it.
            SDL_JoystickDetachVirtual(i);
            return;
        }
}
