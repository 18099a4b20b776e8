#pragma once
// Keys of the preference store and their defaults.

namespace prefs {
inline constexpr const char* kHasMusic = "hasMusic";      // bool, default true
inline constexpr const char* kHasEffect = "hasEffect";    // bool, default true
inline constexpr const char* kTotalMoney = "totalMoney";  // int, default 0; 5000 at first launch
inline constexpr const char* kUserDataNum = "userDataNum";  // int, high-score entries 0..10
inline constexpr const char* kScoreFormat = "Score%d";    // int, entry 1..10
inline constexpr const char* kTimeFormat = "Time%d";      // string, entry 1..10
inline constexpr const char* kMusicVolume = "musicVolume";    // int 0..100, default 100
inline constexpr const char* kEffectVolume = "effectVolume";  // int 0..100, default 100
inline constexpr const char* kClearCues = "clearCues";        // bool, default false
// The desktop window as the player left it (its size and place out of full screen, in the
// window system's units); written by the window host only.
inline constexpr const char* kWindowX = "windowX";                    // int
inline constexpr const char* kWindowY = "windowY";                    // int
inline constexpr const char* kWindowWidth = "windowWidth";            // int
inline constexpr const char* kWindowHeight = "windowHeight";          // int
inline constexpr const char* kWindowFullScreen = "windowFullScreen";  // bool
inline constexpr bool kHasMusicDefault = true;
inline constexpr bool kHasEffectDefault = true;
inline constexpr int kVolumeDefault = 100;
inline constexpr int kVolumeMax = 100;
inline constexpr bool kClearCuesDefault = false;

// The two audio switches as the game reads them, with their defaults.
bool hasMusic();
bool hasEffect();
// How loud the music and the effects play, 0 to 100 % (a stored value past either end reads
// as that end, one of another type as the default).
int musicVolume();
int effectVolume();
// Marks of doneness on the food and an outline around the selection, besides their colours.
bool clearCues();
}  // namespace prefs
