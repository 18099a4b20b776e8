/*
 * Opens the desktop window, keeps the Director told of its size, and turns SDL's events into
 * touches, keys, pad buttons and lifecycle calls. pollEvents drains SDL's queue through handle;
 * touches, named keys and pad input go to the Director first, and the host's handlers hear of them
 * after. Drawing goes through a GL ES 2 context or a software SdlRenderer, as open was asked. Size
 * changes pass through followOutput, which places the game inside its letterbox; size changes and
 * repaint requests are kept as flags that the host collects with the take methods.
 */
#include "backends/sdl/SdlWindow.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "gv/Director.h"
#include "gv/Log.h"

#include <SDL_syswm.h>  // last: it brings X11's headers and their macros

namespace gv {
namespace {

constexpr int kMouseTouchId = 0;  // fingers count from 1

// SDL's drivers that draw where nobody sees it.
bool showsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// The size X gives the window. The X library is SDL's, already loaded for the window (it is
// not linked here, so that nothing else of the program maps it).
bool x11WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    using GetAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);
    static const GetAttributes getAttributes = [] {
        // RTLD_NOLOAD finds the library only if it is already in the process. The lookup runs once
        // and its result is kept for later calls, null included.
        void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return x11 ? reinterpret_cast<GetAttributes>(::dlsym(x11, "XGetWindowAttributes")) : nullptr;
    }();
    XWindowAttributes attributes{};
    if (!getAttributes || !getAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window, (void)width, (void)height;
    return false;
#endif
}

// SDL reads these when a window is created, so open calls this before SDL_CreateWindow.
void askForGles2() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

// A failing step undoes the earlier ones before returning null. Once the SdlWindow exists its
// destructor does that, so the last check just returns.
std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, Size design, bool gl) {
    // The window's own surface is handed to the window system directly: routing it through a
    // GL texture costs more than it saves without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("Window: no display (%s)", SDL_GetError());
        return nullptr;
    }
    if (gl) askForGles2();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gl ? SDL_WINDOW_OPENGL : 0);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        log("Window: cannot open (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = nullptr;
    if (gl) {
        context = SDL_GL_CreateContext(window);
        if (!context) {
            log("Window: no GL ES 2 context (%s)", SDL_GetError());
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        // Swaps wait for the display where it can; the frame loop paces itself either way.
        if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    }
    std::unique_ptr<SdlWindow> made(new SdlWindow(window, design, context));
    if (!gl && !made->software_) return nullptr;
    return made;
}

// On true the video subsystem stays initialised; on false this call holds nothing, and `why` tells
// the reason.
bool SdlWindow::displayReachable(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // SDL may fall back to a driver without a screen. That counts as a display only when the
    // environment asked for it: offscreen passes with SDL_VIDEODRIVER set to "x11,offscreen" but
    // not with the variable unset.
    if (showsNothing(driver) && !(asked && std::string(asked).find(driver) != std::string::npos)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "SDL reached none, only its " + driver + " driver, which shows nothing";
        return false;
    }
    return true;
}

// The renderer comes before followOutput, which measures through it and gives it its placement.
// Without a renderer the window is still built, for open to reject.
SdlWindow::SdlWindow(SDL_Window* window, Size design, SDL_GLContext gl) : window_(window), design_(design), gl_(gl) {
    if (!gl_) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE))
            software_ = std::make_unique<SdlRenderer>(renderer);
        else
            log("Window: no software renderer on the window (%s)", SDL_GetError());
    }
    followOutput();
    openControllers();
}

// Takes the setup down in reverse: the renderer and the GL context belong to the window, so they
// go before it, and the subsystems last.
SdlWindow::~SdlWindow() {
    closeControllers();
    software_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::windowSize(int& width, int& height) const {
    if (!x11WindowSize(window_, width, height)) SDL_GetWindowSize(window_, &width, &height);
}

void SdlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    // X counts a window in pixels, whatever the screen's density.
    if (x11WindowSize(window_, width, height)) return;
    if (gl_) SDL_GL_GetDrawableSize(window_, &width, &height);
    else if (software_ && software_->sdlRenderer()) SDL_GetRendererOutputSize(software_->sdlRenderer(), &width, &height);
    else SDL_GetWindowSizeInPixels(window_, &width, &height);
}

SdlWindowLetterbox SdlWindow::letterbox() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return SdlWindowLetterbox(design_, w, h);
}

// Takes over a new output size; the same size again does nothing. The stored size must be set
// before followDensity, which reads outputWidth_. The Director gets the whole output and, as its
// frame, the game's rectangle in it.
void SdlWindow::followOutput() {
    int w = 0, h = 0;
    drawableSize(w, h);
    if (w == outputWidth_ && h == outputHeight_) return;
    outputWidth_ = w;
    outputHeight_ = h;
    const SdlWindowLetterbox box(design_, w, h);
    const auto& game = box.game();
    Director& director = Director::instance();
    director.setOutputSize({static_cast<float>(w), static_cast<float>(h)});
    director.setFrameSize({static_cast<float>(game.w), static_cast<float>(game.h)});
    if (software_) software_->setPlacement(game.x, game.y, game.w, game.h);
    followDensity();
    outputChanged_ = true;
}

// Reads and clears the flag, so several resizes between two calls are reported as one.
bool SdlWindow::takeOutputChanged() { return std::exchange(outputChanged_, false); }

bool SdlWindow::takeNeedsRepaint() { return std::exchange(needsRepaint_, false); }

void SdlWindow::present() {
    if (gl_) SDL_GL_SwapWindow(window_);
    else if (software_) software_->present();
}

// Event positions are in window units, the letterbox in pixels. In an 800 x 600 window with a 1600
// x 1200 output, (100, 50) becomes (200, 100). A window without area has no ratio, so the point
// passes unchanged.
Vec2 SdlWindow::toPixels(Vec2 p) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    windowSize(w, h);
    drawableSize(pw, ph);
    if (w <= 0 || h <= 0) return p;
    return {p.x * static_cast<float>(pw) / static_cast<float>(w), p.y * static_cast<float>(ph) / static_cast<float>(h)};
}

bool SdlWindow::isFullScreenKey(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

void SdlWindow::toggleFullScreen() {
    // The desktop's own mode: no mode switch, the game letterboxed on the whole screen as in
    // any window of that shape.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so the test above
    // holds for it too.
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log("Window: cannot %s full screen (%s)", full ? "leave" : "go to", SDL_GetError());
        return;
    }
    log("Window: %s", full ? "back in a window" : "full screen");
    needsRepaint_ = true;
}

void SdlWindow::pollEvents(const Handlers& handlers) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, handlers);
}

// Gives a finger the lowest free number, kept until it lifts: with 1 and 2 down and 1 lifted, the
// next finger is 1 again, not 3.
int SdlWindow::fingerId(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_.emplace(finger, id);
    return id;
}

// onGame_ holds the ids whose touch began on the game. One begun on a band is not entered, so its
// moves and its end are dropped too.
void SdlWindow::touch(TouchPhase phase, int id, Vec2 windowPoint, const Handlers& handlers) {
    const SdlWindowLetterbox box = letterbox();
    const Vec2 pixel = toPixels(windowPoint);
    Vec2 p;
    if (phase == TouchPhase::Began) {
        const std::optional<Vec2> onGame = box.toDesign(pixel);
        if (!onGame) return;  // a band: not the game's
        onGame_[id] = true;
        p = *onGame;
    } else {
        // Only a touch that started on the game goes on; dragged onto a band it stays at the edge.
        if (!onGame_.count(id)) return;
        p = box.toDesignClamped(pixel);
        if (phase != TouchPhase::Moved) onGame_.erase(id);
    }
    // Heard where the game has it: a touch it forgave to a target replays onto that target.
    const Vec2 delivered = Director::instance().touch(phase, id, p);
    if (handlers.touch) handlers.touch(phase, delivered);
}

// Background means minimised or without focus. Losing focus and then being minimised changes it
// only once, so the handler is called once; being restored without focus leaves it in the
// background.
void SdlWindow::updateLifecycle(const Handlers& handlers) {
    const bool background = minimised_ || !focused_;
    if (background == background_) return;
    background_ = background;
    if (!background) needsRepaint_ = true;
    if (handlers.lifecycle) handlers.lifecycle(background);
}

void SdlWindow::handle(const SDL_Event& e, const Handlers& handlers) {
    switch (e.type) {
    case SDL_QUIT:
        if (handlers.quit) handlers.quit();
        break;
    case SDL_DROPFILE:
        if (e.drop.file && handlers.dropFile) handlers.dropFile(e.drop.file);
        // SDL leaves this string to the receiver. It is freed after the handler has run, and also
        // when there is none.
        SDL_free(e.drop.file);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (handlers.quit) handlers.quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            followOutput();
            needsRepaint_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED: needsRepaint_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; updateLifecycle(handlers); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; needsRepaint_ = true; updateLifecycle(handlers); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; updateLifecycle(handlers); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; updateLifecycle(handlers); break;
        default: break;
        }
        break;
    // The left button stands in for one finger: mouseDown_ pairs a press with its release, and
    // motion without a press is ignored.
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; those arrive as fingers below.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        touch(TouchPhase::Began, kMouseTouchId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, handlers);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        touch(TouchPhase::Moved, kMouseTouchId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, handlers);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touch(TouchPhase::Ended, kMouseTouchId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, handlers);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions run from 0 to 1 across the window: 0.5 of a width of 800 is 400, in the
        // units touch expects.
        int w = 0, h = 0;
        windowSize(w, h);
        const Vec2 at{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
        // Motion of an unknown finger is dropped, for fingerId would give it a number and keep
        // that taken.
        if (e.type == SDL_FINGERMOTION && !fingers_.count(e.tfinger.fingerId)) break;
        const int id = fingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        const TouchPhase phase = e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                                 : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                              : TouchPhase::Ended;
        touch(phase, id, at, handlers);
        break;
    }
    case SDL_KEYDOWN:
        // Key repeats are left out, or holding the key would flip the window back and forth.
        if (!e.key.repeat && isFullScreenKey(e.key.keysym)) {
            toggleFullScreen();
            break;
        }
        keyDown(e.key, handlers);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION: controllerEvent(e, handlers); break;
    default: break;
    }
}

}  // namespace gv

namespace gv {

namespace {

std::optional<PadButton> padButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
    }
}

// SDL's axes run from -32768 to 32767, so the far negative end divides to just under -1;
// controllerEvent clamps it.
constexpr float kAxisFull = 32767;

}  // namespace

// Only a key that has a name in InputBindings and is accepted by the Director reaches the host.
// One bound to Back goes to handlers.back alone, and not to handlers.key even when no back handler
// is set.
void SdlWindow::keyDown(const SDL_KeyboardEvent& key, const Handlers& handlers) {
    const std::optional<std::string> name = InputBindings::keyName(SDL_GetKeyName(key.keysym.sym));
    if (!name) return;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    Director& director = Director::instance();
    const InputBindings::Binding* binding = director.inputBindings().forKey(*name, shift);
    if (!director.key(*name, shift, key.repeat != 0)) return;
    if (binding && binding->action == InputBindings::Action::Back) {
        if (handlers.back) handlers.back();
    } else if (handlers.key) {
        handlers.key(*name, shift);
    }
}

// A failure costs only the pads; the window goes on without them. controllersUp_ records whether
// closeControllers has a subsystem to give back.
void SdlWindow::openControllers() {
    // Controllers plugged in already are announced as added once the subsystem is up.
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersUp_) log("Pad: game controllers cannot be used (%s)", SDL_GetError());
}

// Controllers are closed while their subsystem is still up. Clearing the map and the flag makes a
// second call do nothing.
void SdlWindow::closeControllers() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad.controller);
    controllers_.clear();
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersUp_ = false;
}

// Controllers are kept by instance id. SDL's `which` is a device index when one is added but the
// instance id when it is removed or moves an axis, so only adding needs the id looked up.
void SdlWindow::controllerEvent(const SDL_Event& e, const Handlers& handlers) {
    Director& director = Director::instance();
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) {
            log("Pad: a game controller could not be opened (%s)", SDL_GetError());
            break;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (controllers_.count(id)) {
            // SDL counts the opens of one device, so this close takes back only the second open.
            SDL_GameControllerClose(controller);  // told twice of one
            break;
        }
        controllers_[id] = {controller};
        const char* name = SDL_GameControllerName(controller);
        log("Pad: %s plugged in", name ? name : "a game controller");
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto found = controllers_.find(e.cdevice.which);
        if (found == controllers_.end()) break;
        SDL_GameControllerClose(found->second.controller);
        controllers_.erase(found);
        log("Pad: a game controller was unplugged");
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        // The host hears of a press only when the Director took it.
        if (const std::optional<PadButton> button = padButtonOf(e.cbutton.button); button && director.padButton(*button))
            if (handlers.pad) handlers.pad(*button);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        auto found = controllers_.find(e.caxis.which);
        if (found == controllers_.end()) break;
        // An event brings one axis only, so the other's last value is kept to give the Director
        // the whole stick position.
        Controller& pad = found->second;
        const float value = std::clamp(static_cast<float>(e.caxis.value) / kAxisFull, -1.0f, 1.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = -value;  // SDL's y points down
        else break;
        if (const std::optional<PadButton> way = director.padStick(pad.x, pad.y); way && handlers.pad) handlers.pad(*way);
        break;
    }
    default: break;
    }
}

// Tells the Director how many output pixels make a millimetre. At 254 dots an inch that is 10; if
// a window 800 units wide has an output 1600 pixels wide, `finer` is 2 and the result 20. Without
// a display or a positive reading the former density stays.
void SdlWindow::followDensity() {
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0 || !(dpi > 0)) return;
    // The screen's dots an inch are in the window's units; the output may be finer.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const float finer = w > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(w) : 1;
    Director::instance().setOutputDensity(dpi / Director::kMillimetresAnInch * finer);
}

}  // namespace gv
