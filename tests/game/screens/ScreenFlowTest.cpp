// The screens around a shift: where each menu leads, what each reports to the host, the mode
// and difficulty handed to the floor, the settings switches and the rank rows.
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "ScreensFixture.h"
#include "data/HighScoreList.h"
#include "floor/RQGameViewLayer.h"
#include "gv/InputBindings.h"
#include "gv/Label.h"
#include "gv/Menu.h"
#include "screens/RQGameSettingView.h"
#include "screens/RQGameSettingViewMore.h"
#include "screens/RQOpeningView.h"
#include "screens/RQPlaceChoosingView.h"
#include "screens/RQRankView.h"
#include "screens/RQTypeChoosingView.h"

namespace {

using screenstest::ScreenTest;

// These tests drive the real screens as a player would. A test shows a scene, finds a menu item in
// its node tree, taps it at its place in the window, lets one frame pass, then reads what came of
// it: the class of the scene now on, the codes sent to the host, the audio journal, the log or the
// stored preferences. Those records and the floor's mode and type outlive a single screen, so a
// test reads a record once to drop what came before the step it checks. A scene change leaves old
// layer pointers behind, so the new layer is fetched again.
class ScreenFlowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        openStore(2026, 3, 10);
    }
    // The menu item with this tag anywhere below `root`, or nullptr.
    static gv::MenuItem* item(gv::Node* root, int tag) {
        // The walk goes depth first: a child is tested before its own subtree, and the first match
        // ends the search. The root itself is not tested.
        for (gv::Node* n : root->getChildren()) {
            // The cast matters as much as the tag. A search for -1, the tag of an untagged node,
            // would otherwise stop at the first plain sprite or menu without a tag.
            if (auto* it = dynamic_cast<gv::MenuItem*>(n); it && n->getTag() == tag) return it;
            if (gv::MenuItem* found = item(n, tag)) return found;
        }
        return nullptr;
    }
    // The same walk as item(), but it matches the whole text of a text item; image items fail the
    // cast and are passed over. The result is the base type, so a caller that wants font details
    // has to cast it again.
    static gv::MenuItem* itemWithText(gv::Node* root, const std::string& text) {
        for (gv::Node* n : root->getChildren()) {
            if (auto* it = dynamic_cast<gv::MenuItemFont*>(n); it && it->textValue() == text) return it;
            if (gv::MenuItem* found = itemWithText(n, text)) return found;
        }
        return nullptr;
    }
    // Taps the item where the player sees it and lets the scene change happen.
    void choose(gv::MenuItem* it) {
        // A fatal failure in a helper leaves only the helper: the test that called choose() runs
        // on, and its own checks then fail as well.
        ASSERT_NE(it, nullptr);
        // An item's position is given in its parent's space while the tap takes a point in the
        // window, so the parent does the conversion.
        const gv::Vec2 p = it->getParent()->convertToWorldSpace(it->getPosition());
        env.tap(p.x, p.y);
        env.frames(1);
    }
    // Like choose(), this runs one frame after the input, so that a scene change asked for by the
    // key has happened before the caller looks.
    void back() {
        gv::Director::instance().backKey();
        env.frames(1);
    }
    static std::vector<std::string> logLines() { return gv::Log::instance().take(); }
    // Compares whole lines; a line that merely contains the text does not count.
    static bool logged(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// The share row stays on the opening view and expects 10 alone: a second 1 would mean that the
// view had been entered again.
TEST_F(ScreenFlowTest, OpeningMenuLeadsToEachScreenAndEachReportsItsCode) {
    struct Case {
        int tag;
        const char* sceneClass;
        std::vector<int> codes;  // reported by the choice and the screen entered
    };
    const Case cases[] = {
        {RQOpeningView::kStartTag, "RQPlaceChoosingView", {4}},
        {RQOpeningView::kSettingsTag, "RQGameSettingView", {2}},
        {RQOpeningView::kTutorialTag, "RQGameHelpView", {3}},
        {RQOpeningView::kRankTag, "RQRankView", {9}},
        {RQOpeningView::kShareTag, "RQOpeningView", {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneClass);
        // A new opening view for each row, since the choice before may have led to another screen.
        auto* view = show<RQOpeningView>(RQOpeningView::scene());
        ASSERT_NE(view, nullptr);
        // Checks the code for entering the view and also takes it out of the record, so the later
        // check sees just what the choice caused.
        EXPECT_EQ(hostCodes(), (std::vector<int>{1}));
        choose(item(view, c.tag));
        EXPECT_EQ(sceneClass(), c.sceneClass);
        EXPECT_EQ(hostCodes(), c.codes);
    }
}

TEST_F(ScreenFlowTest, OpeningMenuItemsDoNotOverlap) {
    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    std::vector<gv::Rect> boxes;
    // The menu's items are expected to carry the tags 0 to 4; the message names the one that is
    // missing.
    for (int tag = 0; tag <= 4; ++tag) {
        gv::MenuItem* it = item(view, tag);
        ASSERT_NE(it, nullptr) << tag;
        boxes.push_back(it->rect());
    }
    const gv::Rect win{0, 0, 800, 480};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // For an upright rectangle two opposite corners inside the window are enough to put the
        // whole of it inside.
        EXPECT_TRUE(win.containsPoint(boxes[i].origin) && win.containsPoint({boxes[i].maxX(), boxes[i].maxY()})) << i;
        // Starting at i + 1 compares each pair once and no box with itself: five boxes give ten
        // pairs.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
    }
}

TEST_F(ScreenFlowTest, OpeningViewBackKeyOnlyTellsTheHost) {
    show<RQOpeningView>(RQOpeningView::scene());
    // Drops the 1 reported on entering the view, so that the 0 checked below can come from the
    // back key alone.
    hostCodes();
    logLines();
    back();
    EXPECT_EQ(sceneClass(), "RQOpeningView");
    EXPECT_EQ(hostCodes(), (std::vector<int>{0}));
    EXPECT_TRUE(logged(logLines(), "Android- KeyBackClicked!"));
}

TEST_F(ScreenFlowTest, TimeLimitedAndHardStartAShiftWithThoseSettings) {
    auto* modes = show<RQChoosingView>(RQPlaceChoosingView::scene());
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(hostCodes(), (std::vector<int>{4}));
    choose(itemWithText(modes, "Time Limited Mode"));
    // The tap has replaced the mode screen, so the type screen is looked up in the scene now on;
    // `modes` must not be used from here.
    auto* types = firstLayer<RQChoosingView>();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(hostCodes(), (std::vector<int>{5}));
    EXPECT_EQ(RQGameViewLayer::getMode(), 1);
    choose(itemWithText(types, "Hard"));
    EXPECT_EQ(sceneClass(), "RQGameViewLayer");
    EXPECT_EQ(RQGameViewLayer::getType(), 2);
    // Read again once the shift has started: neither the choice of a type nor the floor's own
    // start may change the mode chosen before.
    EXPECT_EQ(RQGameViewLayer::getMode(), 1);
}

TEST_F(ScreenFlowTest, EachChoiceHandsItsTagToTheFloor) {
    const std::pair<const char*, int> modes[] = {{"Continuous Mode", 0}, {"Time Limited Mode", 1}};
    for (const auto& [text, mode] : modes) {
        // Sets the opposite mode first (1 before Continuous, 0 before Time Limited), as the static
        // value outlives the screens and a leftover could otherwise pass for the choice.
        RQGameViewLayer::setMode(1 - mode);
        choose(itemWithText(show<RQChoosingView>(RQPlaceChoosingView::scene()), text));
        EXPECT_EQ(RQGameViewLayer::getMode(), mode) << text;
    }
    const std::pair<const char*, int> types[] = {{"Easy", 0}, {"Normal", 1}, {"Hard", 2}};
    for (const auto& [text, type] : types) {
        // -1 is none of the three types, so a choice that set nothing would show.
        RQGameViewLayer::setType(-1);
        choose(itemWithText(show<RQChoosingView>(RQTypeChoosingView::scene()), text));
        EXPECT_EQ(RQGameViewLayer::getType(), type) << text;
    }
}

TEST_F(ScreenFlowTest, ChoiceItemsAreLargeBlackAndStackedWithoutOverlap) {
    auto* modes = show<RQChoosingView>(RQPlaceChoosingView::scene());
    // itemWithText() returns a plain menu item; the font size is read through the text item's
    // type.
    auto* a = dynamic_cast<gv::MenuItemFont*>(itemWithText(modes, "Continuous Mode"));
    auto* b = dynamic_cast<gv::MenuItemFont*>(itemWithText(modes, "Time Limited Mode"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getFontSize(), 60);
    EXPECT_EQ(a->getColor(), gv::kBlack);
    EXPECT_GT(a->getPositionY(), b->getPositionY());
    EXPECT_FALSE(a->rect().intersects(b->rect()));
    auto* types = show<RQChoosingView>(RQTypeChoosingView::scene());
    gv::MenuItem* easy = itemWithText(types, "Easy");
    gv::MenuItem* normal = itemWithText(types, "Normal");
    gv::MenuItem* hard = itemWithText(types, "Hard");
    ASSERT_TRUE(easy && normal && hard);
    // The window is 480 high, so its middle is at 240; the middle item lies 50 below that, at 190.
    EXPECT_FLOAT_EQ(normal->getPositionY(), 240 - 50);
    // The step from one item to the next is an item's height plus 20, which leaves a gap of 20
    // between neighbours of equal height.
    EXPECT_FLOAT_EQ(easy->getPositionY() - normal->getPositionY(), normal->getContentSize().height + 20);
    EXPECT_FLOAT_EQ(normal->getPositionY() - hard->getPositionY(), normal->getContentSize().height + 20);
}

TEST_F(ScreenFlowTest, ReturnButtonsAndBackKeysStepBackOneScreen) {
    struct Case {
        // A pointer to the screen's static scene function, so each row builds its own scene when
        // its turn comes.
        gv::Scene* (*from)();
        bool byBackKey;
        const char* to;
    };
    const Case cases[] = {
        {&RQPlaceChoosingView::scene, false, "RQOpeningView"}, {&RQPlaceChoosingView::scene, true, "RQOpeningView"},
        {&RQTypeChoosingView::scene, false, "RQPlaceChoosingView"},
        {&RQTypeChoosingView::scene, true, "RQPlaceChoosingView"},
        {&RQGameSettingView::scene, false, "RQOpeningView"},  {&RQGameSettingView::scene, true, "RQOpeningView"},
        {&RQGameSettingViewMore::scene, false, "RQGameSettingView"},
        {&RQGameSettingViewMore::scene, true, "RQGameSettingView"},
    };
    for (const Case& c : cases) {
        // Asking for the base layer type lets one loop serve all four screens; the class name in
        // the trace tells them apart.
        gv::Layer* screen = show<gv::Layer>(c.from());
        ASSERT_NE(screen, nullptr);
        SCOPED_TRACE(testing::Message() << screen->className() << (c.byBackKey ? " back key" : " return button"));
        // Set after the screen is up and before the step back, so a way back that reset the mode
        // to 0 would be caught.
        RQGameViewLayer::setMode(1);
        logLines();
        if (c.byBackKey) back();
        else choose(item(screen, -1));  // the return button is the one untagged item
        EXPECT_EQ(sceneClass(), c.to);
        // Checked both ways: the back key must leave its line in the log, and the return button
        // must not.
        EXPECT_EQ(logged(logLines(), "Android- KeyBackClicked!"), c.byBackKey);
        EXPECT_EQ(RQGameViewLayer::getMode(), 1) << "stepping back keeps the chosen mode";
    }
}

TEST_F(ScreenFlowTest, SettingsSwitchesFlipStoreAndSoundAtOnce) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    // Stored before the view is built, so the music's switch starts off while the effects' switch,
    // with nothing stored, starts on. The two are therefore first tapped in opposite directions.
    store.setBool("hasMusic", false);
    auto* settings = show<RQGameSettingView>(RQGameSettingView::scene());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(hostCodes(), (std::vector<int>{2}));
    gv::MenuItem* music = item(settings->getSwitchMenu(), RQGameSettingView::kMusicTag);
    gv::MenuItem* effect = item(settings->getSwitchMenu(), RQGameSettingView::kEffectTag);
    ASSERT_TRUE(music && effect);
    EXPECT_EQ(music->imageName(), "RQGameMenuNoMusic.png");
    EXPECT_EQ(effect->imageName(), "RQGameMenuEffect.png") << "no stored value reads as on";
    journal();

    // Loads the preferences file again before reading, so the checks below are about what the tap
    // wrote to the file.
    const auto onDisk = [&](const char* key) {
        store.load();
        return store.getBool(key, true);
    };
    choose(music);
    EXPECT_TRUE(onDisk("hasMusic"));
    EXPECT_EQ(music->imageName(), "RQGameMenuMusic.png");
    // Switching on preloads the track and then starts it looping, in that order; reading the
    // journal here also empties it for the next tap.
    EXPECT_EQ(journal(), (std::vector<std::string>{"preload bkMusic.mp3", "music bkMusic.mp3 loop"}));
    choose(music);
    EXPECT_FALSE(onDisk("hasMusic"));
    EXPECT_EQ(music->imageName(), "RQGameMenuNoMusic.png");
    EXPECT_EQ(journal(), (std::vector<std::string>{"music stop"}));

    choose(effect);
    EXPECT_FALSE(onDisk("hasEffect"));
    EXPECT_EQ(effect->imageName(), "RQGameMenuNoEffect.png");
    // Switching the effects off also silences those still playing.
    EXPECT_EQ(journal(), (std::vector<std::string>{"effects stop all"}));
    choose(effect);
    EXPECT_TRUE(onDisk("hasEffect"));
    EXPECT_EQ(effect->imageName(), "RQGameMenuEffect.png");
}

// The second page is a screen of the settings: its button leads there (no code of its own for
// the host), and its way back enters the settings view again, switches as they were.
TEST_F(ScreenFlowTest, SettingsLeadToTheSecondPageAndBack) {
    gv::PreferenceStore::instance().setBool("hasMusic", false);
    auto* settings = show<RQGameSettingView>(RQGameSettingView::scene());
    ASSERT_NE(settings, nullptr);
    // Drops the 2 reported by the settings view, so the empty record below speaks for the second
    // page alone.
    hostCodes();
    choose(item(settings, RQGameSettingView::kMoreTag));
    EXPECT_EQ(sceneClass(), "RQGameSettingViewMore");
    EXPECT_TRUE(hostCodes().empty());
    auto* more = firstLayer<RQGameSettingViewMore>();
    ASSERT_NE(more, nullptr);
    choose(item(more, -1));
    EXPECT_EQ(sceneClass(), "RQGameSettingView");
    EXPECT_EQ(hostCodes(), (std::vector<int>{2}));
    // This is a new settings view in a new scene; the pointer from before the visit to the second
    // page is stale.
    settings = firstLayer<RQGameSettingView>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(item(settings->getSwitchMenu(), RQGameSettingView::kMusicTag)->imageName(), "RQGameMenuNoMusic.png");
}

// The second page lists what every key and pad button does from the bindings the input itself
// answers to, a shortcut the game declares among them, every line inside the list's box on the
// page.
TEST_F(ScreenFlowTest, SecondPageListsEveryBindingInsideItsBox) {
    // A reference to the director's own bindings, not a copy: the shortcut has to be declared
    // there, and before the page is built, for the page to list it.
    gv::InputBindings& bindings = gv::Director::instance().inputBindings();
    bindings.declareShortcut("Q", "focus: a shortcut of this test's");
    auto* more = show<RQGameSettingViewMore>(RQGameSettingViewMore::scene());
    ASSERT_NE(more, nullptr);
    std::vector<const gv::Label*> lines;
    // A std::function because the lambda calls itself by name, which a lambda held in an auto
    // variable cannot do.
    const std::function<void(const gv::Node*)> collect = [&](const gv::Node* n) {
        if (auto* label = dynamic_cast<const gv::Label*>(n)) lines.push_back(label);
        for (const gv::Node* child : n->getChildren()) collect(child);
    };
    collect(more->keyListArea());
    std::string shown;
    // The line break after each label marks where its text ends. A search for "Q\n" thus needs a
    // label ending in Q and is not met by a Q inside a word.
    for (const gv::Label* line : lines) shown += line->getString() + "\n";
    for (const gv::InputBindings::Binding& binding : bindings.all()) {
        // The description must stand at the end of a label, while the key names below may stand
        // anywhere in the text.
        EXPECT_NE(shown.find(binding.does + "\n"), std::string::npos) << binding.does;
        for (const std::string& name : RQGameSettingViewMore::keyNames(binding))
            EXPECT_NE(shown.find(name), std::string::npos) << name;
    }
    EXPECT_NE(shown.find("Q\n"), std::string::npos);
    EXPECT_NE(shown.find("Shift+Tab"), std::string::npos);
    EXPECT_NE(shown.find("pad A"), std::string::npos);

    const gv::Rect box = RQGameSettingViewMore::kKeyListBox;
    for (const gv::Label* line : lines) {
        const gv::Size size = line->getContentSize();
        // The label's own corners, (0, 0) and its full size, are carried into the window's space,
        // so its anchor and the offsets of its parents are counted in before the comparison with
        // the box.
        const gv::Vec2 low = line->convertToWorldSpace({0, 0});
        const gv::Vec2 high = line->convertToWorldSpace({size.width, size.height});
        EXPECT_GE(low.x, box.origin.x) << line->getString();
        EXPECT_GE(low.y, box.origin.y) << line->getString();
        EXPECT_LE(high.x, box.origin.x + box.size.width) << line->getString();
        EXPECT_LE(high.y, box.origin.y + box.size.height) << line->getString();
    }
}

// Each tap of a volume button is one step of 10 %, stored at once and heard at once; the bar
// and the figure follow. The switches of the first page keep their meaning: the music's is off
// here, and the music stays off at any volume.
TEST_F(ScreenFlowTest, SecondPageVolumesStepStoreAndSoundAtOnce) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setBool("hasMusic", false);
    store.setInt("effectVolume", 45);  // a figure off the steps, as another program may leave it
    auto* more = show<RQGameSettingViewMore>(RQGameSettingViewMore::scene());
    ASSERT_NE(more, nullptr);
    journal();
    const auto onDisk = [&](const char* key) {
        store.load();
        // The fallback of -1 equals no volume expected below, so a value that was never stored
        // fails the check.
        return store.getInt(key, -1);
    };
    // The figure beside a row's caption, read off the page (music first).
    const auto figures = [&] {
        std::vector<std::string> shown;
        for (const std::string& text : labelTexts(more))
            if (text.find('%') != std::string::npos) shown.push_back(text);
        return shown;
    };
    // No music volume has been set and it reads as 100; the effects' 45 is shown as it is, not
    // rounded to a step.
    EXPECT_EQ(figures(), (std::vector<std::string>{"100 %", "45 %"}));

    using M = RQGameSettingViewMore;
    struct Step {
        int tag;
        int music, effects;  // stored after the tap
        std::vector<std::string> heard;
    };
    // The rows build on each other and must keep their order: music goes 100, 90, 80, 90 and
    // effects 45, 50, 40. The first effects tap goes from 45 to the next multiple of ten, not to
    // 55. An effects step also plays a sound at the new volume.
    const Step steps[] = {
        {M::kMusicDownTag, 90, 45, {"volume music 90"}},
        {M::kMusicDownTag, 80, 45, {"volume music 80"}},
        {M::kMusicUpTag, 90, 45, {"volume music 90"}},
        {M::kEffectUpTag, 90, 50, {"volume effects 50", "effect dingding.mp3 #1"}},
        {M::kEffectDownTag, 90, 40, {"volume effects 40", "effect dingding.mp3 #2"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tag);
        choose(item(more->getControlMenu(), step.tag));
        // Both volumes are read after each tap, so a button that moved the other row's volume
        // would show.
        EXPECT_EQ(onDisk("musicVolume"), step.music);
        EXPECT_EQ(onDisk("effectVolume"), step.effects);
        EXPECT_EQ(journal(), step.heard);
        EXPECT_EQ(figures(), (std::vector<std::string>{std::to_string(step.music) + " %",
                                                       std::to_string(step.effects) + " %"}));
    }
    EXPECT_TRUE(gv::Audio::instance().currentMusic().empty()) << "the music's switch is off";

    // Past either end the steps stop there.
    struct Bound {
        int from, down, up;
    };
    // A value between steps goes to the nearest step in the direction asked: 45 goes down to 40
    // and up to 50, 95 goes up to 100. At 0 a step down stays at 0, at 100 a step up stays at 100.
    for (const Bound& b : {Bound{0, 0, 10}, Bound{5, 0, 10}, Bound{45, 40, 50}, Bound{95, 90, 100}, Bound{100, 90, 100}}) {
        EXPECT_EQ(M::stepDown(b.from), b.down) << b.from;
        EXPECT_EQ(M::stepUp(b.from), b.up) << b.from;
    }
}

// The clear cues' switch: off when nothing is stored, flipped and stored by each tap, and
// found as it was left when the file is read again.
TEST_F(ScreenFlowTest, ClearCuesSwitchIsStoredAndReadBack) {
    auto* more = show<RQGameSettingViewMore>(RQGameSettingViewMore::scene());
    ASSERT_NE(more, nullptr);
    gv::MenuItem* cues = item(more->getControlMenu(), RQGameSettingViewMore::kClearCuesTag);
    ASSERT_NE(cues, nullptr);
    EXPECT_EQ(cues->imageName(), "RQClearCuesOff.png");
    // Looks for the key itself, since getBool() with a fallback could not tell a missing value
    // from a stored false.
    EXPECT_FALSE(gv::PreferenceStore::instance().all().contains("clearCues")) << "nothing stored until it is set";
    choose(cues);
    EXPECT_EQ(cues->imageName(), "RQClearCuesOn.png");

    // Emptied first, so what is read next can only have come from the file.
    gv::PreferenceStore::instance().clearInMemory();
    gv::PreferenceStore::instance().load();  // as the next run reads it
    // Here and at the end the fallback is the opposite of what is expected, so a missing value
    // cannot pass for a stored one.
    EXPECT_TRUE(gv::PreferenceStore::instance().getBool("clearCues", false));
    more = show<RQGameSettingViewMore>(RQGameSettingViewMore::scene());
    ASSERT_NE(more, nullptr);
    // The item found earlier belongs to the screen that was just replaced, so it is looked up
    // again on the new one.
    cues = item(more->getControlMenu(), RQGameSettingViewMore::kClearCuesTag);
    EXPECT_EQ(cues->imageName(), "RQClearCuesOn.png");
    choose(cues);
    EXPECT_EQ(cues->imageName(), "RQClearCuesOff.png");
    gv::PreferenceStore::instance().load();
    EXPECT_FALSE(gv::PreferenceStore::instance().getBool("clearCues", true));
}

// Stored volumes another program or an older file left: past either end they read as that end,
// of another type as full; the page shows what is heard.
TEST_F(ScreenFlowTest, StoredVolumesPastTheEndsReadAsTheEnds) {
    struct Case {
        // A JSON value, as the cases need numbers, a text, a fraction and a boolean under the same
        // key.
        nlohmann::json stored;
        const char* shown;
    };
    // 250 is held at 100 and -3 at 0. A fraction counts as another type, so 40.5 reads as full and
    // not as 40; 70 passes through unchanged.
    const Case cases[] = {{250, "100 %"}, {-3, "0 %"}, {"loud", "100 %"}, {40.5, "100 %"}, {true, "100 %"}, {70, "70 %"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        std::filesystem::path file = std::filesystem::path(env.dataDir) / "preferences.json";
        {
            // The inner block ends the stream's life, which flushes and closes the file before
            // load() reads it. Opening it this way replaces the old contents, so the volume is the
            // one value stored.
            std::ofstream out(file);
            out << nlohmann::json{{"musicVolume", c.stored}}.dump();
        }
        gv::PreferenceStore::instance().load();
        auto* more = show<RQGameSettingViewMore>(RQGameSettingViewMore::scene());
        ASSERT_NE(more, nullptr);
        const auto texts = labelTexts(more);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end());
    }
}

TEST_F(ScreenFlowTest, RankRowsStepDownFrom346) {
    // Scores 990, 980 and so on down to 900, recorded from best to worst, so the entry recorded
    // i-th is also the one expected in rank i.
    for (int i = 1; i <= 10; ++i) HighScoreList::record(1000 - 10 * i, "2026/3/" + std::to_string(i) + " 9:0:0");
    auto* rank = show<RQRankView>(RQRankView::scene());
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(hostCodes(), (std::vector<int>{9}));
    std::vector<std::tuple<float, float, std::string>> rows;
    for (const gv::Node* n : rank->getChildren())
        if (auto* label = dynamic_cast<const gv::Label*>(n)) {
            EXPECT_EQ(label->getColor(), gv::kBlack);
            rows.emplace_back(label->getPositionX(), label->getPositionY(), label->getString());
        }
    // Ten rows of two labels. Checked before the loop below, which indexes up to rows[19].
    ASSERT_EQ(rows.size(), 20u);
    // Each row is 37 below the last: 346 - 9 * 37 = 13 for the tenth.
    const float ys[] = {346, 309, 272, 235, 198, 161, 124, 87, 50, 13};
    for (int i = 0; i < 10; ++i) {
        // The labels are expected in the order of the view's children, score first and time
        // second, so row i holds the entries 2 * i and 2 * i + 1.
        EXPECT_EQ(rows[2 * i], std::make_tuple(400.0f, ys[i], std::to_string(1000 - 10 * (i + 1))));
        EXPECT_EQ(rows[2 * i + 1], std::make_tuple(619.0f, ys[i], "2026/3/" + std::to_string(i + 1) + " 9:0:0"));
    }
}

TEST_F(ScreenFlowTest, RankViewShowsWhatIsStoredAndNothingMore) {
    // With no score recorded the view still opens, without a single label.
    auto* empty = show<RQRankView>(RQRankView::scene());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(labelTexts(empty).empty());
    EXPECT_EQ(empty->getChildrenCount(), 2u) << "background and back button";

    // An entry whose time was never written shows its score beside an empty label.
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    // The count is set by hand to 2 while only Time1 is written, which makes the second entry one
    // without a time. The keys are numbered from 1.
    store.setInt("userDataNum", 2);
    store.setInt("Score1", 90);
    store.setString("Time1", "2026/3/9 8:0:0");
    store.setInt("Score2", 40);
    auto* rank = show<RQRankView>(RQRankView::scene());
    EXPECT_EQ(labelTexts(rank), (std::vector<std::string>{"90", "2026/3/9 8:0:0", "40", ""}));
    EXPECT_EQ(store.getInt("userDataNum"), 2) << "the view only reads";
}

TEST_F(ScreenFlowTest, RankViewLeadsHomeByItsButtonOrTheBackKey) {
    for (const bool byBackKey : {false, true}) {
        auto* rank = show<RQRankView>(RQRankView::scene());
        ASSERT_NE(rank, nullptr);
        // Empties the log, so the line looked for at the end can only come from this round's way
        // home.
        logLines();
        if (byBackKey) {
            back();
        } else {
            env.tap(300, 300);  // elsewhere: nothing
            env.frames(1);
            EXPECT_EQ(sceneClass(), "RQRankView");
            const gv::Rect box = rank->getBackButton()->boundingBox();
            // Taps a corner of the button rather than its middle, so the button has to answer
            // right out to its edge.
            env.tap(box.maxX(), box.minY());
            env.frames(1);
        }
        EXPECT_EQ(sceneClass(), "RQOpeningView");
        EXPECT_EQ(logged(logLines(), "Android- KeyBackClicked!"), byBackKey);
    }
}

}  // namespace
