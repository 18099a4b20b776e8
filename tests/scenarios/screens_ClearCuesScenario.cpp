// A player who cannot tell the food's colours apart turns the clear cues on, and sets the
// volumes, on the settings' second page; the shift then shows the marks and outlines in its
// dump, and the next launch plays at the kept volumes. A player who never does sees none.
#include <algorithm>
#include <string>
#include <vector>

#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;
using play::sceneOf;

// The picture of every node showing one of the clear cues' pictures, in draw order.
std::vector<std::string> cuesIn(const json& d) {
    std::vector<std::string> out;
    for (const json& n : d.at("nodes")) {
        if (!n.at("image").is_string()) continue;
        const std::string image = n.at("image");
        if (image.rfind("RQCue", 0) == 0 || image.find("Outline.png") != std::string::npos) out.push_back(image);
    }
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The picture of the node a node hangs from.
std::string parentImage(const json& d, const json& node) {
    const json& parent = d.at("nodes").at(node.at("parent").get<std::size_t>());
    return parent.at("image").is_string() ? parent.at("image").get<std::string>() : "";
}

// Taps the n-th button (from 0, in draw order) showing this picture.
bool tapButton(Session& s, const json& d, const std::string& picture, int n) {
    for (const json& node : d.at("nodes"))
        if (node.at("class") == "MenuItemImage" && node.at("image") == picture && n-- == 0) {
            s.send(Scenario::tapOn(node));
            return true;
        }
    return false;
}

// From the opening view into a continuous, easy shift, the grill in view.
void startShift(Session& s) {
    for (const char* shown : {"RQOpeningViewMenuStart.png", "Continuous Mode", "Easy"}) {
        json d = s.dump();
        ASSERT_TRUE(s.tap(d, shown)) << "nothing shows " << shown << " on " << sceneOf(d);
    }
    ASSERT_EQ(sceneOf(s.dump()), "RQGameViewLayer");
}

TEST(ClearCues, SetOnTheSecondPageTheyShowOnTheFloorAndTheVolumesStay) {
    TempDir dir;
    {
        Session s(dir / "data");
        s.send("date 2026-03-10 09:00:00\nseed 5\nlaunch\ntap 400 240\nwait 1.5");
        json d = s.dump();
        ASSERT_EQ(sceneOf(d), "RQOpeningView") << s.err();
        ASSERT_TRUE(s.tap(d, "RQOpeningViewMenuSetting.png"));
        d = s.dump();
        ASSERT_TRUE(s.tap(d, "RQSettingsMore.png"));
        d = s.dump();
        ASSERT_EQ(sceneOf(d), "RQGameSettingViewMore");
        EXPECT_EQ(d["host"], json::array());

        ASSERT_TRUE(tapButton(s, d, "RQVolumeDown.png", 0));  // the music's row is the first
        ASSERT_TRUE(tapButton(s, d, "RQVolumeDown.png", 0));
        ASSERT_TRUE(tapButton(s, d, "RQVolumeDown.png", 1));
        ASSERT_TRUE(s.tap(d, "RQClearCuesOff.png"));
        d = s.dump();
        EXPECT_EQ(d["audio"], json({"volume music 90", "volume music 80", "volume effects 90", "effect dingding.mp3 #1"}));
        EXPECT_NE(Session::nodeShowing(d, "80 %"), nullptr);
        EXPECT_NE(Session::nodeShowing(d, "90 %"), nullptr);
        EXPECT_NE(Session::nodeShowing(d, "RQClearCuesOn.png"), nullptr);
        EXPECT_EQ(d["prefs"]["clearCues"], true);
        EXPECT_EQ(d["prefs"]["musicVolume"], 80);
        EXPECT_EQ(d["prefs"]["effectVolume"], 90);

        s.send("back\nframes 2");
        d = s.dump();
        EXPECT_EQ(sceneOf(d), "RQGameSettingView");
        EXPECT_EQ(d["host"], json({2}));
        s.send("back\nframes 2");
        ASSERT_EQ(sceneOf(s.dump()), "RQOpeningView");

        startShift(s);
        d = s.dump();
        std::vector<std::string> cues = cuesIn(d);
        EXPECT_TRUE(has(cues, "RQHamburgLayerSelectedSteakContainerOutline.png")) << d["nodes"].dump();
        EXPECT_TRUE(has(cues, "RQGameViewMenuSelectedOutline.png"));
        s.send("tap 265 152\nwait 1");  // a steak from the selected container onto the upper place
        d = s.dump();
        EXPECT_TRUE(has(cuesIn(d), "RQCueRaw.png"));
        s.send("wait 8");
        d = s.dump();
        const json* mark = Session::nodeShowing(d, "RQCueCooked.png");
        ASSERT_NE(mark, nullptr) << d["nodes"].dump();
        EXPECT_EQ(parentImage(d, *mark), "RQSteak2.png");
    }

    // The next launch plays at the kept volumes from its first note.
    Session s(dir / "data");
    s.send("date 2026-03-11 09:00:00\nlaunch");
    json d = s.dump();
    ASSERT_EQ(sceneOf(d), "RQOpeningView") << s.err();
    EXPECT_EQ(d["audio"], json({"volume music 80", "volume effects 90", "preload bkMusic.mp3", "music bkMusic.mp3 loop"}));
}

TEST(ClearCues, APlayerWhoNeverSetsThemSeesNone) {
    TempDir dir;
    Session s(dir / "data");
    s.send("date 2026-03-10 09:00:00\nseed 5\nlaunch\ntap 400 240\nwait 1.5");
    ASSERT_EQ(sceneOf(s.dump()), "RQOpeningView") << s.err();
    startShift(s);
    s.send("tap 265 152\ntap 143 157\nwait 17");  // a steak burns, a sausage batch cooks
    json d = s.dump();
    EXPECT_TRUE(cuesIn(d).empty()) << cuesIn(d).front();
    EXPECT_FALSE(d["prefs"].contains("clearCues"));
    EXPECT_FALSE(d["prefs"].contains("musicVolume"));
    for (const json& line : d["audio"]) EXPECT_EQ(line.get<std::string>().rfind("volume", 0), std::string::npos) << line;
}

}  // namespace
