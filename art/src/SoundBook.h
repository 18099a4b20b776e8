#pragma once
// Which recipe makes which sound. A listed name without a recipe gets a short soft beep of
// its manifest length, so a newly listed sound never breaks the build.
#include <functional>
#include <map>
#include <string>

#include "Manifest.h"
#include "Synth.h"

namespace gvart {

class SoundBook {
public:
    SoundBook();
    bool has(const std::string& name) const { return recipes_.count(name) != 0; }
    // Renders the entry at its manifest length, normalised to the effect or music loudness.
    Synth render(const SoundEntry& entry) const;

private:
    std::map<std::string, std::function<void(Synth&)>> recipes_;
    std::map<std::string, bool> isMusic_;
};

}  // namespace gvart
