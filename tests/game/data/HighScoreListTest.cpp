// The ten best shifts in the preference store.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "data/HighScoreList.h"
#include "data/PreferenceKeys.h"

namespace {

using Entry = HighScoreList::Entry;
using List = std::vector<Entry>;

// Writes the list straight into the preference store, without going through record(), so a case
// can begin from a list of its choosing. Keys count from 1: list[0] becomes "Score1" and "Time1".
// The order is kept as given, so callers pass the scores highest first.
void store(const List& list) {
    gv::PreferenceStore& prefs = gv::PreferenceStore::instance();
    prefs.setInt(prefs::kUserDataNum, static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        prefs.setInt("Score" + std::to_string(i + 1), list[i].score);
        prefs.setString("Time" + std::to_string(i + 1), list[i].time);
    }
}

// Scores s, each with the time text "t<s>" unless given.
List scores(std::initializer_list<int> values) {
    List list;
    for (int s : values) list.push_back({s, "t" + std::to_string(s)});
    return list;
}

struct InsertCase {
    const char* name;
    List before;
    int score;
    List after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InsertCase. A failing case is then reported by its name.
void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }

class HighScoreInsertTest : public ::testing::TestWithParam<InsertCase> {
protected:
    // Built anew for each case, before the test body stores its list.
    gvtest::TestEnv env;
};

TEST_P(HighScoreInsertTest, Inserts) {
    const InsertCase& c = GetParam();
    store(c.before);
    HighScoreList::record(c.score, "new");
    EXPECT_EQ(HighScoreList::entries(), c.after);
    // The default of -1 is no possible size, so a count that was never written fails here.
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kUserDataNum, -1), static_cast<int>(c.after.size()));
}

// The expected list after an insertion; place is a zero-based index no greater than the size. The
// list is a copy, so kTen stays intact. For with(kTen, 9, 20) the new 20 lands behind the old one
// at index 8, the 10 moves to index 10 and is dropped.
List with(List list, std::size_t place, int score) {
    list.insert(list.begin() + static_cast<long>(place), Entry{score, "new"});
    if (list.size() > 10) list.pop_back();
    return list;
}

const List kTen = scores({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});

// Equal scores rank below the earlier ones. In a full list a new 10 would therefore come eleventh,
// which leaves kTen unchanged. The names become part of the test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighScoreInsertTest,
    ::testing::Values(InsertCase{"Empty", {}, 42, {{42, "new"}}},
                      InsertCase{"Middle", scores({90, 70, 50}), 60, with(scores({90, 70, 50}), 2, 60)},
                      InsertCase{"Top", scores({90, 70, 50}), 95, with(scores({90, 70, 50}), 0, 95)},
                      InsertCase{"Bottom", scores({90, 70, 50}), 10, with(scores({90, 70, 50}), 3, 10)},
                      InsertCase{"ZeroScore", scores({90}), 0, with(scores({90}), 1, 0)},
                      InsertCase{"EqualGoesBelowTheEarlier", scores({90, 70, 50}), 70, with(scores({90, 70, 50}), 2, 70)},
                      InsertCase{"EqualToSeveral", {{70, "a"}, {70, "b"}, {50, "c"}}, 70,
                                 {{70, "a"}, {70, "b"}, {70, "new"}, {50, "c"}}},
                      InsertCase{"EqualToTheLast", scores({90, 70}), 70, with(scores({90, 70}), 2, 70)},
                      InsertCase{"FullTopDropsTheTenth", kTen, 150, with(kTen, 0, 150)},
                      InsertCase{"FullMiddleDropsTheTenth", kTen, 55, with(kTen, 5, 55)},
                      InsertCase{"FullLowerThanAllIsDropped", kTen, 5, kTen},
                      InsertCase{"FullEqualToTheTenthIsDropped", kTen, 10, kTen},
                      InsertCase{"FullEqualToTheNinthPushesTheTenth", kTen, 20, with(kTen, 9, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighScoreListTest, RecordIsFlushedAndLogged) {
    gvtest::TestEnv env(gvtest::localTimeOf(2013, 5, 7, 9, 3, 5));
    const std::string text = HighScoreList::timeTextNow();
    EXPECT_EQ(text, "2013/5/7 9:3:5");
    HighScoreList::record(77, text);

    EXPECT_EQ(gv::Log::instance().take(), (std::vector<std::string>{"2013/5/7 9:3:5"}));
    // Emptying the memory first means the entries below can only come from what record() wrote to
    // disk.
    gv::PreferenceStore::instance().clearInMemory();
    gv::PreferenceStore::instance().load();
    EXPECT_EQ(HighScoreList::entries(), (List{{77, "2013/5/7 9:3:5"}}));
    EXPECT_EQ(gv::PreferenceStore::instance().getInt("Score1", 0), 77);
    EXPECT_EQ(gv::PreferenceStore::instance().getString("Time1", ""), "2013/5/7 9:3:5");
}

TEST(HighScoreListTest, TimeTextHasNoLeadingZeros) {
    gvtest::TestEnv env(gvtest::localTimeOf(2026, 12, 31, 23, 59, 0));
    EXPECT_EQ(HighScoreList::timeTextNow(), "2026/12/31 23:59:0");
}

TEST(HighScoreListTest, ListOfAnotherShapeIsLeftAlone) {
    gvtest::TestEnv env;
    // A count above ten with no entries behind it: record() must neither correct the count nor
    // write a first entry.
    gv::PreferenceStore::instance().setInt(prefs::kUserDataNum, 11);
    HighScoreList::record(50, "new");
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kUserDataNum, 0), 11);
    EXPECT_FALSE(gv::PreferenceStore::instance().all().contains("Score1"));
}

}  // namespace
