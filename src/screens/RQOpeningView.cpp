/*
 * Builds the main menu with a balance sheet of ledger figures beside it, and sends each tap or key
 * to a scene change, a host code or an overlay. init() adds the background, the menu and the
 * sheet; showBalanceSheet() rolls the ledger first and then works the figures out once, so they
 * stay fixed for the life of the view. sheetLayer is the shared state: once the close square sets
 * it to null, touches and tap targets on the sheet stop. The chart, the books sheet and the note
 * are children found by tag, with no pointer kept to them.
 */
#include "screens/RQOpeningView.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "data/Ledger.h"
#include "data/LedgerCalendar.h"
#include "data/MoneyBound.h"
#include "data/PreferenceKeys.h"
#include "floor/RQAdHandler.h"
#include "gv/Director.h"
#include "gv/ColorLayer.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/PreferenceStore.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "screens/RQBooksSheet.h"
#include "screens/RQLedgerChart.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenKit.h"

namespace {

constexpr int kStatusEntered = 1;
constexpr int kStatusBackKey = 0;

constexpr int kMonthDays = 30;  // past days charged at most in "Last 30 Days"

constexpr float kSheetLeftMargin = 30;
constexpr float kSheetFontSize = 30;
constexpr float kSheetLineStep = 50;  // between the five lines, today on top
constexpr float kMenuGap = 10;        // half the gap between the middle buttons

// Saturates instead of wrapping: 3,000,000,000 becomes INT_MAX, 2,147,483,647, so a huge sum never
// shows with the wrong sign.
int clampToInt(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Books that cannot be read now have no opening day: no past day is charged then.
Ledger::Date openingOrToday() {
    const Ledger::Date open = Ledger::current().openingDay();
    // Year 0 marks a missing opening day. With today in its place the gap is 0 days, which makes
    // every charge 0 as well.
    return open.year == 0 ? Ledger::today() : open;
}

// Days from the opening date to today, at most `cap`; none while today comes before the opening
// (a clock set back), so no day is charged that has not come.
int daysSinceOpening(const Ledger::Date& open, const Ledger::Date& today, int cap) {
    // With a cap of 30, a gap of -3 days gives 0, 4 gives 4 and 45 gives 30. The clamp runs in 64
    // bits, so the cast only ever sees a value from 0 to `cap`.
    return static_cast<int>(std::clamp<std::int64_t>(LedgerCalendar::daysBetween(open, today), 0, cap));
}

std::string line(const char* caption, std::int64_t value) { return caption + std::to_string(value); }

}  // namespace

gv::Scene* RQOpeningView::scene() { return ScreenKit::sceneWith(RQOpeningView::create()); }

gv::Scene* RQOpeningView::sceneWithNote(const std::string& note) {
    RQOpeningView* view = RQOpeningView::create();
    if (view) view->showNote(note);
    return ScreenKit::sceneWith(view);
}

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
    // With the menu at the origin, the item positions below can be worked out straight from the
    // window size.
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
                          {"RQOpeningViewMenuRank.png", kRankTag},
                          {"RQOpeningViewMenuExport.png", kExportTag},
                          {"RQOpeningViewMenuImport.png", kImportTag}};
    for (const Item& it : items) {
        gv::MenuItemImage* item =
            gv::MenuItemImage::create(it.picture, it.picture, [this](gv::MenuItem* sender) { menuCallback(sender); });
        // A button that cannot be made is left out alone; the others keep their places, since no
        // position depends on a neighbour.
        if (!item) continue;
        const float w = item->getContentSize().width, h = item->getContentSize().height;
        gv::Vec2 at;
        // The middle column touches the right edge and is spaced by each item's own height. For
        // items 100 high in a window 800 high the centres are 580, 460, 340 and 220, which leaves
        // 20 (twice kMenuGap) between neighbours.
        switch (it.tag) {
            case kStartTag: at = {W - w / 2, H / 2 + 3 * kMenuGap + 3 * h / 2}; break;
            case kSettingsTag: at = {W - w / 2, H / 2 + kMenuGap + h / 2}; break;
            case kTutorialTag: at = {W - w / 2, H / 2 - kMenuGap - h / 2}; break;
            case kRankTag: at = {W - w / 2, H / 2 - 3 * kMenuGap - 3 * h / 2}; break;
            case kExportTag: at = {kExportX, kBooksButtonsY}; break;
            case kImportTag: at = {kImportX, kBooksButtonsY}; break;
            // Share is the one tag without a case of its own, so an item added to the list without
            // a case would land on top of it in the corner.
            default: at = {W - w / 2 - ScreenKit::kShareMargin, h / 2 + ScreenKit::kShareMargin}; break;
        }
        item->setPosition(at);
        menu->addChild(item, 0, it.tag);
    }
}

void RQOpeningView::menuCallback(gv::MenuItem* sender) {
    // A null sender becomes -1, which matches no tag and so ends in the switch's default without
    // doing anything.
    const int tag = sender ? sender->getTag() : -1;
    // These three only report a code to the host and leave the view up; they need no ScreenHost,
    // so they are handled before it is looked up.
    if (tag == kShareTag || tag == kExportTag || tag == kImportTag) {
        RQAdHandler::callAndroidFunction(tag == kShareTag    ? ScreenKit::kShareStatus
                                         : tag == kExportTag ? ScreenKit::kExportStatus
                                                             : ScreenKit::kImportStatus);
        return;
    }
    const ScreenHost* host = ScreenKit::host();
    if (!host) return;
    const std::function<gv::Scene*()>* way = nullptr;
    switch (tag) {
        case kStartTag: way = &host->modeChoiceScreen; break;
        case kSettingsTag: way = &host->settingsScreen; break;
        case kTutorialTag: way = &host->tutorialScreen; break;
        case kRankTag: way = &host->highScoresScreen; break;
        default: return;
    }
    // Calling an empty std::function throws, so a screen the host has not supplied leaves this
    // view in place, as does one that returns null.
    if (!*way) return;
    if (gv::Scene* next = (*way)()) gv::Director::instance().replaceScene(next);
}

void RQOpeningView::showBalanceSheet() {
    sheetLayer = gv::Layer::create();
    // Without the layer the ledger is neither rolled nor read here, and the figures keep their
    // initial 0.
    if (!sheetLayer) return;
    addChild(sheetLayer);
    const gv::Size win = gv::Director::instance().getWinSize();
    gv::Vec2 sheetAt{kSheetLeftMargin, win.height / 2};
    if (gv::Sprite* sheet = gv::Sprite::create("RQBalanceSheet.png")) {
        // sheetAt starts as the left margin and becomes the sheet's centre: a picture 400 wide
        // gives x = 30 + 200 = 230. The labels below use the same point.
        sheetAt.x += sheet->getContentSize().width / 2;
        sheet->setPosition(sheetAt);
        sheetLayer->addChild(sheet);
        sheetArea = sheet->boundingBox();
    }

    Ledger& ledger = Ledger::current();
    const Ledger::Date today = Ledger::today();
    const Ledger::Date open = openingOrToday();

    // The first view on a new day opens the day's row, exactly as launch would.
    ledger.rollForToday();
    // Read after the roll, so it belongs to the new day. Today carries no charge; only past days
    // do.
    todayMoney = ledger.todaysMoney();
    // Nothing is charged for a day before the opening (the store's first day, or a clock set
    // back before it).
    yesterdayMoney = LedgerCalendar::daysBetween(open, today) <= 0
                         ? 0
                         : clampToInt(ledger.moneyOn(LedgerCalendar::dayBefore(today)) - kDailyCharge);

    // The past days of each window, whatever order their rows stand in: today's row and any
    // row dated after today (a clock set back) are left out.
    const std::vector<Ledger::Day> days = ledger.days();
    // Week and month share this loop and differ only in the predicate, which takes the row's date
    // first and today's second.
    auto windowSum = [&](bool (*inWindow)(int, int, int, int, int, int)) {
        std::int64_t sum = 0;
        for (const Ledger::Day& d : days)
            if (d.date < today && inWindow(d.date.year, d.date.month, d.date.day, today.year, today.month, today.day))
                sum = MoneyBound::clamp(sum + d.money);  // never past the bounds, however many rows
        return sum;
    };
    // The charge follows days since the opening, not rows found. Opened 3 days ago with 2000 taken
    // on those days, the week shows 2000 - 3 * 500 = 500; the charge stops growing at 3500 here
    // and at 15000 for the month.
    weekMoney = clampToInt(windowSum(&RQOpeningView::isInTheWeek) - kDailyCharge * dayNumInWeek());
    monthMoney = clampToInt(windowSum(&RQOpeningView::isInTheMonth) - kDailyCharge * dayNumInMonth());
    const int daysOpen = std::max(0, dayNumInTotal(open.year, open.month, open.day, today.year, today.month, today.day));
    // Unlike the two windows, this charge has no cap: 100 days open take off 50000. Widening
    // kDailyCharge first keeps the product in 64 bits.
    accumulatedCash = ledger.cash() - std::int64_t{kDailyCharge} * daysOpen;

    const std::pair<std::string, float> lines[] = {
        {line("Today : ", todayMoney), 2 * kSheetLineStep},
        {line("Yesterday : ", yesterdayMoney), kSheetLineStep},
        {line("Earning for Last 7 Days : ", weekMoney), 0},
        {line("Earning for Last 30 Days : ", monthMoney), -kSheetLineStep},
        {line("Accumulated Cash : ", accumulatedCash), -2 * kSheetLineStep},
    };
    // Labels hang on sheetLayer, not on the view, so closing the sheet takes them away with the
    // picture.
    for (const auto& [text, dy] : lines) {
        gv::Label* label = gv::Label::create(text, "Arial", kSheetFontSize);
        if (!label) continue;
        label->setColor(gv::kBlack);
        label->setPosition(sheetAt.x, sheetAt.y + dy);
        sheetLayer->addChild(label);
    }
}

// The argument order turns round here: LedgerCalendar takes the window's last day first, then the
// day being tested.
bool RQOpeningView::isInTheWeek(int y, int m, int d, int Y, int M, int D) {
    return LedgerCalendar::isInTheWeek({Y, M, D}, {y, m, d});
}

bool RQOpeningView::isInTheMonth(int y, int m, int d, int Y, int M, int D) {
    return LedgerCalendar::isTheSameMonth({Y, M, D}, {y, m, d});
}

// Reads the dates afresh on each call, so after midnight the answer can move on while the figures
// already on the sheet do not.
int RQOpeningView::dayNumInWeek() const {
    const Ledger::Date open = openingOrToday();
    const Ledger::Date today = Ledger::today();
    return daysSinceOpening(open, today, LedgerCalendar::kWeekDays);
}

int RQOpeningView::dayNumInMonth() const {
    const Ledger::Date open = openingOrToday();
    const Ledger::Date today = Ledger::today();
    return daysSinceOpening(open, today, kMonthDays);
}

// The result is signed: 30 January to 2 February gives 3, the reverse gives -3. showBalanceSheet()
// raises a negative one to 0 before charging.
int RQOpeningView::dayNumInTotal(int oy, int om, int od, int Y, int M, int D) {
    const int diff = static_cast<int>(LedgerCalendar::daysBetween({oy, om, od}, {Y, M, D}));
    std::printf("diff: %d days\n", diff);
    return diff;
}

namespace {

const gv::Rect kCloseSquare{RQOpeningView::kCloseLeft, RQOpeningView::kCloseBottom, RQOpeningView::kCloseSide,
                            RQOpeningView::kCloseSide};

bool hasArea(const gv::Rect& r) { return r.size.width > 0 && r.size.height > 0; }

}  // namespace

// Mirrors the conditions and areas of onTouchesBegan(), so a change to one needs the same change
// in the other. Both targets sit on the same node; part 1 tells the close square from the sheet.
void RQOpeningView::declareTapTargets(gv::TapTargets& targets) {
    if (!sheetLayer || getLedgerChart()) return;
    targets.addOnScreen(sheetLayer, kCloseSquare).part = 1;
    if (hasArea(sheetArea)) targets.addOnScreen(sheetLayer, sheetArea);
}

void RQOpeningView::onTouchesBegan(const gv::TouchSet& touches) {
    if (touches.empty() || !sheetLayer || getLedgerChart()) return;
    // Only the first touch of the set counts. The close square is tested before the sheet, so it
    // wins wherever the two overlap.
    const gv::Vec2 at = touches.front()->getLocation();
    if (kCloseSquare.containsPoint(at)) {
        sheetLayer->removeAllChildren();
        sheetLayer->removeFromParent();
        // The pointer must not outlive the removed layer, and null is what the other methods and
        // snapshot() take as closed. The figures themselves stay readable.
        sheetLayer = nullptr;
        sheetArea = {};
        return;
    }
    if (hasArea(sheetArea) && sheetArea.containsPoint(at)) showLedgerChart();
}

void RQOpeningView::showLedgerChart() {
    if (getLedgerChart()) return;
    if (RQLedgerChart* chart = RQLedgerChart::create()) addChild(chart, kChartZ, kChartTag);
}

// Looked up on each call, so a chart that has left the view yields null rather than a stale
// pointer.
RQLedgerChart* RQOpeningView::getLedgerChart() const { return dynamic_cast<RQLedgerChart*>(getChildByTag(kChartTag)); }

void RQOpeningView::offerBooks(const BooksFile::Reading& reading, const std::string& source) {
    if (RQLedgerChart* chart = getLedgerChart()) chart->close();
    // The old sheet goes before the new one is added, so that a single child carries
    // kBooksSheetTag and the lookup cannot find the wrong one.
    if (RQBooksSheet* old = getBooksSheet()) old->removeFromParent();
    if (RQBooksSheet* sheet = RQBooksSheet::create(reading, source)) addChild(sheet, kChartZ + 1, kBooksSheetTag);
}

RQBooksSheet* RQOpeningView::getBooksSheet() const {
    return dynamic_cast<RQBooksSheet*>(getChildByTag(kBooksSheetTag));
}

namespace {

constexpr float kNoteFontSize = 18;
constexpr float kNoteBandHeight = 32;
constexpr unsigned char kNoteOpacity = 190;

}  // namespace

void RQOpeningView::showNote(const std::string& text) {
    if (gv::Node* old = getChildByTag(kNoteTag)) old->removeFromParent();
    const gv::Size win = gv::Director::instance().getWinSize();
    gv::ColorLayer* band = gv::ColorLayer::create(gv::kBlack, kNoteOpacity, win.width, kNoteBandHeight);
    gv::Label* label = gv::Label::create(text, "Arial", kNoteFontSize);
    if (!band || !label) return;
    band->setPosition(0, win.height - kNoteBandHeight - 8);
    label->setPosition(win.width / 2, kNoteBandHeight / 2);
    // A long path is shrunk to the band's width rather than cut.
    const float widest = win.width - 16;
    // In a window 480 wide the limit is 464, so a label 928 wide is scaled by 0.5; shorter text
    // keeps its size.
    if (label->getContentSize().width > widest) label->setScale(widest / label->getContentSize().width);
    band->addChild(label);
    addChild(band, kChartZ + 2, kNoteTag);
    // The callback finds the note by tag when it fires instead of holding `band`, which a newer
    // note may have removed by then.
    scheduleOnce("books note", [this](float) {
        if (gv::Node* note = getChildByTag(kNoteTag)) note->removeFromParent();
    }, kNoteSeconds);
}

void RQOpeningView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    // The back key changes nothing in the view; it is only reported, and the host decides what
    // follows.
    RQAdHandler::callAndroidFunction(kStatusBackKey);
}
