// The resources the build renders: every picture and sound the game's code names exists, every
// picture has the size its layout was made for, and every sound is a playable MP3 of the
// length the game's timings expect.
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kRes = GV_RES_DIR;
const std::string kArt = std::string(GV_SOURCE_DIR) + "/art";

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// "name | field | field | what" lines of an art manifest, comments and blanks skipped.
std::vector<std::vector<std::string>> manifestRows(const std::string& file) {
    std::ifstream in(kArt + "/" + file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> row;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '|')) row.push_back(trim(field));
        rows.push_back(row);
    }
    return rows;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Numbered families the game builds names for with printf: each "%d" in a listed pattern runs
// over its range (kind 1..8, frame 1..11 for customers, and so on).
const std::map<std::string, std::vector<std::vector<int>>>& knownPatterns() {
    static const std::map<std::string, std::vector<std::vector<int>>> table = {
        {"RQGameViewCustomer%d%d.png", {{1, 8}, {1, 11}}},
        {"RQGameViewCustomer%d10.png", {{1, 8}}},
        {"RQGameViewCustomer%d11.png", {{1, 8}}},
        {"RQGameViewCustomer%d5.png", {{1, 8}}},
        {"RQGameViewCustomer%d9.png", {{1, 8}}},
        {"RQSausage%d.png", {{1, 8}}},
        {"RQSteak%d.png", {{1, 9}}},
        {"RQHotDog%d.png", {{1, 3}}},
        {"RQHamburgLayerDessert%d.png", {{1, 3}}},
        {"RQDessert%dSelected.png", {{1, 3}}},
        {"RQChipsLayerPan%d.png", {{1, 2}}},
        {"customerAngry%d.mp3", {{1, 2}}},
    };
    return table;
}

void expand(const std::string& pattern, const std::vector<std::vector<int>>& ranges, std::size_t which,
            std::set<std::string>& out) {
    const auto at = pattern.find("%d");
    if (at == std::string::npos || which >= ranges.size()) {
        out.insert(pattern);
        return;
    }
    for (int n = ranges[which][0]; n <= ranges[which][1]; ++n)
        expand(pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2), ranges, which + 1, out);
}

struct CodeNames {
    std::set<std::string> names;      // file name -> found in the code
    std::set<std::string> unknown;    // printf patterns with no known range
    std::map<std::string, std::string> where;
};

// String literals ending in .png or .mp3 anywhere in the game's sources.
CodeNames namesUsedByTheGame() {
    CodeNames found;
    const fs::path src = fs::path(GV_SOURCE_DIR) / "src";
    if (!fs::exists(src)) return found;
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*\.(?:png|mp3))")re");
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            // A bare extension or a path built around "%s" names no file by itself.
            if (name.front() == '.' || name.find("%s") != std::string::npos) continue;
            std::set<std::string> expanded;
            if (name.find('%') != std::string::npos) {
                const auto known = knownPatterns().find(name);
                if (known == knownPatterns().end()) {
                    found.unknown.insert(name + " (" + e.path().filename().string() + ")");
                    continue;
                }
                expand(name, known->second, 0, expanded);
            } else {
                expanded.insert(name);
            }
            for (const auto& n : expanded) {
                found.names.insert(n);
                found.where.emplace(n, e.path().lexically_relative(src).string());
            }
        }
    }
    return found;
}

TEST(GameResources, EveryNameTheCodeUsesIsRendered) {
    const CodeNames code = namesUsedByTheGame();
    EXPECT_TRUE(code.unknown.empty()) << "printf-style resource names without a known range; add them to "
                                         "knownPatterns(): "
                                      << [&] {
                                             std::string s;
                                             for (const auto& u : code.unknown) s += "\n  " + u;
                                             return s;
                                         }();
    std::vector<std::string> missing;
    for (const auto& name : code.names)
        if (!fs::exists(fs::path(kRes) / name)) missing.push_back(name + " (used in " + code.where.at(name) + ")");
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << code.names.size()
                                 << " names used by the game are not in " << kRes << ":" << list;
}

TEST(GameResources, PatternExpansionCoversEveryCustomerFrame) {
    std::set<std::string> out;
    expand("RQGameViewCustomer%d%d.png", knownPatterns().at("RQGameViewCustomer%d%d.png"), 0, out);
    EXPECT_EQ(out.size(), 88u);
    EXPECT_TRUE(out.count("RQGameViewCustomer11.png"));
    EXPECT_TRUE(out.count("RQGameViewCustomer811.png"));
    EXPECT_FALSE(out.count("RQGameViewCustomer90.png"));
}

// Every picture is drawn at scale 1 into the folder itself and at 2 and 3 into "2x" and "3x"
// beside it, under the same name, that many pixels a design unit.
TEST(GameResources, EveryPictureLoadsAtItsListedSizeAtEveryScale) {
    const auto rows = manifestRows("pictures.txt");
    ASSERT_GT(rows.size(), 200u);
    const struct {
        int scale;
        std::string folder;
    } scales[] = {{1, kRes}, {2, kRes + "/2x"}, {3, kRes + "/3x"}};
    for (const auto& [scale, folder] : scales)
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), 4u) << "malformed pictures.txt row starting " << row.front();
            const std::string path = folder + "/" + row[0];
            SDL_Surface* s = IMG_Load(path.c_str());
            ASSERT_NE(s, nullptr) << path << ": " << IMG_GetError();
            EXPECT_EQ(s->w, std::stoi(row[1]) * scale) << path;
            EXPECT_EQ(s->h, std::stoi(row[2]) * scale) << path;
            SDL_FreeSurface(s);
        }
}

TEST(GameResources, FramesOfOneAnimationShareOneSize) {
    std::map<std::string, std::pair<int, int>> size;
    for (const auto& row : manifestRows("pictures.txt")) size[row[0]] = {std::stoi(row[1]), std::stoi(row[2])};
    const std::vector<std::vector<std::string>> families = {
        {"RQSausage1.png", "RQSausage2.png", "RQSausage3.png", "RQSausage4.png", "RQSausage5.png",
         "RQSausage6.png", "RQSausage7.png", "RQSausage8.png"},
        {"RQSteak1.png", "RQSteak2.png", "RQSteak3.png", "RQSteak4.png", "RQSteak5.png", "RQSteak6.png",
         "RQSteak7.png", "RQSteak8.png", "RQSteak9.png"},
        // Pictures revealed over one another by a progress bar, or swapped in place.
        {"RQEmptyCup.png", "RQFullJuiceCup.png", "RQFullSodaCup.png"},
        {"RQEmptyCoffeeCup.png", "RQFullCoffeeCup.png", "RQFullCoffeeWithMilkCup.png"},
        {"RQChipsLayerFreshChips.png", "RQChipsLayerChips.png"},
        {"RQChipsLayerBox.png", "RQChipsLayerBoxWithChips.png"},
        {"RQGameViewTrashCan.png", "RQGameViewTrashCanLid.png"},
        {"levelBk.png", "levelBkBlink.png"},
        {"RQOpeningViewMenuStart.png", "RQOpeningViewMenuSetting.png", "RQOpeningViewMenuHelp.png",
         "RQOpeningViewMenuShare.png", "RQOpeningViewMenuRank.png"},
    };
    std::vector<std::string> customers;
    for (int kind = 1; kind <= 8; ++kind)
        for (int frame = 1; frame <= 11; ++frame)
            customers.push_back("RQGameViewCustomer" + std::to_string(kind) + std::to_string(frame) + ".png");
    auto all = families;
    all.push_back(customers);
    for (const auto& family : all) {
        ASSERT_TRUE(size.count(family[0])) << family[0];
        for (const auto& name : family) {
            ASSERT_TRUE(size.count(name)) << name << " is not listed";
            EXPECT_EQ(size[name], size[family[0]]) << name << " differs from " << family[0];
        }
    }
}

// Layout rules that hold only for pictures of the right size.
TEST(GameResources, PicturesFitTheFixedLayout) {
    std::map<std::string, std::pair<int, int>> size;
    for (const auto& row : manifestRows("pictures.txt")) size[row[0]] = {std::stoi(row[1]), std::stoi(row[2])};
    EXPECT_EQ(size["RQOpeningViewBk.png"], std::make_pair(800, 480));
    const int below = size["RQGameViewBkBelow.png"].second;
    const auto [clothW, clothH] = size["RQGameViewTableCloth.png"];
    const auto [portraitW, portraitH] = size["RQGameViewCustomer11.png"];
    // A seated customer stands inside the 171-high tap area that starts at the cloth's bottom.
    const int clothBottom = below + 20;
    const int portraitBottom = below + 46;
    EXPECT_LE(portraitBottom + portraitH, clothBottom + 171);
    // ... and that tap area (tables are tested first) stays under the settings corner at y 380.
    EXPECT_LE(clothBottom + 171, 380);
    EXPECT_LE(portraitW, clothW + 60) << "neighbouring customers would overlap";
    // Four tables side by side, 60 apart, leave room for the station buttons at the left.
    const int buttonW = size["RQGameViewMenuHamburg.png"].first;
    EXPECT_GE(800 - 4 * clothW - 3 * 60, buttonW + 5);
    (void)clothH;
    // The settings button sits inside its fixed touch corner (700, 380)-(800, 480).
    const auto [setW, setH] = size["RQGameViewMenuSetting.png"];
    EXPECT_GE(800 - setW * 5 / 4, 700);  // placed at x = W - 3w/4
    EXPECT_LE(setH, 100);
    // The steak grill covers both of its places, y 152 and 68, around its centre.
    const int grillH = size["RQHamburgLayerStove.png"].second;
    const int steakH = size["RQSteak1.png"].second;
    EXPECT_GE(grillH, 152 + steakH / 2);
    // The kitchen's pictures stay in the kitchen band below the tables.
    EXPECT_LE(size["RQHamburgLayerStove.png"].second, below + 20);
    EXPECT_LE(size["RQHamburgLayerStove 2.png"].second, below + 20);
    EXPECT_LE(size["RQCoffeeContainer.png"].second, below + 20);
}

// Frame headers of an MPEG-1/2 layer III stream.
struct Mp3Scan {
    bool ok = false;
    std::string error;
    int frames = 0;
    int sampleRate = 0;
    double seconds = 0;
};

Mp3Scan scanMp3(const std::string& data) {
    static const int bitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    Mp3Scan scan;
    std::size_t pos = 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    if (data.size() >= 10 && data.compare(0, 3, "ID3") == 0)
        pos = 10 + ((byte(6) & 0x7f) << 21 | (byte(7) & 0x7f) << 14 | (byte(8) & 0x7f) << 7 | (byte(9) & 0x7f));
    double samples = 0;
    while (pos + 4 <= data.size()) {
        if (byte(pos) != 0xff || (byte(pos + 1) & 0xe0) != 0xe0) {
            if (data.size() - pos == 128 && data.compare(pos, 3, "TAG") == 0) break;  // ID3v1 at the end
            scan.error = "lost frame sync at byte " + std::to_string(pos);
            return scan;
        }
        const int version = (byte(pos + 1) >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (byte(pos + 1) >> 1) & 3;    // 1 = layer III
        const int bitrateIndex = byte(pos + 2) >> 4;
        const int rateIndex = (byte(pos + 2) >> 2) & 3;
        const int padding = (byte(pos + 2) >> 1) & 1;
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            scan.error = "bad frame header at byte " + std::to_string(pos);
            return scan;
        }
        const bool mpeg1 = version == 3;
        const int rate = rates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
        const int bitrate = bitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int perFrame = mpeg1 ? 1152 : 576;
        const std::size_t length = static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitrate / rate + padding);
        if (scan.sampleRate && rate != scan.sampleRate) {
            scan.error = "sample rate changes at byte " + std::to_string(pos);
            return scan;
        }
        scan.sampleRate = rate;
        if (pos + length > data.size()) {
            scan.error = "truncated frame at byte " + std::to_string(pos);
            return scan;
        }
        pos += length;
        samples += perFrame;
        ++scan.frames;
    }
    scan.ok = scan.frames > 0;
    if (!scan.ok) scan.error = "no frames";
    scan.seconds = scan.sampleRate ? samples / scan.sampleRate : 0;
    return scan;
}

TEST(GameResources, FrameScannerRejectsBrokenStreams) {
    const std::string good = readFile(kRes + "/dingding.mp3");
    ASSERT_TRUE(scanMp3(good).ok) << scanMp3(good).error;
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"text", "not an mp3 file at all"},
        {"cut mid-frame", good.substr(0, good.size() - 50)},
        {"garbage after the frames", good + "garbage!"},
    };
    for (const auto& c : cases) EXPECT_FALSE(scanMp3(c.data).ok) << c.what;
}

TEST(GameResources, EverySoundIsAnMp3OfItsListedLength) {
    const auto rows = manifestRows("sounds.txt");
    ASSERT_GE(rows.size(), 18u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u) << "malformed sounds.txt row starting " << row.front();
        const Mp3Scan scan = scanMp3(readFile(kRes + "/" + row[0]));
        ASSERT_TRUE(scan.ok) << row[0] << ": " << scan.error;
        const double listed = std::stod(row[1]);
        // The encoder adds up to a couple of frames of padding at the ends.
        EXPECT_GE(scan.seconds, listed - 0.01) << row[0];
        EXPECT_LE(scan.seconds, listed + 0.1) << row[0];
    }
}

// The shift's music timing relies on these lengths: the floor switches back to the tune 11 s
// after the start jingle and 8 s after the end jingle, and the tune must not loop too often.
TEST(GameResources, MusicLengthsMatchTheShiftTimings) {
    const struct {
        const char* name;
        double atLeast, atMost;
    } cases[] = {{"bkMusic.mp3", 30, 120}, {"gameStart.mp3", 10.5, 11.5}, {"game_over.mp3", 7.5, 8.5}};
    for (const auto& c : cases) {
        const Mp3Scan scan = scanMp3(readFile(kRes + "/" + c.name));
        ASSERT_TRUE(scan.ok) << c.name << ": " << scan.error;
        EXPECT_GE(scan.seconds, c.atLeast) << c.name;
        EXPECT_LE(scan.seconds, c.atMost) << c.name;
    }
}

// Files of `made` whose bytes differ from the file of that name in `built`, or that are not there.
std::string differingFiles(const fs::path& made, const fs::path& built) {
    std::string list;
    for (const auto& e : fs::directory_iterator(made))
        if (readFile(e.path()) != readFile(built / e.path().filename())) list += " " + e.path().filename().string();
    return list;
}

// The build must write the same bytes every time, or every rebuild would churn the resources
// and the icon the install and the web page ship.
TEST(GameResources, GeneratorIsDeterministic) {
    const fs::path gen = fs::path(GV_BUILD_DIR) / "gv_art_gen";
    if (!fs::exists(gen)) GTEST_SKIP() << "no generator at " << gen;
    const fs::path out = gvtest::makeTempFolder("gvart");
    const std::string cmd = "timeout 120 '" + gen.string() + "' render '" + kArt + "/pictures.txt' '" + kArt +
                            "/sounds.txt' '" + (out / "res").string() + "' > /dev/null && timeout 60 '" +
                            gen.string() + "' icons '" + (out / "icons").string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // Every picture at each of its scales, every sound and the list of sizes.
    std::vector<std::string> names{"pictures.json"};
    for (const char* folder : {"", "2x/", "3x/"})
        for (const auto& row : manifestRows("pictures.txt")) names.push_back(folder + row[0]);
    for (const auto& row : manifestRows("sounds.txt")) names.push_back(row[0]);
    std::string differing;
    for (const std::string& name : names) {
        const std::string again = readFile(out / "res" / name);
        if (again.empty() || again != readFile(fs::path(kRes) / name)) differing += " " + name;
    }
    EXPECT_EQ(differing, "") << "differ from " << kRes;
    EXPECT_EQ(differingFiles(out / "icons", fs::path(GV_BUILD_DIR) / "icons"), "") << "differ from the built icons";
    EXPECT_FALSE(fs::is_empty(out / "icons"));
    fs::remove_all(out);
}

}  // namespace
