#pragma once
// Keys of the preference store and their defaults.

namespace prefs {
inline constexpr const char* kHasMusic = "hasMusic";      // bool, default true
inline constexpr const char* kHasEffect = "hasEffect";    // bool, default true
inline constexpr const char* kTotalMoney = "totalMoney";  // int, default 0; 5000 at first launch
inline constexpr const char* kUserDataNum = "userDataNum";  // int, high-score entries 0..10
inline constexpr const char* kScoreFormat = "Score%d";    // int, entry 1..10
inline constexpr const char* kTimeFormat = "Time%d";      // string, entry 1..10
// The desktop window as the player left it (its size and place out of full screen, in the
// window system's units); written by the window host only.
inline constexpr const char* kWindowX = "windowX";                    // int
inline constexpr const char* kWindowY = "windowY";                    // int
inline constexpr const char* kWindowWidth = "windowWidth";            // int
inline constexpr const char* kWindowHeight = "windowHeight";          // int
inline constexpr const char* kWindowFullScreen = "windowFullScreen";  // bool
inline constexpr bool kHasMusicDefault = true;
inline constexpr bool kHasEffectDefault = true;

// The two audio switches as the game reads them, with their defaults.
bool hasMusic();
bool hasEffect();
}  // namespace prefs
