// The chart of the month's takings through the runner: shifts played on several days, a day of
// nothing but waste, days the game was not opened, across a month's end and a year's end. The
// chart's days against the books, and the opening view exactly as it was once the chart is
// closed, by the back key or by its return button.
#include <chrono>
#include <string>
#include <vector>

#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;
using play::sceneOf;

enum class Kind { Shift, WasteOnly };

struct PlayedDay {
    const char* date;  // YYYY-MM-DD
    Kind kind;
};

struct Calendar {
    const char* name;
    std::vector<PlayedDay> played;  // the last one is today
    json first;                     // the window's first day, [year, month, day]
    int days;
};

// The bot plays a minute of a shift: whatever it takes is booked on that day.
void playAShift(Scenario& store, const std::string& date) {
    RunResult run = GrillvaneRun::script("date " + date + "\nseed 7\n", store.dataDir(), {"--autoplay", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

// A shift in which nothing is sold: a bottom bun is put on a saucer and thrown away.
void wasteABun(Scenario& store, const std::string& date) {
    Session s(store.dataDir());
    ASSERT_EQ(play::wasteABun(s, date), "") << s.err();
}

json dayAfter(const json& day) {
    namespace ch = std::chrono;
    const ch::year_month_day next{ch::sys_days{ch::year{day[0].get<int>()} / day[1].get<unsigned>() /
                                               day[2].get<unsigned>()} +
                                  ch::days{1}};
    return {static_cast<int>(next.year()), static_cast<unsigned>(next.month()), static_cast<unsigned>(next.day())};
}

json dayOf(const std::string& date) {
    return {std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2))};
}

// The money of the books' row for a day ([year, month, day]), or nothing.
const json* bookedOn(const json& dump, const json& day) {
    for (const json& row : dump["db"]["gameInfo"])  // ID, month, day, money, year
        if (row[4] == day[0] && row[1] == day[1] && row[2] == day[2]) return &row[3];
    return nullptr;
}

json withoutClockAndLog(json dump) {
    for (const char* key : {"t", "frame", "log"}) dump.erase(key);
    return dump;
}

class LedgerChartScenario : public ::testing::TestWithParam<Calendar> {};

TEST_P(LedgerChartScenario, TheChartShowsTheBooksDayByDayAndClosingLeavesTheViewAsItWas) {
    const Calendar& c = GetParam();
    Scenario store;
    for (const PlayedDay& day : c.played) {
        SCOPED_TRACE(day.date);
        if (day.kind == Kind::Shift) playAShift(store, day.date);
        else wasteABun(store, day.date);
        if (HasFatalFailure()) return;
    }

    const std::string today = c.played.back().date;
    Session s(store.dataDir());
    s.send("date " + today + " 18:00:00\nlaunch");
    s.dump();  // takes the launch's host code, audio and log
    const json before = s.dump();
    ASSERT_EQ(sceneOf(before), "RQOpeningView");
    ASSERT_EQ(Scenario::game(before, "RQLedgerChart"), nullptr);

    s.send("tap 200 300\nframes 1");
    const json open = s.dump();
    const json* chart = Scenario::game(open, "RQLedgerChart");
    ASSERT_NE(chart, nullptr);
    const json& days = chart->at("days");
    ASSERT_EQ(static_cast<int>(days.size()), c.days);
    EXPECT_EQ(json({days.front()[0], days.front()[1], days.front()[2]}), c.first);
    int negative = 0, withoutRow = 0;
    json expectedDay = c.first;
    for (const json& day : days) {
        const json date = {day[0], day[1], day[2]};
        SCOPED_TRACE(date.dump());
        EXPECT_EQ(date, expectedDay);
        expectedDay = dayAfter(expectedDay);
        const json* booked = bookedOn(open, date);
        EXPECT_EQ(day[3], booked ? *booked : json(0));
        negative += day[3].get<long long>() < 0;
        withoutRow += booked == nullptr;
    }
    EXPECT_EQ(json({days.back()[0], days.back()[1], days.back()[2]}), dayOf(today));
    EXPECT_GT(days.back()[3].get<long long>(), 0) << "today's shift";
    EXPECT_EQ(negative, 1) << "the day of waste";
    EXPECT_GT(withoutRow, 0) << "days the game was not opened";

    s.send("back\nframes 1");
    EXPECT_EQ(withoutClockAndLog(s.dump()), withoutClockAndLog(before)) << "closed by the back key";

    s.send("tap 200 300\nframes 1");
    const json again = s.dump();
    ASSERT_NE(Scenario::game(again, "RQLedgerChart"), nullptr);
    EXPECT_EQ(Scenario::game(again, "RQLedgerChart")->at("days"), days);
    ASSERT_TRUE(s.tapImage(again, "RQBack.png"));
    s.send("frames 1");
    EXPECT_EQ(withoutClockAndLog(s.dump()), withoutClockAndLog(before)) << "closed by its return button";

    // The view's own back key is back with it.
    s.send("back");
    EXPECT_EQ(s.dump()["host"], json({0}));
}

INSTANTIATE_TEST_SUITE_P(
    Days, LedgerChartScenario,
    ::testing::Values(
        // On 2 January the window begins on 3 December; that day's roll drops 2 December.
        Calendar{"AcrossTheYearsEnd",
                 {{"2025-12-02", Kind::Shift},
                  {"2025-12-05", Kind::Shift},
                  {"2025-12-24", Kind::WasteOnly},
                  {"2025-12-31", Kind::Shift},
                  {"2026-01-02", Kind::Shift}},
                 {2025, 12, 3},
                 31},
        // The roll on 4 March drops only 2 February: the row of the 3rd stays in the books,
        // outside the window.
        Calendar{"AcrossAMonthsEnd",
                 {{"2026-02-02", Kind::Shift},
                  {"2026-02-03", Kind::Shift},
                  {"2026-02-20", Kind::WasteOnly},
                  {"2026-02-28", Kind::Shift},
                  {"2026-03-04", Kind::Shift}},
                 {2026, 2, 5},
                 28}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
