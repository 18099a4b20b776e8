#include "screens/RQOpeningView.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "app/MonthWindow.h"
#include "app/RQAdHandler.h"
#include "data/DBHandler.h"
#include "data/DailyLedger.h"
#include "data/PreferenceKeys.h"
#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/PreferenceStore.h"
#include "gv/Sprite.h"
#include "screens/RQGameSettingView.h"
#include "screens/RQPlaceChoosingView.h"
#include "screens/RQRankView.h"
#include "screens/ScreenKit.h"
#include "tutorial/RQGameHelpView.h"

namespace {

constexpr int kStatusEntered = 1;
constexpr int kStatusBackKey = 0;
constexpr int kStatusShare = 10;

constexpr int kWeekDays = 7;
constexpr int kMonthDays = 30;

constexpr float kSheetLeftMargin = 30;
constexpr float kSheetFontSize = 30;
constexpr float kSheetLineStep = 50;  // between the five lines, today on top
constexpr float kMenuGap = 10;        // half the gap between the middle buttons
constexpr float kShareMargin = 20;

struct LedgerDay {
    int year = 0, month = 0, day = 0, money = 0;
};

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// L(m): the length of month m, February by the Gregorian rule of `year`.
int monthLength(int month, int year) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return isLeapYear(year) ? 29 : 28;
        default: return 31;
    }
}

// Days since 1970-01-01 of a proleptic Gregorian date. Counting calendar days directly keeps
// a daylight-saving change (a 23 h day) from losing a day, as a difference of mktime seconds
// would.
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Every row of the ledger in its natural order (oldest first).
std::vector<LedgerDay> ledgerDays() {
    std::vector<LedgerDay> days;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(DBHandler::sharedDBHandler()->getDB(), "select month, day, money, year from gameInfo", -1,
                           &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            days.push_back({sqlite3_column_int(stmt, 3), sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                            sqlite3_column_int(stmt, 2)});
    sqlite3_finalize(stmt);
    return days;
}

// A missing row reads as zeros, as every read of the books does.
LedgerDay dayAt(const std::vector<LedgerDay>& days, int row) {
    return row >= 0 && row < static_cast<int>(days.size()) ? days[static_cast<std::size_t>(row)] : LedgerDay{};
}

// Money booked on one calendar day, 0 when the game was not opened that day.
int moneyOn(int year, int month, int day) {
    char sql[128];
    std::snprintf(sql, sizeof sql, "select * from gameInfo where (year=%d and month=%d and day=%d)", year, month, day);
    int money = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(DBHandler::sharedDBHandler()->getDB(), sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        money = sqlite3_column_int(stmt, 3);
    sqlite3_finalize(stmt);
    return money;
}

DailyLedger::Date previousDay(const DailyLedger::Date& d) {
    if (d.day > 1) return {d.year, d.month, d.day - 1};
    if (d.month > 1) return {d.year, d.month - 1, monthLength(d.month - 1, d.year)};
    return {d.year - 1, 12, 31};
}

// Days from the opening date to today with the given cap; `sameMonthCapped` says whether a
// date in today's month is capped too, and `februaryYear` whose February counts.
int daysSinceOpening(const DailyLedger::Date& open, const DailyLedger::Date& today, int cap, bool sameMonthCapped,
                     int februaryYear) {
    const int years = today.year - open.year;
    if (years >= 2) return cap;
    if (years == 1) {
        if (open.month != 12 || today.month != 1) return cap;
        return std::min(31 - open.day + today.day, cap);
    }
    if (open.month == today.month) return sameMonthCapped ? std::min(today.day - open.day, cap) : today.day - open.day;
    if (today.month - open.month == 1 && open.month <= 11)
        return std::min(monthLength(open.month, februaryYear) - open.day + today.day, cap);
    return cap;
}

std::string line(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

bool theSameMonth(int Y, int M, int D, int y, int m, int d) { return isTheSameMonth(Y, M, D, y, m, d); }

gv::Scene* RQOpeningView::scene() { return ScreenKit::sceneWith(RQOpeningView::create()); }

bool RQOpeningView::init() {
    if (!gv::Layer::init()) return false;
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* background = gv::Sprite::create("RQOpeningViewBk.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    createOpeningViewMenu();
    showBalanceSheet();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    return true;
}

void RQOpeningView::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

void RQOpeningView::createOpeningViewMenu() {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    addChild(menu);
    const gv::Size win = gv::Director::instance().getWinSize();
    const float W = win.width, H = win.height;

    struct Item {
        const char* picture;
        int tag;
    };
    // The rank button mirrors the start button below the middle pair, so the column of five
    // stays clear of the share button in the corner.
    const Item items[] = {{"RQOpeningViewMenuStart.png", kStartTag},
                          {"RQOpeningViewMenuSetting.png", kSettingsTag},
                          {"RQOpeningViewMenuHelp.png", kTutorialTag},
                          {"RQOpeningViewMenuShare.png", kShareTag},
                          {"RQOpeningViewMenuRank.png", kRankTag}};
    for (const Item& it : items) {
        gv::MenuItemImage* item =
            gv::MenuItemImage::create(it.picture, it.picture, [this](gv::MenuItem* sender) { menuCallback(sender); });
        if (!item) continue;
        const float w = item->getContentSize().width, h = item->getContentSize().height;
        gv::Vec2 at;
        switch (it.tag) {
            case kStartTag: at = {W - w / 2, H / 2 + 3 * kMenuGap + 3 * h / 2}; break;
            case kSettingsTag: at = {W - w / 2, H / 2 + kMenuGap + h / 2}; break;
            case kTutorialTag: at = {W - w / 2, H / 2 - kMenuGap - h / 2}; break;
            case kRankTag: at = {W - w / 2, H / 2 - 3 * kMenuGap - 3 * h / 2}; break;
            default: at = {W - w / 2 - kShareMargin, h / 2 + kShareMargin}; break;
        }
        item->setPosition(at);
        menu->addChild(item, 0, it.tag);
    }
}

void RQOpeningView::menuCallback(gv::MenuItem* sender) {
    gv::Director& director = gv::Director::instance();
    switch (sender ? sender->getTag() : -1) {
        case kStartTag: director.replaceScene(RQPlaceChoosingView::scene()); break;
        case kSettingsTag: director.replaceScene(RQGameSettingView::scene()); break;
        case kTutorialTag: director.replaceScene(RQGameHelpView::scene()); break;
        case kRankTag: director.replaceScene(RQRankView::scene()); break;
        case kShareTag: RQAdHandler::callAndroidFunction(kStatusShare); break;
        default: break;
    }
}

void RQOpeningView::showBalanceSheet() {
    sheetLayer = gv::Layer::create();
    if (!sheetLayer) return;
    addChild(sheetLayer);
    const gv::Size win = gv::Director::instance().getWinSize();
    gv::Vec2 sheetAt{kSheetLeftMargin, win.height / 2};
    if (gv::Sprite* sheet = gv::Sprite::create("RQBalanceSheet.png")) {
        sheetAt.x += sheet->getContentSize().width / 2;
        sheet->setPosition(sheetAt);
        sheetLayer->addChild(sheet);
    }

    DBHandler& db = *DBHandler::sharedDBHandler();
    const DailyLedger::Date today = DailyLedger::today();
    const DailyLedger::Date open = DailyLedger::openingDay();

    // The first view on a new day opens the day's row, exactly as launch would.
    if (!(DailyLedger::newestDay() == today)) DailyLedger::rollForToday();
    const int n = db.getInt("storeInfo", 0, 3);
    const std::vector<LedgerDay> days = ledgerDays();
    const LedgerDay newest = dayAt(days, n - 1);
    todayMoney = newest.year == today.year && newest.month == today.month && newest.day == today.day ? newest.money : 0;

    if (today == open) {
        yesterdayMoney = 0;
    } else {
        const DailyLedger::Date before = previousDay(today);
        yesterdayMoney = moneyOn(before.year, before.month, before.day) - kDailyCharge;
    }

    // The past days of each window, newest first, today's row left out.
    auto windowSum = [&](bool (*inWindow)(int, int, int, int, int, int)) {
        int sum = 0;
        for (int row = n - 2; row >= 0; --row) {
            const LedgerDay d = dayAt(days, row);
            if (!inWindow(d.year, d.month, d.day, today.year, today.month, today.day)) break;
            sum += d.money;
        }
        return sum;
    };
    weekMoney = windowSum(&RQOpeningView::isInTheWeek) - kDailyCharge * dayNumInWeek();
    monthMoney = windowSum(&RQOpeningView::isInTheMonth) - kDailyCharge * dayNumInMonth();
    accumulatedCash = gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0) -
                      kDailyCharge * dayNumInTotal(open.year, open.month, open.day, today.year, today.month, today.day);

    const std::pair<std::string, float> lines[] = {
        {line("Today : %d", todayMoney), 2 * kSheetLineStep},
        {line("Yesterday : %d", yesterdayMoney), kSheetLineStep},
        {line("Earning for Last 7 Days : %d", weekMoney), 0},
        {line("Earning for Last 30 Days : %d", monthMoney), -kSheetLineStep},
        {line("Accumulated Cash : %d", accumulatedCash), -2 * kSheetLineStep},
    };
    for (const auto& [text, dy] : lines) {
        gv::Label* label = gv::Label::create(text, "Arial", kSheetFontSize);
        if (!label) continue;
        label->setColor(gv::kBlack);
        label->setPosition(sheetAt.x, sheetAt.y + dy);
        sheetLayer->addChild(label);
    }
}

bool RQOpeningView::isInTheWeek(int y, int m, int d, int Y, int M, int D) {
    if (Y - y >= 2) return false;
    if (Y - y == 1) return m == 12 && M == 1 && (31 - d) + D <= kWeekDays;
    if (m == M) return D - d <= kWeekDays;
    if (M - m == 1 && m <= 11) return (monthLength(m, y) - d) + D <= kWeekDays;
    return false;
}

bool RQOpeningView::isInTheMonth(int y, int m, int d, int Y, int M, int D) { return theSameMonth(Y, M, D, y, m, d); }

int RQOpeningView::dayNumInWeek() const {
    const DailyLedger::Date open = DailyLedger::openingDay();
    const DailyLedger::Date today = DailyLedger::today();
    return daysSinceOpening(open, today, kWeekDays, true, today.year);
}

int RQOpeningView::dayNumInMonth() const {
    const DailyLedger::Date open = DailyLedger::openingDay();
    const DailyLedger::Date today = DailyLedger::today();
    return daysSinceOpening(open, today, kMonthDays, false, open.year);
}

int RQOpeningView::dayNumInTotal(int oy, int om, int od, int Y, int M, int D) {
    const int diff = static_cast<int>(daysFromCivil(Y, M, D) - daysFromCivil(oy, om, od));
    std::printf("diff: %d days\n", diff);
    return diff;
}

void RQOpeningView::onTouchesBegan(const gv::TouchSet& touches) {
    if (touches.empty() || !sheetLayer) return;
    const gv::Rect closeSquare{kCloseLeft, kCloseBottom, kCloseSide, kCloseSide};
    if (!closeSquare.containsPoint(touches.front()->getLocation())) return;
    sheetLayer->removeAllChildren();
    sheetLayer->removeFromParent();
    sheetLayer = nullptr;
}

void RQOpeningView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    RQAdHandler::callAndroidFunction(kStatusBackKey);
}

void RQOpeningView::dumpGame(nlohmann::json& out) const {
    out["today"] = todayMoney;
    out["yesterday"] = yesterdayMoney;
    out["last7Days"] = weekMoney;
    out["last30Days"] = monthMoney;
    out["accumulatedCash"] = accumulatedCash;
    out["sheetShown"] = sheetLayer != nullptr;
}
