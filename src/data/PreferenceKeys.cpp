/*
 * Reads the two audio switches from the preference store, falling back on their declared defaults.
 */
#include "data/PreferenceKeys.h"

#include "gv/PreferenceStore.h"

namespace prefs {

bool hasMusic() { return gv::PreferenceStore::instance().getBool(kHasMusic, kHasMusicDefault); }
bool hasEffect() { return gv::PreferenceStore::instance().getBool(kHasEffect, kHasEffectDefault); }

}  // namespace prefs
