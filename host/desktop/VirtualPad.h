#pragma once
#include <memory>
#include <string>

#include <SDL.h>

// A game controller with no device behind it, for the window's tests: with GV_VIRTUAL_PAD=PATH
// in the environment the window reads lines from the pipe (or file) at PATH, one a frame, and
// plugs in, works and unplugs a virtual controller of SDL's (SDL_JoystickAttachVirtual) by
// them. Its events reach the game the way a real controller's do: SDL announces it, the window
// opens it, its buttons and stick come as a controller's. The lines:
//   plug | unplug | down BUTTON | up BUTTON | stick X Y
// BUTTON as the runner's `pad` names them (a, b, start, up, down, left, right); X and Y from -1
// to 1, y up. Without the variable nothing of this exists.
class VirtualPad {
public:
    static constexpr const char* kVariable = "GV_VIRTUAL_PAD";

    // The feed the environment names, or nullptr (with a line in the log when it cannot be read).
    static std::unique_ptr<VirtualPad> fromEnvironment();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Carries out the next whole line that has come, if any: one a frame, so that SDL sees a
    // button go down and up again in frames of their own.
    void frame();

private:
    explicit VirtualPad(int fd) : fd_(fd) {}
    void carryOut(const std::string& line);
    void plug();
    void unplug();

    int fd_;
    std::string pending_;  // read, not yet carried out
    int device_ = -1;      // the virtual joystick's device index while plugged in
    SDL_Joystick* joystick_ = nullptr;
};
