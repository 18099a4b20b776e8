/*
 * Holds the table that ties key names and pad buttons to actions, and converts names to and from
 * their standard spelling. Lookups return the first match as a pointer into bindings_, so it must
 * not be kept across declareShortcut, which changes that vector. Names are matched without regard
 * to case.
 */
#include "gv/InputBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace gv {

namespace {

// Marks a table key that needs Shift; callers of forKey pass the bare name and a flag instead.
constexpr std::string_view kShift = "shift+";

bool sameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The keys with names besides the letters and digits, as SDL writes them.
constexpr std::array<std::string_view, 11> kNamedKeys = {
    "Tab", "Return", "Keypad Enter", "Space", "Escape", "Backspace", "AC Back", "Up", "Down", "Left", "Right"};

constexpr std::array<std::pair<PadButton, const char*>, 7> kPadNames = {{
    {PadButton::A, "a"}, {PadButton::B, "b"}, {PadButton::Start, "start"}, {PadButton::Up, "up"},
    {PadButton::Down, "down"}, {PadButton::Left, "left"}, {PadButton::Right, "right"},
}};

}  // namespace

InputBindings::InputBindings() {
    using A = Action;
    bindings_ = {
        {{"Tab"}, std::nullopt, A::Next, "focus: the next"},
        {{"shift+Tab"}, std::nullopt, A::Previous, "focus: the one before"},
        {{"Up"}, PadButton::Up, A::Up, "focus: up (or the stick)"},
        {{"Down"}, PadButton::Down, A::Down, "focus: down (or the stick)"},
        {{"Left"}, PadButton::Left, A::Left, "focus: left (or the stick)"},
        {{"Right"}, PadButton::Right, A::Right, "focus: right (or the stick)"},
        {{"Return", "Keypad Enter", "Space"}, PadButton::A, A::Press, "tap what has the focus"},
        {{"Escape", "Backspace", "AC Back"}, PadButton::B, A::Back, "back"},
        {{}, PadButton::Start, A::Pause, "pause a shift (else back)"},
    };
}

// Takes the key from its earlier binding, since forKey stops at the first match. Declaring "Space"
// leaves Press with Return, Keypad Enter and pad A.
void InputBindings::declareShortcut(const std::string& key, const std::string& does) {
    for (Binding& b : bindings_) std::erase_if(b.keys, [&](const std::string& k) { return k == key; });
    // An entry left with neither key nor pad button can no longer be reached; the Start entry has
    // no keys but stays for its button.
    std::erase_if(bindings_, [](const Binding& b) { return b.keys.empty() && !b.pad; });
    bindings_.push_back({{key}, std::nullopt, Action::Shortcut, does});
}

// Shift+Tab finds Previous, while Shift+Return has no entry of its own and falls back to Press.
// The second search passes false, so it cannot recurse again.
const InputBindings::Binding* InputBindings::forKey(std::string_view name, bool shift) const {
    for (const Binding& b : bindings_)
        for (std::string_view key : b.keys) {
            // key is a view copied from the entry, so cutting off the prefix leaves the table as
            // it was.
            const bool needsShift = key.starts_with(kShift);
            if (needsShift) key.remove_prefix(kShift.size());
            if (needsShift == shift && sameName(key, name)) return &b;
        }
    // A key held with Shift that is bound only without it does what it does alone.
    return shift ? forKey(name, false) : nullptr;
}

const InputBindings::Binding* InputBindings::forPad(PadButton button) const {
    for (const Binding& b : bindings_)
        if (b.pad == button) return &b;
    return nullptr;
}

// Gives the one spelling used from here on: "a" becomes "A" and "return" becomes "Return". Other
// names yield nothing.
std::optional<std::string> InputBindings::keyName(std::string_view name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    for (std::string_view known : kNamedKeys)
        if (sameName(known, name)) return std::string(known);
    return std::nullopt;
}

std::optional<PadButton> InputBindings::padButton(std::string_view name) {
    for (const auto& [button, text] : kPadNames)
        if (sameName(text, name)) return button;
    return std::nullopt;
}

// A button outside the table gives an empty string, not null.
const char* InputBindings::padButtonName(PadButton button) {
    for (const auto& [b, text] : kPadNames)
        if (b == button) return text;
    return "";
}

}  // namespace gv
