#pragma once
#include <string>

#include "data/LedgerDate.h"
#include "gv/Color3B.h"
#include "gv/Layer.h"
#include "gv/Menu.h"

struct ScreenHost;

// The pieces the menu screens share: their centred background, the return button in the
// bottom-left corner, the music and effects switches of the settings view and the pause menu,
// the volumes and the clear cues of the settings' second page, the Share button's place and
// code, the paper sheets' colours and dates (the month's chart, the books file's sheet), and
// the run's ScreenHost.
class ScreenKit {
public:
    // A new scene holding the layer, or an empty scene when the layer could not be made.
    static gv::Scene* sceneWith(gv::Layer* layer);
    // The picture at the window's centre, added with the default z-order.
    static void addCentredBackground(gv::Layer* layer, const char* picture);
    // A menu at (0, 0) holding "RQBack.png" with its lower-left corner kReturnMargin from the
    // window's; the item runs `action` when released on it.
    static void addReturnMenu(gv::Layer* layer, gv::MenuCallback action);

    // Turns the background music or the effects on or off: stored at once, and heard (or no
    // longer) from now on.
    static void setMusic(bool on);
    static void setEffects(bool on);
    // Shows another picture on a switch (an image item), pressed or not.
    static void showSwitchPicture(gv::MenuItem* item, const char* picture);
    // The switch's picture for the state it shows.
    static const char* musicPicture(bool on) { return on ? kMusicOnPicture : kMusicOffPicture; }
    static const char* effectsPicture(bool on) { return on ? kEffectsOnPicture : kEffectsOffPicture; }
    // How loud the music or the effects play, 0 to 100 %: stored at once and heard from now
    // on, whether the switch is on or off (on, it plays at that volume).
    static void setMusicVolume(int percent);
    static void setEffectVolume(int percent);
    // The marks of doneness and the selection outlines: stored at once, drawn from the next
    // mark and selection on.
    static void setClearCues(bool on);
    static const char* clearCuesPicture(bool on) { return on ? kClearCuesOnPicture : kClearCuesOffPicture; }

    // The run's host of the ways out through the game around the screens; nullptr for none.
    // It outlives every screen of the run.
    static void setHost(const ScreenHost* host);
    static const ScreenHost* host();

    static constexpr const char* kChoosingBackground = "RQPlaceChoosingViewBk.png";
    static constexpr const char* kCaptionFont = "TimesNewRomanPS-BoldItalicMT";  // the settings' captions
    static constexpr const char* kBackgroundMusic = "bkMusic.mp3";
    static constexpr const char* kMusicOnPicture = "RQGameMenuMusic.png";
    static constexpr const char* kMusicOffPicture = "RQGameMenuNoMusic.png";
    static constexpr const char* kEffectsOnPicture = "RQGameMenuEffect.png";
    static constexpr const char* kEffectsOffPicture = "RQGameMenuNoEffect.png";
    static constexpr const char* kClearCuesOnPicture = "RQClearCuesOn.png";
    static constexpr const char* kClearCuesOffPicture = "RQClearCuesOff.png";
    static constexpr float kReturnMargin = 20;
    // The host code of Share, and the share button's distance from the lower-right corner (on
    // the opening view and on the chart over it alike).
    static constexpr int kShareStatus = 10;
    // The host codes of the opening view's Export (keep the books as a books file) and Import
    // (find one to take in).
    static constexpr int kExportStatus = 11;
    static constexpr int kImportStatus = 12;
    static constexpr float kShareMargin = 20;

    // The paper sheets over the opening view, drawn in the balance sheet's own colours: a dark
    // brown rim, pale paper, a teal header, dark ink.
    static constexpr gv::Color3B kSheetOutline{0x4a, 0x2c, 0x1d};
    static constexpr gv::Color3B kSheetPaper{0xff, 0xfa, 0xf0};
    static constexpr gv::Color3B kSheetTeal{0x2b, 0xb3, 0xa3};
    static constexpr gv::Color3B kSheetInk{0x2b, 0x2b, 0x2b};
    // "10 Mar", or "10 Mar 2026" with its year; "?" for a month that is none.
    static std::string dayText(const LedgerDate& day, bool withYear);
};
