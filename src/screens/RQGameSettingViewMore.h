#pragma once
#include <string>
#include <vector>

#include "gv/Geometry.h"
#include "gv/InputBindings.h"
#include "gv/Layer.h"

namespace gv {
class Label;
class Menu;
class MenuItem;
class Node;
class ProgressTimer;
}  // namespace gv

// The settings' second page, reached from the settings view: how loud the music and the
// effects play (0 to 100 % in steps of 10, beside the on and off switches of the first page,
// which keep working), and the clear cues (marks of doneness on the food and an outline around
// the selection, for players who cannot tell the food's colours apart). Each change is stored
// at once and heard or drawn from then on. The return button and the back key lead back to
// the settings view. The right half lists what the keys and a pad's buttons do, read from the
// bindings the input itself uses.
class RQGameSettingViewMore : public gv::Layer {
public:
    // The controls, in one menu: every one a plain tap target.
    static constexpr int kMusicDownTag = 0;
    static constexpr int kMusicUpTag = 1;
    static constexpr int kEffectDownTag = 2;
    static constexpr int kEffectUpTag = 3;
    static constexpr int kClearCuesTag = 4;
    static constexpr int kVolumeStep = 10;  // percent a tap changes
    // Where the list of keys and pad buttons goes: the box of keyListArea().
    static constexpr gv::Rect kKeyListBox{480, 56, 300, 312};

    static gv::Scene* scene();
    static RQGameSettingViewMore* create() { return gv::makeAuto<RQGameSettingViewMore>(); }
    bool init() override;
    const char* className() const override { return "RQGameSettingViewMore"; }

    void menuCallback(gv::MenuItem* sender);
    void returnCallback(gv::MenuItem* sender);
    void keyBackClicked() override;

    gv::Menu* getControlMenu() const { return controlMenu; }
    // The volume one step down or up from `percent`: the next multiple of the step that way,
    // within 0 and 100.
    static int stepDown(int percent);
    static int stepUp(int percent);
    // The node over kKeyListBox (its content size) that holds the list of keys and buttons.
    gv::Node* keyListArea() const { return keyList; }
    // A binding's keys and pad button as the list names them ("Shift+Tab", "Space", "pad A").
    static std::vector<std::string> keyNames(const gv::InputBindings::Binding& binding);

private:
    // A volume row: its caption, the down button, the bar, the up button and the percentage.
    struct VolumeRow {
        gv::ProgressTimer* level = nullptr;
        gv::Label* percent = nullptr;
    };
    VolumeRow addVolumeRow(const char* caption, float y, int downTag, int upTag, int volume);
    void addClearCuesRow(float y);
    void showVolume(const VolumeRow& row, int volume);
    void fillKeyList(const gv::InputBindings& bindings);
    gv::Label* addCaption(const char* text, gv::Vec2 at);

    gv::Menu* controlMenu = nullptr;  // child
    VolumeRow music;
    VolumeRow effect;
    gv::Node* keyList = nullptr;  // child
};
