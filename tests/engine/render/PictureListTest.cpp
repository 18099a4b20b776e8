// The resource folder's list of pictures: each picture's size, the length of its file and its
// edge colours, as the art step writes it and as any other JSON of the same shape gives it
// (read as it streams past, to what a document of the text holds).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "gv/Log.h"
#include "gv/PictureList.h"

namespace {

// One name to look up in the list that was read, with what the lookup must give. A name can appear
// in the text and still be expected as not listed, as "flat.png" with its size of [0, 30] is.
struct Listed {
    const char* name;
    std::optional<gv::PictureList::Entry> entry;  // nullopt: not listed
};

// One text written out as a list file, with the lookups to make in what is read from it. Names in
// the text that matter but are not in `expected` go unchecked, so a new case has to name each one
// it is about.
struct ListCase {
    const char* what;
    std::string text;
    std::vector<Listed> expected;
    // True just for the texts that are no JSON or whose top level is no object. A bad entry inside
    // a sound object is dropped without a word.
    bool said;  // "Picture sizes not readable"
};

// Builds the expected entry. A `bytes` of 0 means the list gave no usable length: [10,20] and [6,
// 7, 8.5] both keep their size and get 0.
gv::PictureList::Entry sized(int w, int h, std::uint64_t bytes, std::vector<gv::Color3B> left = {},
                             std::vector<gv::Color3B> top = {}) {
    gv::PictureList::Entry e;
    e.width = w;
    e.height = h;
    e.bytes = bytes;
    // Sides not set here stay as a new Entry has them, so comparing the edges also catches colours
    // read into a side they don't belong to.
    e.edges.stops[gv::EdgeColours::kLeft] = std::move(left);
    e.edges.stops[gv::EdgeColours::kTop] = std::move(top);
    return e;
}

TEST(PictureListTest, ReadsTheArtStepsListAndAnyJsonOfItsShapeAlike) {
    gvtest::TestEnv env;
    const gv::Color3B red{0xff, 0, 0}, blue{0, 0, 0xff};
    const ListCase cases[] = {
        {"as the art step writes it",
         "{\n \"a.png\": [60,30,1234],\n \"b.png\": [10,20],\n"
         " \"c.png\": {\"size\":[800,480],\"bytes\":99,\"edges\":{\"left\":[\"#ff0000\",\"#0000ff\"]}}\n}\n",
         {{"a.png", sized(60, 30, 1234)}, {"b.png", sized(10, 20, 0)}, {"c.png", sized(800, 480, 99, {red, blue})}},
         false},
        {"a name given twice: the last counts",
         R"({"a.png": [1, 2, 3], "a.png": [4, 5, 6], "b.png": [1, 1], "b.png": [0, 1], "c.png": [1, 1], "c.png": 5})",
         {{"a.png", sized(4, 5, 6)}, {"b.png", std::nullopt}, {"c.png", std::nullopt}}, false},
        {"a member given twice: the last counts",
         R"({"a.png": {"size": [1, 2], "size": [3, 4], "bytes": 5, "bytes": "x",
                       "edges": {"left": ["#ff0000"], "left": ["#0000ff"], "top": ["#ff0000"], "top": 3}},
             "b.png": {"size": [1, 2], "size": [0, 4]}})",
         {{"a.png", sized(3, 4, 0, {blue})}, {"b.png", std::nullopt}}, false},
        {"sizes of no use",
         R"({"flat.png": [0, 30], "huge.png": [40000, 3], "short.png": [5], "long.png": [1, 2, 3, 4],
             "neg.png": [-4, 3], "boxed.png": {"size": [1, 2, 3]}, "unsized.png": {"edges": {}}})",
         {{"flat.png", std::nullopt}, {"huge.png", std::nullopt}, {"short.png", std::nullopt},
          {"long.png", std::nullopt}, {"neg.png", std::nullopt}, {"boxed.png", std::nullopt},
          {"unsized.png", std::nullopt}},
         false},
        {"an escape in a name", R"({"c\u002epng": [7, 8, 9]})", {{"c.png", sized(7, 8, 9)}}, false},
        {"a name beyond ASCII", "{\"caf\xc3\xa9.png\": [3, 4, 5]}", {{"caf\xc3\xa9.png", sized(3, 4, 5)}}, false},
        {"a length that is no whole number above 0",
         R"({"a.png": [6, 7, 8.5], "b.png": [6, 7, -1], "c.png": [6, 7, "x"], "d.png": [6, 7, [1]],
             "e.png": {"size": [6, 7], "bytes": -3}, "f.png": [6, 7, 0]})",
         {{"a.png", sized(6, 7, 0)}, {"b.png", sized(6, 7, 0)}, {"c.png", sized(6, 7, 0)}, {"d.png", sized(6, 7, 0)},
          {"e.png", sized(6, 7, 0)}, {"f.png", sized(6, 7, 0)}},
         false},
        {"a size that is no whole number",
         R"({"a.png": [6.5, 7], "b.png": [6, 7], "c.png": "big", "d.png": [[6], 7], "e.png": {"size": {"w": 6}}})",
         {{"a.png", std::nullopt}, {"b.png", sized(6, 7, 0)}, {"c.png", std::nullopt}, {"d.png", std::nullopt},
          {"e.png", std::nullopt}},
         false},
        {"edges of no use and members passed over",
         R"({"a.png": {"note": {"size": [9, 9], "edges": {"left": ["#ff0000"]}}, "size": [2, 3],
                       "edges": {"left": ["#ff0000", ["#0000ff"]], "top": ["#ff0000", "#0000ff"], "middle": ["#ff0000"]}},
             "b.png": {"size": [2, 3], "edges": [["#ff0000"]]}})",
         {{"a.png", sized(2, 3, 0, {}, {red, blue})}, {"b.png", sized(2, 3, 0)}}, false},
        {"a number with a leading zero: no JSON", R"({"a.png": [012, 7]})", {{"a.png", std::nullopt}}, true},
        {"a name that is not UTF-8: no JSON", "{\"a\xff.png\": [1, 2], \"b.png\": [1, 2]}", {{"b.png", std::nullopt}},
         true},
        {"not an object", R"([["a.png", 1, 2]])", {{"a.png", std::nullopt}}, true},
        {"a number, not an object", "12", {{"a.png", std::nullopt}}, true},
        {"cut short", "{\n \"a.png\": [60,30,1234],\n \"b.png\": [10,", {{"a.png", std::nullopt}}, true},
        {"empty", "", {{"a.png", std::nullopt}}, true},
    };
    // Gives each case a file of its own: list0.json, list1.json and so on.
    int n = 0;
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = env.dataDir + "/list" + std::to_string(n++) + ".json";
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before it is read. Binary mode writes the bytes unchanged.
        std::ofstream(path, std::ios::binary) << c.text;
        // Drops earlier log lines, so that the count at the end of the case is of this read alone.
        gv::Log::instance().take();
        const gv::PictureList list = gv::PictureList::read(path);
        for (const Listed& l : c.expected) {
            const gv::PictureList::Entry* found = list.find(l.name);
            // A mismatch here ends the whole test, not just this case. Past it, `found` is null
            // exactly when `entry` is empty, which makes the uses of `l.entry->` below valid.
            ASSERT_EQ(found != nullptr, l.entry.has_value()) << l.name;
            if (!found) continue;
            EXPECT_EQ(found->width, l.entry->width) << l.name;
            EXPECT_EQ(found->height, l.entry->height) << l.name;
            EXPECT_EQ(found->bytes, l.entry->bytes) << l.name;
            EXPECT_TRUE(found->edges == l.entry->edges) << l.name;
        }
        // Exactly one line for an unreadable text, however many names were looked up, and none
        // otherwise.
        EXPECT_EQ(gv::Log::instance().take().size(), c.said ? 1u : 0u);
    }
}

}  // namespace
