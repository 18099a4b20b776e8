#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gv {

// A game controller's buttons the game answers to (the left stick moves like the d-pad).
enum class PadButton { A, B, Start, Up, Down, Left, Right };

// The one table of what the keys and a pad's buttons do, on every screen and in every host
// (the window, the page, the runner's `key` and `pad`): the engine's own bindings, and the
// shortcuts the game declares (a key that puts the focus on a target declaring it). A screen
// that lists the keys reads all().
class InputBindings {
public:
    enum class Action {
        Next,      // the focus to the next target in reading order
        Previous,  // and back
        Up, Down, Left, Right,  // the focus to the nearest target that way
        Press,     // the focused target tapped at its centre, as a finger would
        Back,      // the back key
        Pause,     // the screen's pause button; the back key where there is none
        Shortcut,  // the focus to the target that declares this key
    };
    struct Binding {
        std::vector<std::string> keys;  // key names, "shift+" before one held with Shift
        std::optional<PadButton> pad;
        Action action;
        std::string does;  // in a few words, for a screen that lists them
    };

    // The engine's own bindings.
    InputBindings();

    const std::vector<Binding>& all() const { return bindings_; }
    // A shortcut of the game's: `key` puts the focus on the target declaring it. A key
    // declared again replaces what it did.
    void declareShortcut(const std::string& key, const std::string& does);
    // What the key does, nullptr when nothing.
    const Binding* forKey(std::string_view name, bool shift) const;
    const Binding* forPad(PadButton button) const;

    // Key names as SDL names them ("Tab", "Return", "Space", "Escape", "Up", "1", "G", ...), in
    // any case: the one the bindings use, or nothing for a key the game has no name for.
    static std::optional<std::string> keyName(std::string_view name);
    // "a", "b", "start", "up", "down", "left", "right", in any case.
    static std::optional<PadButton> padButton(std::string_view name);
    static const char* padButtonName(PadButton button);

private:
    std::vector<Binding> bindings_;
};

}  // namespace gv
