/*
 * Reads the player's settings from the preference store at each call, caching nothing here, and
 * passes the header's defaults along.
 */
#include "data/PreferenceKeys.h"

#include <algorithm>

#include "gv/PreferenceStore.h"

namespace prefs {

bool hasMusic() { return gv::PreferenceStore::instance().getBool(kHasMusic, kHasMusicDefault); }
bool hasEffect() { return gv::PreferenceStore::instance().getBool(kHasEffect, kHasEffectDefault); }

namespace {
int volume(const char* key) {
    // A stored 250 reads as 100 and -5 as 0.
    return std::clamp(gv::PreferenceStore::instance().getInt(key, kVolumeDefault), 0, kVolumeMax);
}
}  // namespace

int musicVolume() { return volume(kMusicVolume); }
int effectVolume() { return volume(kEffectVolume); }
bool clearCues() { return gv::PreferenceStore::instance().getBool(kClearCues, kClearCuesDefault); }

}  // namespace prefs
