#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "data/BooksFile.h"
#include "gv/Layer.h"

namespace gv {
class MenuItem;
}
class RQBooksSheet;
class RQLedgerChart;

// The main menu with the store's balance sheet: today's takings, yesterday's result, the last
// 7 and 30 days and the accumulated cash, each past day since the opening charged
// kDailyCharge. The rows count by their dates, whatever order they stand in: one dated after
// today (a clock set back) counts nowhere until its day comes. Building the view on a new day
// rolls the daily ledger as launch does. A tap on the sheet, anywhere but
// its close square, opens the month's takings as a chart over the view (RQLedgerChart);
// closing the chart leaves the view as it was. Its menu leads on by the run's ScreenHost.
//
// Export and Import, two small buttons under the sheet, move the books: Export asks the host to
// keep them as a books file (host code kExportStatus), Import asks it for one (kImportStatus);
// a file the host is given is offered here (offerBooks), shown on a sheet over the view with
// what it holds before anything is replaced (RQBooksSheet). A note across the top says what
// came of it for a few seconds (showNote).
class RQOpeningView : public gv::Layer {
public:
    static constexpr int kDailyCharge = 500;
    // Menu tags.
    static constexpr int kStartTag = 0;
    static constexpr int kSettingsTag = 1;
    static constexpr int kTutorialTag = 2;
    static constexpr int kRankTag = 3;
    static constexpr int kShareTag = 4;
    static constexpr int kExportTag = 5;
    static constexpr int kImportTag = 6;
    // Touching this square (edges included) closes the balance sheet.
    static constexpr float kCloseLeft = 435, kCloseBottom = 340, kCloseSide = 80;
    // The chart over the view: tag and z-order among the view's children.
    static constexpr int kChartTag = 10;
    static constexpr int kChartZ = 10;
    // The books file's sheet and the note, over everything else.
    static constexpr int kBooksSheetTag = 12;
    static constexpr int kNoteTag = 13;
    static constexpr float kNoteSeconds = 3;
    // Export and Import: their centres along the floor under the balance sheet.
    static constexpr float kExportX = 265, kImportX = 405, kBooksButtonsY = 26;

    static gv::Scene* scene();
    // The view with a note across its top, as after the books were replaced.
    static gv::Scene* sceneWithNote(const std::string& note);
    static RQOpeningView* create() { return gv::makeAuto<RQOpeningView>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQOpeningView"; }

    void createOpeningViewMenu();
    void menuCallback(gv::MenuItem* sender);
    void showBalanceSheet();
    // Opens the chart of the month's takings over the view, unless it is open already.
    void showLedgerChart();
    void onTouchesBegan(const gv::TouchSet& touches) override;
    // The balance sheet and its close square, while no chart is over them (the menu's items
    // the engine finds itself).
    void declareTapTargets(gv::TapTargets& targets) override;
    void keyBackClicked() override;

    // Whether day (y, m, d) lies in the week / the books' month window ending on (Y, M, D)
    // (LedgerCalendar's rules: a day after (Y, M, D) lies in neither).
    static bool isInTheWeek(int y, int m, int d, int Y, int M, int D);
    static bool isInTheMonth(int y, int m, int d, int Y, int M, int D);
    // Days from the store's opening to today, capped at 7 and at 30; 0 while today comes
    // before the opening.
    int dayNumInWeek() const;
    int dayNumInMonth() const;
    // Whole calendar days from (oy, om, od) to (Y, M, D); also printed as "diff: N days".
    static int dayNumInTotal(int oy, int om, int od, int Y, int M, int D);

    // The sheet's figures, computed once when the view is built.
    int getTodayMoney() const { return todayMoney; }
    int getYesterdayMoney() const { return yesterdayMoney; }
    int getWeekMoney() const { return weekMoney; }
    int getMonthMoney() const { return monthMoney; }
    std::int64_t getAccumulatedCash() const { return accumulatedCash; }
    gv::Layer* getSheetLayer() const { return sheetLayer; }
    RQLedgerChart* getLedgerChart() const;  // null when no chart is open

    // A books file the host was given, read: shown on a sheet over the view (the chart is
    // closed), with Replace and Cancel or, refused, why.
    void offerBooks(const BooksFile::Reading& reading, const std::string& source);
    RQBooksSheet* getBooksSheet() const;  // null when none is up
    // Says `text` across the top of the view for kNoteSeconds (a newer note takes its place).
    void showNote(const std::string& text);

    // The sheet's figures, by the names the automation's dump lists them under, and whether
    // the sheet is still shown.
    struct Snapshot {
        int today = 0;
        int yesterday = 0;
        int last7Days = 0;
        int last30Days = 0;
        std::int64_t accumulatedCash = 0;
        bool sheetShown = false;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"today", &Snapshot::today},
                std::pair{"yesterday", &Snapshot::yesterday},
                std::pair{"last7Days", &Snapshot::last7Days},
                std::pair{"last30Days", &Snapshot::last30Days},
                std::pair{"accumulatedCash", &Snapshot::accumulatedCash},
                std::pair{"sheetShown", &Snapshot::sheetShown});
        }
    };
    Snapshot snapshot() const {
        return {todayMoney, yesterdayMoney, weekMoney, monthMoney, accumulatedCash, sheetLayer != nullptr};
    }

private:
    gv::Layer* sheetLayer = nullptr;  // child while shown, null once closed
    gv::Rect sheetArea;               // where the sheet's picture lies; a tap there opens the chart
    int todayMoney = 0;
    int yesterdayMoney = 0;
    int weekMoney = 0;
    int monthMoney = 0;
    std::int64_t accumulatedCash = 0;  // the books count cash in 64 bits
};
