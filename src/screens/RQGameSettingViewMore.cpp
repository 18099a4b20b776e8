/*
 * Lays out the volume rows, the clear cues switch and the key list, and applies each tap on the
 * controls. The buttons share controlMenu and one callback, which tells them apart by tag. A tap
 * on a volume button reads the stored volume, steps it, stores it through ScreenKit and redraws
 * the row from the preference; the two VolumeRow members keep the bar and the text that have to
 * change. The key list is filled from the Director's bindings while the page is built and is not
 * refreshed afterwards.
 */
#include "screens/RQGameSettingViewMore.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "data/PreferenceKeys.h"
#include "gv/Audio.h"
#include "gv/ColorLayer.h"
#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/ProgressTimer.h"
#include "gv/Sprite.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenKit.h"
#include "stations/ClearCues.h"

namespace {

// The controls stand left of the key list, on the background's light middle (clear of its
// burger and cup up in the corners): the music's volume, the effects' volume and the clear
// cues, top to bottom, each row under its caption, a volume's percentage at its caption's end.
constexpr float kLeft = 120;
constexpr float kCaptionFontSize = 34;
constexpr float kCaptionRise = 42;  // a caption stands this far above its row
constexpr float kMusicRowY = 308;
constexpr float kEffectRowY = 206;
constexpr float kClearCuesRowY = 104;
constexpr float kDownX = 144;
constexpr float kBarX = 288;
constexpr float kUpX = 432;
constexpr float kPercentRight = 456;  // where a percentage ends
constexpr const char* kTextFont = "Arial";
constexpr float kPercentFontSize = 26;
constexpr float kLegendFontSize = 18;
constexpr float kSwitchX = 152;
// One position for each legend entry in addClearCuesRow, in the same order; another entry there
// needs another position here.
constexpr float kLegendMarkX[] = {210, 280, 378};
constexpr float kLegendTextGap = 16;  // from a legend mark's centre to its word

constexpr const char* kDownPicture = "RQVolumeDown.png";
constexpr const char* kUpPicture = "RQVolumeUp.png";
constexpr const char* kTrackPicture = "RQVolumeTrack.png";
constexpr const char* kLevelPicture = "RQVolumeLevel.png";
constexpr const char* kSampleEffect = "dingding.mp3";  // heard at the effects' new volume

// The key list: a pale panel over the box, its heading, then one row a binding (the keys and
// the pad's button, what they do), shrunk as a whole where it would not fit the box.
constexpr gv::Color3B kKeyPanelColour{255, 255, 255};
constexpr unsigned char kKeyPanelOpacity = 150;
constexpr float kKeyPanelMargin = 8;
constexpr float kKeyHeadingFontSize = 24;
constexpr float kKeyRowFontSize = 12;
constexpr float kKeyRowHeight = 14;
constexpr float kKeysColumnWidth = 112;
constexpr float kKeyColumnGap = 8;

std::string percentText(int volume) { return std::to_string(volume) + " %"; }

}  // namespace

gv::Scene* RQGameSettingViewMore::scene() { return ScreenKit::sceneWith(RQGameSettingViewMore::create()); }

bool RQGameSettingViewMore::init() {
    if (!gv::Layer::init()) return false;
    ScreenKit::addCentredBackground(this, ScreenKit::kChoosingBackground);
    ScreenKit::addReturnMenu(this, [this](gv::MenuItem* sender) { returnCallback(sender); });
    // Made before the rows, because they put their buttons into it. Should it fail, the rows still
    // appear, without buttons.
    controlMenu = gv::Menu::create();
    if (controlMenu) {
        controlMenu->setPosition(0, 0);
        addChild(controlMenu);
    }
    music = addVolumeRow("Music", kMusicRowY, kMusicDownTag, kMusicUpTag, prefs::musicVolume());
    effect = addVolumeRow("Effect", kEffectRowY, kEffectDownTag, kEffectUpTag, prefs::effectVolume());
    addClearCuesRow(kClearCuesRowY);
    keyList = gv::Node::create();
    if (keyList) {
        // Anchored at its lower left corner, so the node covers kKeyListBox exactly and its
        // children count from that corner.
        keyList->setAnchorPoint({0, 0});
        keyList->setPosition(kKeyListBox.origin);
        keyList->setContentSize(kKeyListBox.size);
        addChild(keyList);
        // fillKeyList uses keyList unchecked, so it may run only inside this test.
        fillKeyList(gv::Director::instance().inputBindings());
    }
    setKeypadEnabled(true);
    return true;
}

// Anchored at the left middle, so captions of different lengths start at the same x. Returns null
// if the label cannot be made.
gv::Label* RQGameSettingViewMore::addCaption(const char* text, gv::Vec2 at) {
    gv::Label* label = gv::Label::create(text, ScreenKit::kCaptionFont, kCaptionFontSize);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    addChild(label);
    label->setColor(gv::kBlack);
    return label;
}

// Builds one row around height y and returns the parts that change later. A part that cannot be
// created is left out, and its pointer in the row stays null.
RQGameSettingViewMore::VolumeRow RQGameSettingViewMore::addVolumeRow(const char* caption, float y, int downTag,
                                                                       int upTag, int volume) {
    addCaption(caption, {kLeft, y + kCaptionRise});
    const auto addButton = [&](const char* picture, float x, int tag) {
        if (!controlMenu) return;
        gv::MenuItemImage* item =
            gv::MenuItemImage::create(picture, picture, [this](gv::MenuItem* sender) { menuCallback(sender); });
        if (!item) return;
        item->setPosition(x, y);
        controlMenu->addChild(item, 0, tag);
    };
    addButton(kDownPicture, kDownX, downTag);
    addButton(kUpPicture, kUpX, upTag);

    VolumeRow row;
    // Added before the level bar, which stands at the same point and has to be drawn over it.
    if (gv::Sprite* track = gv::Sprite::create(kTrackPicture)) {
        track->setPosition(kBarX, y);
        addChild(track);
    }
    if (gv::Sprite* face = gv::Sprite::create(kLevelPicture)) {
        row.level = gv::ProgressTimer::create(face);
        if (row.level) {
            row.level->setType(gv::ProgressTimer::Type::Bar);
            // An x of 0 pins the bar's left end, and the change rate below varies only its width.
            // At 30 % the left three tenths of the picture show.
            row.level->setMidpoint({0, 0});
            row.level->setBarChangeRate({1, 0});  // fills from the left
            row.level->setPosition(kBarX, y);
            addChild(row.level);
        }
    }
    row.percent = gv::Label::create(percentText(volume), kTextFont, kPercentFontSize);
    if (row.percent) {
        // Anchored at its right end, so the text grows to the left from \"0 %\" to \"100 %\" and
        // its end stays put.
        row.percent->setAnchorPoint({1, 0.5f});
        row.percent->setPosition(kPercentRight, y + kCaptionRise);
        addChild(row.percent);
        row.percent->setColor(gv::kBlack);
    }
    // The label already has its text; this call gives the bar its first level, by the same path a
    // tap uses.
    showVolume(row, volume);
    return row;
}

void RQGameSettingViewMore::addClearCuesRow(float y) {
    addCaption("Clear cues", {kLeft, y + kCaptionRise});
    if (controlMenu) {
        const char* picture = ScreenKit::clearCuesPicture(prefs::clearCues());
        gv::MenuItemImage* item =
            gv::MenuItemImage::create(picture, picture, [this](gv::MenuItem* sender) { menuCallback(sender); });
        if (item) {
            item->setPosition(kSwitchX, y);
            controlMenu->addChild(item, 0, kClearCuesTag);
        }
    }
    // What each mark says, beside the switch.
    const struct {
        ClearCues::Doneness doneness;
        const char* word;
    } legend[] = {{ClearCues::Doneness::Raw, "Raw"}, {ClearCues::Doneness::Cooked, "Cooked"},
                  {ClearCues::Doneness::Burnt, "Burnt"}};
    for (std::size_t i = 0; i < std::size(legend); ++i) {
        // The picture's name is asked of ClearCues, so the legend follows any change of the marks
        // there. Mark and word are made independently, and a missing one does not hold back the
        // other.
        if (gv::Sprite* mark = gv::Sprite::create(ClearCues::markPicture(legend[i].doneness))) {
            mark->setPosition(kLegendMarkX[i], y);
            addChild(mark);
        }
        if (gv::Label* word = gv::Label::create(legend[i].word, kTextFont, kLegendFontSize)) {
            word->setAnchorPoint({0, 0.5f});
            word->setPosition(kLegendMarkX[i] + kLegendTextGap, y);
            addChild(word);
            word->setColor(gv::kBlack);
        }
    }
}

// Lists the keys in the binding's order, then the pad's button if there is one. Only the prefix
// \"shift+\" is rewritten: its six characters are cut off, so \"shift+Tab\" becomes \"Shift+Tab\".
// Other keys pass through unchanged.
std::vector<std::string> RQGameSettingViewMore::keyNames(const gv::InputBindings::Binding& binding) {
    std::vector<std::string> names;
    for (const std::string& key : binding.keys)
        names.push_back(key.starts_with("shift+") ? "Shift+" + key.substr(6) : key);
    if (binding.pad) {
        std::string button = gv::InputBindings::padButtonName(*binding.pad);
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char can hold.
        button[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(button[0])));
        names.push_back("pad " + button);
    }
    return names;
}

// Fills keyList from the top down: panel, heading, then the rows in a node of their own that can
// be scaled without touching the heading. It needs a non-null keyList and is meant to run once,
// since a second call would add another panel and list over the first.
void RQGameSettingViewMore::fillKeyList(const gv::InputBindings& bindings) {
    const gv::Size box = kKeyListBox.size;
    if (gv::ColorLayer* panel = gv::ColorLayer::create(kKeyPanelColour, kKeyPanelOpacity, box.width, box.height))
        keyList->addChild(panel);
    // The y where the next thing may start, counted from the bottom of the box: 312 - 8 = 304 at
    // first, then lower by the heading's height. Without a heading the rows start at 304.
    float top = box.height - kKeyPanelMargin;
    if (gv::Label* heading = gv::Label::create("Keys and pad", ScreenKit::kCaptionFont, kKeyHeadingFontSize)) {
        heading->setAnchorPoint({0, 1});
        heading->setPosition(kKeyPanelMargin, top);
        heading->setColor(gv::kBlack);
        keyList->addChild(heading);
        top -= heading->getContentSize().height;
    }
    // The rows are laid out at their own size in `rows`: a binding's keys on as many lines of
    // the keys' column as they need, what they do beside the first. Should they not fit the
    // room under the heading after all, the rows are shrunk as a whole.
    gv::Node* rows = gv::Node::create();
    if (!rows) return;
    keyList->addChild(rows);
    const auto addText = [&](const std::string& text, float x, float y) -> gv::Label* {
        gv::Label* label = gv::Label::create(text, kTextFont, kKeyRowFontSize);
        if (!label) return nullptr;
        // Anchored at the top left, so y is the top of a line and the lines step down from 0 into
        // negative values.
        label->setAnchorPoint({0, 1});
        label->setPosition(x, y);
        label->setColor(gv::kBlack);
        rows->addChild(label);
        return label;
    };
    const float doesX = kKeysColumnWidth + kKeyColumnGap;
    float y = 0, widest = 0;
    for (const gv::InputBindings::Binding& binding : bindings.all()) {
        // The description is placed before the keys are wrapped, while y is still at the binding's
        // first line. Its right edge feeds the width that the scale is worked out from.
        if (gv::Label* does = addText(binding.does, doesX, y))
            widest = std::max(widest, doesX + does->getContentSize().width);
        std::string line;
        for (const std::string& name : keyNames(binding)) {
            const std::string longer = line.empty() ? name : line + ", " + name;
            // Measured with a trailing comma, since a line that gets broken ends in one and must
            // still fit the column.
            gv::Label* trial = gv::Label::create(longer + ",", kTextFont, kKeyRowFontSize);
            // The first name on a line is taken whatever its width. Otherwise a name wider than
            // the column would first write out a line holding nothing but a comma.
            if (line.empty() || (trial && trial->getContentSize().width <= kKeysColumnWidth)) {
                line = longer;
                continue;
            }
            addText(line + ",", 0, y);
            y -= kKeyRowHeight;
            line = name;
        }
        // The last line of a binding is still pending after the loop and goes out without a comma.
        // The step below it gives each binding at least one row, so two descriptions never share a
        // height.
        addText(line, 0, y);
        y -= kKeyRowHeight;
    }
    // y has gone down by kKeyRowHeight for each line, so ten lines leave it at -140 and the height
    // is 140.
    const float height = -y;
    const float roomWide = box.width - 2 * kKeyPanelMargin, roomHigh = top - kKeyPanelMargin;
    // The tighter direction decides, and the cap of 1 means rows are shrunk but not enlarged. The
    // room is 300 - 16 = 284 wide, so rows 355 wide get 0.8. The tests for zero avoid a division
    // by zero when there are no bindings.
    const float scale = std::min({1.0f, widest > 0 ? roomWide / widest : 1.0f, height > 0 ? roomHigh / height : 1.0f});
    // Scaling keeps this origin in place. It is the top left of the first line, so the shrunk rows
    // still hang directly under the heading.
    rows->setAnchorPoint({0, 0});
    rows->setScale(scale);
    rows->setPosition(kKeyPanelMargin, top);
}

// Either part may be null if its picture or text could not be made.
void RQGameSettingViewMore::showVolume(const VolumeRow& row, int volume) {
    if (row.level) row.level->setPercentage(static_cast<float>(volume));
    if (row.percent) row.percent->setString(percentText(volume));
}

// Integer division rounds up to a multiple of the step before one step is taken off: 45 goes to 50
// and then 40, while 40 stays 40 and gives 30. From 0 the result would be -10, which the clamp
// brings back to 0.
int RQGameSettingViewMore::stepDown(int percent) {
    return std::clamp((percent + kVolumeStep - 1) / kVolumeStep * kVolumeStep - kVolumeStep, 0, prefs::kVolumeMax);
}

// Rounds down first, then adds a step: 45 goes to 40 and then 50. At the maximum the clamp holds
// the value.
int RQGameSettingViewMore::stepUp(int percent) {
    return std::clamp(percent / kVolumeStep * kVolumeStep + kVolumeStep, 0, prefs::kVolumeMax);
}

void RQGameSettingViewMore::menuCallback(gv::MenuItem* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kMusicDownTag:
        case kMusicUpTag: {
            const int volume = prefs::musicVolume();
            ScreenKit::setMusicVolume(sender->getTag() == kMusicUpTag ? stepUp(volume) : stepDown(volume));
            // Read back from the preference, so the row shows what is stored and not merely what
            // was asked for.
            showVolume(music, prefs::musicVolume());
            break;
        }
        case kEffectDownTag:
        case kEffectUpTag: {
            const int volume = prefs::effectVolume();
            ScreenKit::setEffectVolume(sender->getTag() == kEffectUpTag ? stepUp(volume) : stepDown(volume));
            showVolume(effect, prefs::effectVolume());
            // Played after the volume is set, so the sample is heard at the new level. It stays
            // silent while the effects are switched off, though the volume can still be changed
            // then.
            if (prefs::hasEffect()) gv::Audio::instance().playEffect(kSampleEffect);
            break;
        }
        case kClearCuesTag: {
            const bool on = !prefs::clearCues();
            ScreenKit::showSwitchPicture(sender, ScreenKit::clearCuesPicture(on));
            ScreenKit::setClearCues(on);
            break;
        }
        default: break;
    }
}

// The host supplies the settings scene, so this file does not depend on the first page's class. If
// the host, its settingsScreen or the scene is missing, the page simply stays up.
void RQGameSettingViewMore::returnCallback(gv::MenuItem*) {
    const ScreenHost* host = ScreenKit::host();
    if (!host || !host->settingsScreen) return;
    if (gv::Scene* settings = host->settingsScreen()) gv::Director::instance().replaceScene(settings);
}

void RQGameSettingViewMore::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    returnCallback(nullptr);
}
