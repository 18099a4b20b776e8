// Launch: the first day of the store, later launches and the one-month window of days.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "DataTestSupport.h"
#include "app/HelloWorld.h"
#include "data/PreferenceKeys.h"
#include "gv/Engine.h"
#include "screens/RQOpeningView.h"

namespace {

using datatest::Rows;

// Gives an empty string for a null or childless scene, so a launch that shows nothing fails as a
// readable string mismatch instead of crashing the test.
const char* firstLayerClass(gv::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return "";
    return scene->getChildren().front()->className();
}

class LaunchTest : public datatest::StoreTest {};

TEST_F(LaunchTest, FirstLaunchOpensTheStore) {
    EXPECT_TRUE(prefs::hasMusic());
    EXPECT_TRUE(prefs::hasEffect());
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 0);

    launchAt(2026, 3, 10);
    gv::PreferenceStore& store = gv::PreferenceStore::instance();  // the launched run's

    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 0}}));
    EXPECT_EQ(query("select openMonth, openDay, count, openYear from storeInfo"), (Rows{{3, 10, 1, 2026}}));
    EXPECT_EQ(query("select ID from storeInfo"), (Rows{{1}}));
    EXPECT_EQ(books().todaysMoney(), 0);

    // What launch wrote is on disk, not only in memory.
    store.clearInMemory();
    store.load();
    EXPECT_EQ(store.getInt(prefs::kTotalMoney, 0), 5000);
    ASSERT_TRUE(store.all().contains(prefs::kHasMusic));
    ASSERT_TRUE(store.all().contains(prefs::kHasEffect));
    EXPECT_TRUE(store.getBool(prefs::kHasMusic, false));
    EXPECT_TRUE(store.getBool(prefs::kHasEffect, false));

    EXPECT_STREQ(firstLayerClass(env.scene()), "HelloWorld");
    EXPECT_EQ(gv::Audio::instance().currentMusic(), "bkMusic.mp3");
    EXPECT_TRUE(gv::Audio::instance().musicLooping());
    EXPECT_DOUBLE_EQ(gv::Director::instance().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(gv::Director::instance().getWinSize().width, 800);
    EXPECT_EQ(gv::Director::instance().getWinSize().height, 480);
}

// A first launch makes its books beside them and moves them into place whole: what a kill left
// of that (an empty file where the books go, books half made or made but not moved) is a
// first launch again at the next start, with nothing of it left behind.
TEST_F(LaunchTest, AFirstLaunchKilledWhileItMadeTheBooksIsAWholeFirstLaunchNextTime) {
    struct Case {
        const char* what;
        bool emptyBooks;   // the empty file SQLite makes where the books go
        std::string made;  // what lies under the name the books are made in
    };
    const Case cases[] = {
        {"half made", true, std::string(3000, 'x')},
        {"made, not moved", false, "whole"},
        {"nothing made yet", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(env.dataDir);
        std::filesystem::create_directories(env.dataDir);
        const std::string made = dbPath() + DBHandler::kMakingSuffix;
        if (c.made == "whole") {
            datatest::sqliteCli(made, "create table gameInfo(ID integer primary key autoincrement, month integer, "
                                      "day integer, money integer, year integer);"
                                      "insert into gameInfo (month, day, money, year) values(3,9,777,2026);");
        } else if (!c.made.empty()) {
            datatest::writeWhole(made, c.made);
            datatest::writeWhole(made + "-journal", c.made);
        }
        if (c.emptyBooks) datatest::writeWhole(dbPath(), "");

        launchAt(2026, 3, 10);
        EXPECT_STREQ(firstLayerClass(env.scene()), "HelloWorld");
        EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 0}}));
        EXPECT_EQ(books().cash(), Ledger::kStartingCash);
        EXPECT_EQ(query("select count(*) from storeInfo"), (Rows{{1}}));
        for (const char* side : {"", "-journal", "-wal"})
            EXPECT_FALSE(std::filesystem::exists(made + side)) << made + side;
        session->end();
        EXPECT_EQ(datatest::sqliteCli(dbPath(), "pragma journal_mode; pragma integrity_check"), "wal\nok\n");
        session.reset();
    }
}

// A launch and an exit that change nothing a player or the books hold leave the preferences
// file as it was: not rewritten, not even with the same bytes.
TEST_F(LaunchTest, ALaunchThatChangesNothingWritesNoPreferences) {
    const std::string file = env.dataDir + "/preferences.json";
    auto identity = [&] {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return std::pair<ino_t, long long>{};
        return std::pair<ino_t, long long>{st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    };
    launchAt(2026, 3, 10, 9);
    ASSERT_EQ(books().book(120).outcome, Ledger::Booking::Stored);
    session->end();
    const auto before = identity();
    const std::string text = datatest::readWhole(file);
    ASSERT_NE(before.first, ino_t{0});

    launchAt(2026, 3, 10, 18);
    env.wait(20);
    session->end();
    EXPECT_EQ(identity(), before);
    EXPECT_EQ(datatest::readWhole(file), text);
    EXPECT_NE(text.find("\"totalMoney\": 5120"), std::string::npos) << text;
}

// A host that closes before it launched the game (a script that stops at its first line, a
// page left at once) writes nothing into the folder.
TEST_F(LaunchTest, AnEndBeforeTheLaunchWritesNothing) {
    // The session is ended and then destroyed before the folder is checked, so a write from either
    // step would be found.
    newSession().end();
    session.reset();
    EXPECT_TRUE(std::filesystem::is_empty(env.dataDir));
}

TEST_F(LaunchTest, SecondLaunchTheSameDayAddsNothing) {
    launchAt(2026, 3, 10, 9);
    ASSERT_EQ(books().book(120).outcome, Ledger::Booking::Stored);
    launchAt(2026, 3, 10, 18);

    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 120}}));
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 5120);
    EXPECT_STREQ(firstLayerClass(env.scene()), "RQOpeningView");
}

// "totalMoney" is a copy: when it disagrees with the books at launch, the books win and say so.
TEST_F(LaunchTest, TheBooksWinOverACashCopyThatDisagrees) {
    launchAt(2026, 3, 10, 9);
    ASSERT_EQ(books().book(120).outcome, Ledger::Booking::Stored);
    gv::PreferenceStore::instance().setInt(prefs::kTotalMoney, 9999);
    gv::PreferenceStore::instance().flush();
    gv::Log::instance().take();
    launchAt(2026, 3, 10, 18);

    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 5120);
    const std::string log = nlohmann::json(gv::Log::instance().take()).dump();
    EXPECT_NE(log.find("\\\"totalMoney\\\" in preferences.json was 9999"), std::string::npos) << log;
    EXPECT_NE(log.find("hold 5120: the books win"), std::string::npos) << log;
}

// A folder of the earlier version kept the cash only in preferences.json: it moves into the
// books once, and the books carry it from then on.
TEST_F(LaunchTest, CashOfAnEarlierVersionIsTakenIntoTheBooksOnce) {
    ASSERT_EQ(datatest::sqliteCli(dbPath(),
                                  "create table gameInfo(ID integer primary key autoincrement, month integer, day "
                                  "integer, money integer, year integer);"
                                  "create table storeInfo(ID integer primary key autoincrement, openMonth integer, "
                                  "openDay integer, count integer, openYear integer);"
                                  "insert into gameInfo (month, day, money, year) values(3,9,75,2026);"
                                  "insert into storeInfo (openMonth, openDay, count, openYear) values(3,9,1,2026);"),
              "");
    gv::PreferenceStore::instance().setInt(prefs::kTotalMoney, 2147483000);  // near the top of an int
    gv::PreferenceStore::instance().flush();
    launchAt(2026, 3, 10);
    EXPECT_STREQ(firstLayerClass(env.scene()), "RQOpeningView");
    EXPECT_EQ(books().cash(), 2147483000);
    ASSERT_EQ(books().book(1000).outcome, Ledger::Booking::Stored);  // past what an int holds: the books count on

    launchAt(2026, 3, 10, 18);
    EXPECT_EQ(books().cash(), 2147484000);
    EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select cash from playerCash"), "2147484000\n");
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 9, 75}, {2026, 3, 10, 1000}}));
    // The int copy stops at the top instead of wrapping.
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 2147483647);
}

TEST_F(LaunchTest, MusicSwitchedOffStaysSilentAndUnwritten) {
    gv::PreferenceStore::instance().setBool(prefs::kHasMusic, false);
    gv::PreferenceStore::instance().flush();
    // Drops whatever was journaled before the launch, so the loop below judges the launch alone.
    gv::Audio::instance().takeJournal();
    launchAt(2026, 3, 10);

    // rfind with position 0 matches only at the start of the line, so this rejects lines that
    // begin with "music" and lets effect lines through.
    for (const std::string& line : gv::Audio::instance().takeJournal()) EXPECT_EQ(line.rfind("music", 0), std::string::npos) << line;
    EXPECT_TRUE(gv::Audio::instance().currentMusic().empty());
    // Each default is the opposite of the expected value, so a missing key would fail: music must
    // still be stored as off, and the effects switch must be stored as on.
    EXPECT_FALSE(gv::PreferenceStore::instance().getBool(prefs::kHasMusic, true));
    EXPECT_TRUE(gv::PreferenceStore::instance().getBool(prefs::kHasEffect, false));
}

// The volumes a player set are heard from the launch's first note; with none set the launch
// makes no volume call at all (and so its dump is as it always was).
TEST_F(LaunchTest, KeptVolumesAreSetBeforeTheMusicStarts) {
    struct Case {
        std::vector<std::pair<const char*, int>> stored;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {{}, {"preload bkMusic.mp3", "music bkMusic.mp3 loop"}},
        {{{prefs::kMusicVolume, 40}, {prefs::kEffectVolume, 0}},
         {"volume music 40", "volume effects 0", "preload bkMusic.mp3", "music bkMusic.mp3 loop"}},
        {{{prefs::kEffectVolume, 100}}, {"preload bkMusic.mp3", "music bkMusic.mp3 loop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        for (const char* key : {prefs::kMusicVolume, prefs::kEffectVolume}) gv::PreferenceStore::instance().erase(key);
        for (const auto& [key, volume] : c.stored) gv::PreferenceStore::instance().setInt(key, volume);
        gv::PreferenceStore::instance().flush();
        launchAt(2026, 3, 10);
        EXPECT_EQ(gv::Audio::instance().takeJournal(), c.heard);
    }
}

// The store opened on `opened`, launched again on `today`.
struct RollCase {
    const char* name;
    int oy, om, od;
    int ty, tm, td;
    // True when the opening day is still inside the window on the second date, which leaves two
    // rows; false when the second launch drops it and leaves one.
    bool oldestKept;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const RollCase& c, std::ostream* out) { *out << c.name; }

class LaunchRollTest : public datatest::StoreTest, public ::testing::WithParamInterface<RollCase> {};

// Neither launch books anything, so the rows carry 0 money and differ only by date. The stored
// count has to follow the number of rows, whether or not a day was dropped.
TEST_P(LaunchRollTest, NewDayRollsTheWindow) {
    const RollCase& c = GetParam();
    launchAt(c.oy, c.om, c.od);
    launchAt(c.ty, c.tm, c.td);
    if (c.oldestKept) {
        EXPECT_EQ(ledger(), (Rows{{c.oy, c.om, c.od, 0}, {c.ty, c.tm, c.td, 0}}));
        EXPECT_EQ(storedCount(), 2);
    } else {
        EXPECT_EQ(ledger(), (Rows{{c.ty, c.tm, c.td, 0}}));
        EXPECT_EQ(storedCount(), 1);
    }
    EXPECT_STREQ(firstLayerClass(env.scene()), "RQOpeningView");
}

// The length of the older month decides the edge. January has 31 days, so 15 January is out on 15
// February; April has 30, so 15 April is still in on 15 May. Across the new year 20 December is in
// on 2 January, but 1 December is out.
INSTANTIATE_TEST_SUITE_P(Window, LaunchRollTest,
                         ::testing::Values(RollCase{"TenDaysOld", 2026, 3, 1, 2026, 3, 11, true},
                                           RollCase{"FebruaryAfter31DayMonth", 2026, 1, 15, 2026, 2, 15, false},
                                           RollCase{"MayAfter30DayMonth", 2026, 4, 15, 2026, 5, 15, true},
                                           RollCase{"AcrossNewYearInside", 2013, 12, 20, 2014, 1, 2, true},
                                           RollCase{"AcrossNewYearOutside", 2013, 12, 1, 2014, 1, 2, false},
                                           RollCase{"TwoCalendarYears", 2024, 12, 31, 2026, 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, OneRollDropsOnlyTheOldestDay) {
    launchAt(2026, 1, 1);
    launchAt(2026, 1, 5);
    // One launch removes one row at most: 1 January goes now, while 5 January stays although it is
    // out too, and goes at the launch on 2 March. The stored count therefore stays at 2 both
    // times.
    launchAt(2026, 3, 1);  // both January days are out of the window by now
    EXPECT_EQ(ledger(), (Rows{{2026, 1, 5, 0}, {2026, 3, 1, 0}}));
    EXPECT_EQ(storedCount(), 2);
    launchAt(2026, 3, 2);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 1, 0}, {2026, 3, 2, 0}}));
    EXPECT_EQ(storedCount(), 2);
}

// A clock set back (by hand, by a battery that died, by a time zone left behind) never costs a
// day's row: the roll drops only a day older than the month that ends today, never one dated
// after it, and such a day counts again once the clock comes back.
TEST_F(LaunchTest, AClockSetBackDropsNoDayAfterToday) {
    struct Launch {
        std::time_t at;
        int booked;
    };
    struct Case {
        const char* what;
        std::vector<Launch> launches;
        Rows rows;  // after the last launch
        int cash;
    };
    auto on = [](int y, int m, int d) { return gvtest::localTimeOf(y, m, d); };
    const Case cases[] = {
        {"set back across a month and forward again",
         {{on(2026, 3, 10), 40}, {on(2026, 2, 27), 5}, {on(2026, 3, 11), 0}},
         {{2026, 3, 10, 40}, {2026, 2, 27, 5}, {2026, 3, 11, 0}},
         5045},
        {"reset to 1970 and back: only 1970 is old enough to go",
         {{on(2026, 3, 10), 40}, {on(1970, 1, 1), 5}, {on(2026, 3, 11), 0}},
         {{2026, 3, 10, 40}, {2026, 3, 11, 0}},
         5045},
        {"set back a year, into the same month", {{on(2026, 3, 10), 40}, {on(2025, 3, 20), 5}, {on(2026, 3, 12), 0}},
         {{2026, 3, 10, 40}, {2026, 3, 12, 0}}, 5045},
        {"days out of the window go one a new day, the oldest first", {{on(2026, 3, 10), 40}, {on(2026, 2, 27), 5}, {on(2026, 4, 20), 0}},
         {{2026, 3, 10, 40}, {2026, 4, 20, 0}}, 5045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.reset();
        std::filesystem::remove_all(env.dataDir);
        std::filesystem::create_directories(env.dataDir);
        for (const Launch& l : c.launches) {
            newSession();
            gv::Clock::instance().setNow(l.at);
            session->launch({});
            env.frames(1);
            if (l.booked != 0) {
                ASSERT_EQ(books().book(l.booked).outcome, Ledger::Booking::Stored);
            }
        }
        EXPECT_EQ(ledger(), c.rows);
        EXPECT_EQ(storedCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(books().cash(), c.cash);
    }
}

// The same instant in a time zone whose date is a day behind: the day of the zone before stays.
TEST_F(LaunchTest, ATimeZoneLeftBehindDropsNoDay) {
    const char* was = std::getenv("TZ");
    const std::optional<std::string> zone = was ? std::optional<std::string>(was) : std::nullopt;
    auto inZone = [](const char* tz) {
        if (tz) ::setenv("TZ", tz, 1);
        else ::unsetenv("TZ");
        ::tzset();
    };
    inZone("UTC-1");  // an hour ahead of UTC
    const std::time_t instant = gvtest::localTimeOf(2026, 3, 1, 0, 30);
    launchAt(2026, 3, 1, 0);
    gv::Clock::instance().setNow(instant);
    ASSERT_EQ(books().book(40).outcome, Ledger::Booking::Stored);
    inZone("UTC+10");  // the same instant is 2026-02-28 there
    newSession();
    gv::Clock::instance().setNow(instant);
    session->launch({});
    env.frames(1);
    inZone("UTC-1");
    launchAt(2026, 3, 2);
    inZone(zone ? zone->c_str() : nullptr);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 1, 40}, {2026, 2, 28, 0}, {2026, 3, 2, 0}}));
    EXPECT_EQ(storedCount(), 3);
}

// Days whose money stands at the books' bound (rows that came into open books past the checks
// of a launch) add up on the balance sheet without wrapping round: each figure stops at the
// most it can show.
TEST_F(LaunchTest, TheBalanceSheetOverDaysAtTheBoundNeverWrapsRound) {
    for (int day = 7; day <= 10; ++day) launchAt(2026, 3, day);
    ASSERT_EQ(books().store().execute("update gameInfo set money=9200000000000000000 where day in (8, 9)"),
              SQLITE_OK);
    gv::Director::instance().replaceScene(RQOpeningView::scene());
    env.frames(2);
    auto* view = dynamic_cast<RQOpeningView*>(env.scene()->getChildren().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getYesterdayMoney(), INT_MAX);
    EXPECT_EQ(view->getWeekMoney(), INT_MAX);
    EXPECT_EQ(view->getMonthMoney(), INT_MAX);
}

// Books without their store row cannot be trusted for the count: they are kept aside, and new
// books go on with the player's cash.
TEST_F(LaunchTest, BooksThatLostTheirStoreRowAreKeptAsideAndTheCashGoesOn) {
    launchAt(2026, 3, 1);
    ASSERT_EQ(books().book(40).outcome, Ledger::Booking::Stored);
    launchAt(2026, 3, 2);
    ASSERT_EQ(books().store().execute("drop table storeInfo"), SQLITE_OK);
    launchAt(2026, 3, 3);

    EXPECT_EQ(ledger(), (Rows{{2026, 3, 3, 0}}));
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(books().cash(), 5040);
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 5040);
    EXPECT_STREQ(firstLayerClass(env.scene()), "RQOpeningView");
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(env.dataDir))
        kept += e.path().filename().string().rfind("User.db.bad-", 0) == 0 && e.path().string().find("-wal") == std::string::npos &&
                e.path().string().find("-shm") == std::string::npos;
    EXPECT_EQ(kept, 1);
}

TEST_F(LaunchTest, IntroTouchShrinksIntoTheOpeningView) {
    launchAt(2026, 3, 10);
    ASSERT_STREQ(firstLayerClass(env.scene()), "HelloWorld");
    // The class name was asserted just above, which is what makes this unchecked cast valid.
    auto* intro = static_cast<HelloWorld*>(env.scene()->getChildren().front());
    ASSERT_EQ(intro->getChildrenCount(), 1u);
    const gv::Node* picture = intro->getChildren().front();
    EXPECT_EQ(picture->imageName(), "HelloWorld.png");
    // The picture sits in the middle of the 800 by 480 window: 400 and 240.
    EXPECT_EQ(picture->getPosition().x, 400);
    EXPECT_EQ(picture->getPosition().y, 240);

    // The touch lands away from the picture's centre. One frame later the transition is the
    // running scene, and the opening view takes over after its second has passed and two more
    // frames have run.
    env.tap(700, 50);
    env.frames(1);
    EXPECT_STREQ(env.scene()->className(), "TransitionShrinkGrow");
    env.wait(1.0);
    env.frames(2);
    EXPECT_STREQ(firstLayerClass(env.scene()), "RQOpeningView");
}

TEST_F(LaunchTest, IntroWithoutItsPictureStillLeadsOnWithATouch) {
    const std::string emptyRes = env.dataDir + "/no-res";
    std::filesystem::create_directories(emptyRes);
    // Pointing the resources at an empty folder makes the picture impossible to load. The scene
    // must still be built and take touches, or the player could not get past the intro.
    gv::Files::instance().setResourceDir(emptyRes);
    gv::Scene* scene = HelloWorld::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* intro = dynamic_cast<HelloWorld*>(scene->getChildren().front());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getChildrenCount(), 0u);  // no picture to show
    EXPECT_TRUE(intro->isTouchEnabled());
}

TEST_F(LaunchTest, BackgroundStopsFramesAndAudioForegroundResumes) {
    launchAt(2026, 3, 10);
    gv::Audio::instance().takeJournal();
    const auto framesBefore = gv::Director::instance().getTotalFrames();

    session->enterBackground();
    EXPECT_FALSE(gv::Director::instance().isAnimating());
    // These ten frames are asked for while the director is stopped, so the total must not move.
    // After the return to the foreground the same request adds exactly ten.
    env.frames(10);
    EXPECT_EQ(gv::Director::instance().getTotalFrames(), framesBefore);
    EXPECT_EQ(gv::Audio::instance().takeJournal(), (std::vector<std::string>{"music pause", "effects pause all"}));

    session->enterForeground();
    EXPECT_TRUE(gv::Director::instance().isAnimating());
    EXPECT_EQ(gv::Audio::instance().takeJournal(), (std::vector<std::string>{"music resume", "effects resume all"}));
    env.frames(10);
    EXPECT_EQ(gv::Director::instance().getTotalFrames(), framesBefore + 10);
}

TEST_F(LaunchTest, RecreatedSurfaceOnlyRestoresAndAnnounces) {
    launchAt(2026, 3, 10);
    gv::Scene* running = env.scene();
    int announced = 0;
    // The observer is registered under this test and refers to a local counter, so it has to be
    // removed before the function returns.
    gv::NotificationCenter::instance().addObserver(this, "event_come_to_foreground", [&](gv::Ref* object) {
        EXPECT_EQ(object, nullptr);
        ++announced;
    });
    // With the date moved on, a recreated surface that went through the launch path would leave
    // two ledger rows instead of one.
    setDate(2026, 3, 11);  // a launch would add a row for this day

    session->surfaceRecreated();
    env.frames(1);

    EXPECT_EQ(announced, 1);
    EXPECT_EQ(env.scene(), running);
    EXPECT_EQ(ledger().size(), 1u);
    gv::NotificationCenter::instance().removeAllObservers(this);
}

}  // namespace
