#include "Autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "LedgerAudit.h"
#include "ScriptParser.h"
#include "TouchInput.h"
#include "app/GameSnapshot.h"
#include "gv/Engine.h"
#include "gv/TapTargets.h"
#include "screens/RQOpeningView.h"

namespace {

using Grill = RQGameViewHamburgLayer;
using Fries = RQGameViewChipsLayer;
using Drinks = RQGameViewDrinkLayer;
using Floor = RQGameViewLayer;

constexpr int kAnyStation = -1;  // a tap that may happen wherever the player stands
constexpr int kSaucers[2] = {Grill::kHamburgContainer, Grill::kHotDogContainer};
constexpr gv::Vec2 kIntroTap{400, 240};  // the intro takes a tap anywhere

}  // namespace

struct Autoplay::Step {
    enum Kind { Wait, Tap, Swipe, Back, Switch } kind = Wait;
    gv::Vec2 at{}, to{};
    unsigned waitAfter = kThinkFrames;
    int station = kAnyStation;  // where a tap must happen (the bot switches there first)
    int tier = 99;              // lower goes first
    int collecting = -1;        // table whose money this tap collects
    int amount = 0;             // and how much lies there
    bool serving = false;
    bool throwing = false;

    static Step tap(gv::Vec2 p, int station, int tier, unsigned wait = kThinkFrames) {
        Step s;
        s.kind = Tap;
        s.at = p;
        s.station = station;
        s.tier = tier;
        s.waitAfter = wait;
        return s;
    }
};

Autoplay::Autoplay(Options options, LedgerAudit* audit)
    : options_(options), audit_(audit), profiling_(std::getenv("GV_AUTOPLAY_PROFILE") != nullptr),
      tracing_(std::getenv("GV_AUTOPLAY_TRACE") != nullptr) {
    if (const char* frame = std::getenv(kKillFrameVariable)) killAtFrame_ = std::strtoull(frame, nullptr, 10);
    if (const char* keyFrames = std::getenv(kKeyFramesVariable)) {
        const unsigned long n = std::strtoul(keyFrames, nullptr, 10);
        if (n >= 1 && n <= 60) keyFrames_ = static_cast<unsigned>(n);
    }
}

// --- driving ----------------------------------------------------------------------------------

template <class Run>
void Autoplay::runStep(const Run& run, double Timing::*bucket) {
    if (audit_) audit_->beforeStep();
    if (!profiling_) {
        run();
        if (audit_) audit_->afterStep();
        return;
    }
    const int bookedBefore = audit_ ? audit_->bookedTotal() : 0;
    const auto start = std::chrono::steady_clock::now();
    run();
    if (audit_) audit_->afterStep();
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool booked = audit_ && audit_->bookedTotal() != bookedBefore;
    timing_.*(booked ? &Timing::bookings : bucket) += spent;
}

void Autoplay::frames(unsigned n) {
    gv::Director& director = gv::Director::instance();
    for (unsigned i = 0; i < n && left_ > 0; ++i, --left_) {
        if (++framesPlayed_ == killAtFrame_) ::kill(::getpid(), SIGKILL);
        runStep([&] { director.tick(); }, &Timing::frames);
    }
}

void Autoplay::touch(gv::TouchPhase phase, gv::Vec2 at) {
    gv::Director& director = gv::Director::instance();
    runStep(
        [&] {
            director.touch(phase, 0, at);
        },
        &Timing::touches);
}

void Autoplay::line(const std::string& text, bool last) {
    const std::optional<Command> command = ScriptParser::parseLine(text, 0);
    runStep([&] { TouchInput::play(*command, [this](unsigned n) { frames(n); }); }, &Timing::touches);
    ++stats_.keys;
    if (tracing_) std::fprintf(stderr, "t=%.2f %s\n", gv::Director::instance().getSeconds(), text.c_str());
    if (!last) frames(keyFrames_);  // after the press comes the step's own wait, as after a tap
}

std::optional<std::vector<std::string>> Autoplay::keyRoute(gv::Vec2 at, bool swipe) const {
    const bool pad = options_.input == Input::Pad;
    const gv::TapTargets targets = gv::TapTargets::ofRunningScene();
    std::size_t to = gv::TapTargets::npos;
    for (std::size_t i = 0; i < targets.size() && to == gv::TapTargets::npos; ++i)
        if (targets[i].box.containsPoint(at) && (!swipe || targets[i].swipe != gv::Vec2{})) to = i;
    if (to == gv::TapTargets::npos) return std::nullopt;
    std::vector<std::string> lines;
    const gv::FocusInput& focus = gv::Director::instance().focusInput();
    std::size_t from = gv::TapTargets::npos;
    if (const std::optional<gv::TapTarget> held = focus.focused(); held && focus.ringShown()) {
        from = targets.find(held->node, held->part);
        if (from == gv::TapTargets::npos) from = targets.nearestTo(held->centre());
    } else {
        // The first key only shows the focus: where it stood, else on the first in reading order.
        lines.emplace_back(pad ? "pad right" : "key Tab");
        from = held ? targets.nearestTo(held->centre()) : targets.readingOrder().front();
    }
    // The fewest keys from the focus to the goal, over the ways the keys (or the d-pad) move it:
    // the reading order, the arrows and, by keys, the shortcuts.
    struct Move {
        const char* line;
        gv::Vec2 way;  // zero: through the reading order
        int step;      // +1 next, -1 previous
    };
    static constexpr Move kKeyMoves[] = {{"key Tab", {}, 1}, {"key shift+Tab", {}, -1}, {"key Up", {0, 1}, 0},
                                         {"key Down", {0, -1}, 0}, {"key Left", {-1, 0}, 0}, {"key Right", {1, 0}, 0}};
    static constexpr Move kPadMoves[] = {
        {"pad up", {0, 1}, 0}, {"pad down", {0, -1}, 0}, {"pad left", {-1, 0}, 0}, {"pad right", {1, 0}, 0}};
    const std::span<const Move> moves = pad ? std::span<const Move>(kPadMoves) : std::span<const Move>(kKeyMoves);
    const std::size_t n = targets.size();
    const std::vector<std::size_t> order = targets.readingOrder();
    std::vector<std::size_t> rank(n);
    for (std::size_t i = 0; i < n; ++i) rank[order[i]] = i;
    std::vector<std::pair<std::size_t, std::string>> cameFrom(n, {gv::TapTargets::npos, {}});
    std::vector<std::size_t> queue{from};
    cameFrom[from].first = from;
    auto reach = [&](std::size_t here, std::size_t next, std::string how) {
        if (next == gv::TapTargets::npos || cameFrom[next].first != gv::TapTargets::npos) return;
        cameFrom[next] = {here, std::move(how)};
        queue.push_back(next);
    };
    for (std::size_t head = 0; head < queue.size() && cameFrom[to].first == gv::TapTargets::npos; ++head) {
        const std::size_t here = queue[head];
        for (const Move& m : moves)
            reach(here,
                  m.step ? order[(rank[here] + n + static_cast<std::size_t>(m.step)) % n] : targets.inDirection(here, m.way),
                  m.line);
        if (!pad)
            for (std::size_t i = 0; i < n; ++i)
                if (targets[i].shortcut) reach(here, i, std::string("key ") + targets[i].shortcut);
    }
    if (cameFrom[to].first == gv::TapTargets::npos) return std::nullopt;
    const std::size_t walked = lines.size();
    for (std::size_t at = to; at != from; at = cameFrom[at].first) lines.push_back(cameFrom[at].second);
    std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(walked), lines.end());
    lines.emplace_back(pad ? "pad a" : "key Return");
    return lines;
}

bool Autoplay::pressAt(gv::Vec2 at, bool swipe) {
    const std::optional<std::vector<std::string>> lines = keyRoute(at, swipe);
    if (!lines) return false;
    for (std::size_t i = 0; i < lines->size(); ++i) line((*lines)[i], i + 1 == lines->size());
    return true;
}

void Autoplay::perform(const Step& step) {
    if (tracing_)
        std::fprintf(stderr, "t=%.2f step %d tier %d station %d at %.0f,%.0f\n", gv::Director::instance().getSeconds(),
                     static_cast<int>(step.kind), step.tier, step.station, step.at.x, step.at.y);
    if (step.collecting >= 0 && onCollect && step.amount != 0) onCollect(step.collecting, step.amount);
    switch (step.kind) {
    case Step::Wait: break;
    case Step::Tap:
    case Step::Switch:
        if (options_.input != Input::Taps) {
            if (!pressAt(step.at, false)) ++stats_.unreached;
            break;
        }
        touch(gv::TouchPhase::Began, step.at);
        touch(gv::TouchPhase::Ended, step.at);
        break;
    case Step::Swipe:
        if (options_.input != Input::Taps) {
            if (!pressAt(step.at, true)) ++stats_.unreached;
            break;
        }
        TouchInput::swipe(
            step.at, step.to, [this](gv::TouchPhase phase, gv::Vec2 at) { touch(phase, at); },
            [this](unsigned n) { frames(n); });
        break;
    case Step::Back:
        if (options_.input == Input::Keys) line("key Escape");
        else if (options_.input == Input::Pad) line("pad b");
        else runStep([] { gv::Director::instance().backKey(); }, &Timing::touches);
        break;
    }
    if (step.collecting >= 0) {
        ++stats_.collections;
    }
    if (step.serving) ++stats_.served;
    if (step.throwing) ++stats_.wasted;
    frames(step.waitAfter);
}

void Autoplay::play(std::uint64_t count) {
    left_ = count;
    const Timing before = timing_;
    while (left_ > 0) {
        // In the background no frame passes: nothing to play.
        if (!gv::Director::instance().isAnimating()) break;
        const auto start = profiling_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        Step next = decide(GameSnapshot::take());
        if (profiling_) timing_.thinking += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Nothing to do: look again a little later each time, so a quiet floor costs few looks.
        if (next.kind == Step::Wait) {
            next.waitAfter = std::min(kIdleThinkFrames, kThinkFrames << idleLooks_);
            if (next.waitAfter < kIdleThinkFrames) ++idleLooks_;
        } else {
            idleLooks_ = 0;
        }
        perform(next);
    }
    if (profiling_)
        std::fprintf(stderr, "grillvane: autoplay time: thinking %.1f ms, frames %.1f ms, touches %.1f ms, bookings %.1f ms\n",
                     1e3 * (timing_.thinking - before.thinking), 1e3 * (timing_.frames - before.frames),
                     1e3 * (timing_.touches - before.touches), 1e3 * (timing_.bookings - before.bookings));
}

// --- reading the screens ------------------------------------------------------------------------

Autoplay::Step Autoplay::decide(const GameSnapshot& game) {
    using Screen = GameSnapshot::Screen;
    Step wait;
    Step back;
    back.kind = Step::Back;
    back.waitAfter = 2 * kThinkFrames;
    switch (game.screen) {
    case Screen::kNone: return wait;
    case Screen::kIntro: return Step::tap(kIntroTap, kAnyStation, 0);
    case Screen::kOpening: {
        // The chart of the month's takings over the view takes every tap: the back key closes it.
        if (game.chartShown) return back;
        const auto start = game.menu.find(RQOpeningView::kStartTag);
        return start == game.menu.end() ? wait : Step::tap(start->second, kAnyStation, 0);
    }
    case Screen::kModeChoice:
    case Screen::kDifficultyChoice: {
        const auto item = game.menu.find(game.screen == Screen::kModeChoice ? options_.mode : options_.type);
        return item == game.menu.end() ? back : Step::tap(item->second, kAnyStation, 0);
    }
    case Screen::kFloor: {
        const GameSnapshot::Shift& shift = *game.shift;
        // A new shift: forget the last one's counters.
        if (shift.floorSerial != lastFloor_) {
            lastFloor_ = shift.floorSerial;
            lastGameOver_ = false;
            lastUnserved_ = 0;
        }
        const int unserved = shift.floor.unservedCount;
        stats_.unserved += std::max(0, unserved - lastUnserved_);
        lastUnserved_ = unserved;
        if (shift.floor.isGameOver && !lastGameOver_) {
            lastGameOver_ = true;
            ++stats_.shifts;
        }
        // The earnings sheet (back: a new shift), the pause menu (back: continue), the tutorial
        // opened from it (back: leave).
        if (shift.covered) return back;
        return decideOnFloor(shift);
    }
    case Screen::kOther: break;
    }
    lastFloor_ = 0;  // a floor seen again later is a new shift
    return back;  // settings, ranks, tutorial: back to the opening view
}

// --- the shift -----------------------------------------------------------------------------------

namespace {

// A customer's order: at most three dishes, kept in place (the bot looks before every step).
struct Wants {
    std::array<int, 3> items{};
    int count = 0;
    void push_back(int o) { items[static_cast<std::size_t>(count++)] = o; }
    const int* begin() const { return items.data(); }
    const int* end() const { return items.data() + count; }
    int* begin() { return items.data(); }
    int* end() { return items.data() + count; }
    bool empty() const { return count == 0; }
    int front() const { return items[0]; }
    void erase(int* at) {
        std::copy(at + 1, end(), at);
        --count;
    }
};

struct Customer {
    int table = 0;
    bool waiting = false;
    float waited = 0;
    Wants wanted;  // dishes still wanted and not on their way
};

struct Steak {
    RQSteak::Snapshot steak;
    int place = 0;  // Grill::kUpperSteak or Grill::kLowerSteak
    gv::Vec2 at{};
    bool idle() const { return steak.isActionDown && !steak.isTurnOverNow; }
};

// What lies on one assembly saucer, as the snapshot has it.
struct Saucer {
    int state = Grill::kEmpty;
    const std::vector<int>* laidBurger = nullptr;
    const std::vector<int>* laidHotDog = nullptr;
    gv::Vec2 at{};
    const std::vector<int>& burger() const { return *laidBurger; }
    const std::vector<int>& hotDog() const { return *laidHotDog; }
};

// One look at the floor, sorted out for deciding.
struct Look {
    std::vector<Customer> customers;  // most impatient first
    std::vector<Steak> steaks;        // lying on the grill
    Saucer saucers[2];
};

Look lookAt(const GameSnapshot::Shift& shift) {
    Look f;
    f.customers.reserve(shift.customers.size());
    for (const GameSnapshot::Customer& customer : shift.customers) {
        const RQCustomer::Snapshot& members = customer.members;
        Customer c;
        c.table = members.tableTag - Floor::kFirstTableCloth;
        c.waiting = members.isWaiting;
        c.waited = members.waitedTime;
        for (int i = 0; i < members.orderCount && i < 3; ++i) c.wanted.push_back(members.order[i]);
        // What is on its way to this customer is no longer wanted.
        for (DishFamily family : {DishFamily::kBurger, DishFamily::kDrink, DishFamily::kFries,
                                  DishFamily::kDessert, DishFamily::kHotDog})
            for (int tag : shift.floor.dishTargets[static_cast<int>(family) - 1]) {
                if (tag != customer.tag) continue;
                auto it = std::find_if(c.wanted.begin(), c.wanted.end(),
                                       [&](int o) { return RQCustomer::familyOf(o) == family; });
                if (it != c.wanted.end()) c.wanted.erase(it);
            }
        if (c.table >= 0 && c.table < Floor::kTableCount) f.customers.push_back(std::move(c));
    }
    std::sort(f.customers.begin(), f.customers.end(), [](const Customer& a, const Customer& b) { return a.waited > b.waited; });

    const Grill::Snapshot::Saucer* saucers[2] = {&shift.grill.hamburgContainer, &shift.grill.hotDogContainer};
    for (int i = 0; i < 2; ++i)
        f.saucers[i] = {saucers[i]->state, &saucers[i]->burger, &saucers[i]->hotDog, shift.points.grill[kSaucers[i]]};
    for (int place : {Grill::kUpperSteak, Grill::kLowerSteak}) {
        const std::optional<GameSnapshot::Steak>& steak = shift.steaks[place == Grill::kUpperSteak ? 0 : 1];
        if (!steak) continue;
        // On its way to the grill or away from it.
        if (std::fabs(steak->at.x - shift.points.steakGrill.x) > 1) continue;
        f.steaks.push_back({steak->members, place, steak->at});
    }
    return f;
}

bool sameItems(const std::vector<int>& a, const std::vector<int>& b) {
    return a.size() == b.size() && std::is_permutation(a.begin(), a.end(), b.begin());
}

bool isPrefix(const std::vector<int>& part, const std::vector<int>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Every item of `part` in `whole`, as many times as `part` has it.
bool isSubset(const std::vector<int>& part, const std::vector<int>& whole) {
    for (int item : part)
        if (std::count(part.begin(), part.end(), item) > std::count(whole.begin(), whole.end(), item)) return false;
    return true;
}

// A grill dish: burger n (1..4) as n, hot dog k (1..3) as 100 + k.
constexpr int kHotDogDish = 100;
constexpr int kBurgerKinds = RQCustomer::kBurgerLast - RQCustomer::kBurgerFirst + 1;
constexpr int kHotDogKinds = RQCustomer::kHotDogLast - RQCustomer::kHotDogFirst + 1;

int grillDishOf(int orderNo) {
    if (orderNo >= RQCustomer::kBurgerFirst && orderNo <= RQCustomer::kBurgerLast) return orderNo;
    if (orderNo >= RQCustomer::kHotDogFirst && orderNo <= RQCustomer::kHotDogLast)
        return kHotDogDish + orderNo - RQCustomer::kHotDogFirst + 1;
    return 0;
}

// The grill's own recipes, asked once.
const std::vector<int>& recipeOf(int dish) {
    static const auto recipes = [] {
        std::array<std::vector<int>, 1 + kBurgerKinds + kHotDogKinds> all;
        for (int n = 1; n <= kBurgerKinds; ++n) all[n] = Grill::burgerRecipe(n);
        for (int k = 1; k <= kHotDogKinds; ++k) all[kBurgerKinds + k] = Grill::hotDogRecipe(k);
        return all;
    }();
    return dish > kHotDogDish ? recipes[kBurgerKinds + dish - kHotDogDish] : recipes[dish];
}

// What a saucer is making, read from what lies on it; `wanted` breaks ties. 0: empty, -1: a
// stack that no recipe fits (it goes into the can).
int dishOnSaucer(const Saucer& c, const std::vector<int>& wanted) {
    std::array<int, kBurgerKinds + kHotDogKinds> fits{};
    std::size_t count = 0;
    if (c.state == Grill::kBurger)
        for (int n = 1; n <= kBurgerKinds; ++n)
            if (isPrefix(c.burger(), recipeOf(n))) fits[count++] = n;
    if (c.state == Grill::kHotDog)
        for (int k = 1; k <= kHotDogKinds; ++k)
            if (isSubset(c.hotDog(), recipeOf(kHotDogDish + k))) fits[count++] = kHotDogDish + k;
    if (c.state == Grill::kEmpty) return 0;
    if (count == 0) return -1;
    const auto end = fits.begin() + count;
    for (int dish : wanted)
        if (std::find(fits.begin(), end, dish) != end) return dish;
    return fits.front();
}

}  // namespace

Autoplay::Step Autoplay::decideOnFloor(const GameSnapshot::Shift& shift) {
    // A floor without its stations (a picture it could not do without) gives nothing to do.
    if (!shift.hasStations) return Step{};
    const Look f = lookAt(shift);
    const RQGameViewLayer::Snapshot& floor = shift.floor;
    const Grill::Snapshot& grill = shift.grill;
    const Fries::Snapshot& fries = shift.fries;
    const Drinks::Snapshot& drink = shift.drink;
    const GameSnapshot::Points& at = shift.points;
    const int station = floor.currentStation;
    std::vector<Step> steps;
    steps.reserve(16);  // a busy floor offers a dozen
    auto offer = [&](Step s) { steps.push_back(s); };

    // Money on a table, or a customer walking out: collect.
    for (int t = 0; t < Floor::kTableCount; ++t)
        if (!floor.tableFree[t] && floor.customerGone[t]) {
            Step s = Step::tap(at.tableCloths[t], kAnyStation, 0);
            s.collecting = t;
            s.amount = floor.tableMoney[t];
            offer(s);
        }

    const int grillSelection = grill.highLightType;
    const bool grillFree = grill.isActionDown;
    auto placePoint = [&](int place) { return at.grill[place]; };
    auto saucerPoint = [&](int index) { return f.saucers[index].at; };
    // The tap that makes `code` the grill's selection (a sausage is selected by its batch on
    // the sausage grill, which shares its code); a tap on the thing already selected would
    // clear it instead, so the caller checks first.
    auto selectAtGrill = [&](int code) {
        return code >= 0 && code < Grill::kCodeCount ? at.grill[code] : gv::Vec2{};
    };
    // Selects saucer `index` without putting anything on it: whatever else is selected is
    // cleared first (a tap on a saucer with an ingredient selected would add it).
    auto selectSaucer = [&](int index, int tier) -> Step {
        if (grillSelection == Grill::kNothing || grillSelection == kSaucers[0] || grillSelection == kSaucers[1])
            return Step::tap(saucerPoint(index), Floor::kGrill, tier);
        return Step::tap(selectAtGrill(grillSelection), Floor::kGrill, tier);
    };

    // Turn steaks whose first side is done; throw away burnt ones.
    for (const Steak& s : f.steaks) {
        if (!s.idle()) continue;
        if (!s.steak.isSecondSide && s.steak.firstSideTime >= RQSteak::kDoneSeconds &&
            s.steak.toastDegree != RQSteak::kBurnt) {
            Step swipe;
            swipe.kind = Step::Swipe;
            swipe.at = s.at;
            swipe.to = {s.at.x + 30, s.at.y};
            swipe.station = Floor::kGrill;
            swipe.tier = 1;
            offer(swipe);
        }
        if (s.steak.toastDegree == RQSteak::kBurnt && grillFree) {
            Step throwAway = grillSelection == s.place ? Step::tap(at.trashCan, Floor::kGrill, 3)
                                                        : Step::tap(placePoint(s.place), Floor::kGrill, 3);
            throwAway.throwing = grillSelection == s.place;
            offer(throwAway);
        }
    }

    // What the customers still want, most impatient first; and the same for the grill's dishes.
    std::array<int, RQCustomer::kHotDogLast + 1> demand{};  // by OrderNo: dishes wanted (also of customers walking in)
    std::vector<int> grillWanted;         // grill dishes, most impatient first
    grillWanted.reserve(3 * f.customers.size());
    for (const Customer& c : f.customers)
        for (int o : c.wanted) {
            if (o >= 0 && o < static_cast<int>(demand.size())) ++demand[o];
            if (int dish = grillDishOf(o)) grillWanted.push_back(dish);
        }
    int onSaucer[2] = {dishOnSaucer(f.saucers[0], grillWanted), dishOnSaucer(f.saucers[1], grillWanted)};

    // Serve what is ready.
    const int friesSelection = fries.highLightType;
    const int drinkSelection = drink.highLightType;
    const bool boxFull[2] = {fries.isFirstBoxFull, fries.isSecondBoxFull};
    const int boxCode[2] = {Fries::kFirstBox, Fries::kSecondBox};
    const bool drinkFlying = !floor.dishTargets[static_cast<int>(DishFamily::kDrink) - 1].empty();
    for (const Customer& c : f.customers) {
        if (!c.waiting) continue;
        const gv::Vec2 table = at.tableCloths[c.table];
        for (int o : c.wanted) {
            Step serve;
            if (const int dish = grillDishOf(o)) {
                // The floor offers the customer's burger first, then its hot dog.
                const bool wantsBurger = !c.wanted.empty() && RQCustomer::familyOf(c.wanted.front()) == DishFamily::kBurger;
                for (int i = 0; i < 2 && serve.kind == Step::Wait && grillFree; ++i) {
                    const Saucer& sc = f.saucers[i];
                    const bool ready = dish < kHotDogDish ? sc.state == Grill::kBurger && sc.burger() == recipeOf(dish)
                                                          : sc.state == Grill::kHotDog && sameItems(sc.hotDog(), recipeOf(dish));
                    if (!ready || (dish > kHotDogDish && wantsBurger && onSaucer[1 - i] == c.wanted.front() &&
                                   grillSelection == kSaucers[1 - i]))
                        continue;
                    serve = grillSelection == kSaucers[i] ? Step::tap(table, Floor::kGrill, 2) : selectSaucer(i, 2);
                }
            } else if (o == RQCustomer::kFries) {
                if (!fries.offerHasDown) continue;
                for (int box = 0; box < 2 && serve.kind == Step::Wait; ++box) {
                    if (!boxFull[box]) continue;
                    serve = friesSelection == boxCode[box] ? Step::tap(table, Floor::kFries, 2)
                                                           : Step::tap(at.fries[boxCode[box]], Floor::kFries, 2);
                }
            } else if (o >= RQCustomer::kDrinkFirst && o <= RQCustomer::kDrinkLast) {
                // Soda, juice and coffee (served with milk), by OrderNo; a cup is taken at its machine.
                static constexpr int code[] = {Drinks::kSodaCup, Drinks::kJuiceCup, Drinks::kMilkCup};
                const bool ready[] = {drink.isSodaReady, drink.isJuiceReady, drink.isCoffeeWithMilkReady};
                const int d = o - RQCustomer::kDrinkFirst;
                if (drinkFlying || !ready[d]) continue;
                serve = drinkSelection == code[d] ? Step::tap(table, Floor::kDrink, 2)
                                                  : Step::tap(at.drink[code[d]], Floor::kDrink, 2);
            } else if (o >= RQCustomer::kDessertFirst && o <= RQCustomer::kDessertLast) {
                const int d = o - RQCustomer::kDessertFirst + Drinks::kDessert1;
                serve = drinkSelection == d ? Step::tap(table, Floor::kDrink, 2)
                                            : Step::tap(at.drink[d], Floor::kDrink, 2);
            }
            if (serve.kind == Step::Wait) continue;
            serve.serving = serve.at.x == table.x && serve.at.y == table.y;
            offer(serve);
        }
    }

    // Fries: drop batches for the fries wanted, box the done ones.
    {
        const bool pans[2] = {fries.isFirstPanBusy, fries.isSecondPanBusy};
        const bool done[2] = {fries.firstChipsHasCooked, fries.secondChipsHasCooked};
        const int panCode[2] = {Fries::kFirstPan, Fries::kSecondPan};
        const int need = demand[RQCustomer::kFries] - boxFull[0] - boxFull[1] - pans[0] - pans[1];
        for (int p = 0; p < 2 && need > 0; ++p)
            if (!pans[p]) {
                offer(friesSelection == Fries::kContainer ? Step::tap(at.fries[panCode[p]], Floor::kFries, 3)
                                                          : Step::tap(at.fries[Fries::kContainer], Floor::kFries, 3));
                break;
            }
        for (int p = 0; p < 2; ++p) {
            if (!pans[p] || !done[p] || !fries.offerHasDown) continue;
            const int box = !boxFull[0] ? 0 : !boxFull[1] ? 1 : -1;
            if (box < 0) break;
            offer(friesSelection == panCode[p] ? Step::tap(at.fries[boxCode[box]], Floor::kFries, 3)
                                               : Step::tap(at.fries[panCode[p]], Floor::kFries, 3));
            break;
        }
    }

    // Drinks: a cup under each machine whose drink is wanted; coffee on to the milk.
    {
        static constexpr int cup[] = {Drinks::kSodaCup, Drinks::kJuiceCup, Drinks::kCoffeeCup};
        const bool hasCup[] = {drink.hasSodaCup, drink.hasJuiceCup, drink.hasCoffeeCup};
        for (int d = 0; d < 3; ++d) {
            const bool has = hasCup[d];
            int need = demand[RQCustomer::kDrinkFirst + d] - has;
            if (d == 2) need -= drink.hasCoffeeWithMilkCup;
            if (need <= 0 || has) continue;
            offer(drinkSelection == Drinks::kCups ? Step::tap(at.drink[cup[d]], Floor::kDrink, 3)
                                                  : Step::tap(at.drink[Drinks::kCups], Floor::kDrink, 3));
        }
        if (drink.isCoffeeReady && !drink.hasCoffeeWithMilkCup && demand[RQCustomer::kDrinkLast] > 0)
            offer(drinkSelection == Drinks::kCoffeeCup ? Step::tap(at.drink[Drinks::kMilkCup], Floor::kDrink, 3)
                                                       : Step::tap(at.drink[Drinks::kCoffeeCup], Floor::kDrink, 3));
    }

    // The grill: give each empty saucer the most urgent grill dish nobody is making yet.
    if (grillFree) {
        std::vector<int> uncovered = grillWanted;
        for (int i = 0; i < 2; ++i) {
            auto it = std::find(uncovered.begin(), uncovered.end(), onSaucer[i]);
            if (onSaucer[i] > 0 && it != uncovered.end()) uncovered.erase(it);
        }
        int target[2] = {onSaucer[0], onSaucer[1]};
        for (int i = 0; i < 2; ++i)
            if (target[i] == 0 && !uncovered.empty()) {
                target[i] = uncovered.front();
                uncovered.erase(uncovered.begin());
            }

        // Steaks the saucers' burgers still need, against those on the grill (not burnt).
        int steaksNeeded = 0;
        for (int i = 0; i < 2; ++i)
            if (target[i] > 0 && target[i] < kHotDogDish) {
                const std::vector<int>& r = recipeOf(target[i]);
                const std::size_t laid = f.saucers[i].burger().size();
                steaksNeeded += static_cast<int>(std::count(r.begin() + std::min(laid, r.size()), r.end(), Grill::kDoneSteak));
            }
        for (int dish : uncovered)
            if (dish < kHotDogDish)
                steaksNeeded += static_cast<int>(std::count(recipeOf(dish).begin(), recipeOf(dish).end(), Grill::kDoneSteak));
        int cooking = 0;
        for (const Steak& s : f.steaks) cooking += s.steak.toastDegree != RQSteak::kBurnt;
        if (steaksNeeded > cooking)
            for (int place : {Grill::kUpperSteak, Grill::kLowerSteak})
                if (!(place == Grill::kUpperSteak ? grill.hasFirstSteak : grill.hasSecondSteak)) {
                    offer(grillSelection == Grill::kSteakContainer
                              ? Step::tap(placePoint(place), Floor::kGrill, 3)
                              : Step::tap(selectAtGrill(Grill::kSteakContainer), Floor::kGrill, 3));
                    break;
                }

        // Sausages for the hot dogs that still need one.
        int sausagesNeeded = 0;
        for (int i = 0; i < 2; ++i)
            if (target[i] > kHotDogDish) {
                const std::vector<int>& items = f.saucers[i].hotDog();
                sausagesNeeded += std::find(items.begin(), items.end(), Grill::kSausage) == items.end();
            }
        if (sausagesNeeded > 0 && grill.sausages == 0) offer(Step::tap(at.sausageContainer, Floor::kGrill, 3));

        // One layer or item on a saucer.
        for (int i = 0; i < 2; ++i) {
            if (target[i] < 0) {  // nothing fits what lies there: into the can
                Step s = grillSelection == kSaucers[i] ? Step::tap(at.trashCan, Floor::kGrill, 4) : selectSaucer(i, 4);
                s.throwing = grillSelection == kSaucers[i];
                offer(s);
                continue;
            }
            if (target[i] == 0) continue;
            const Saucer& sc = f.saucers[i];
            int next = 0;
            if (target[i] < kHotDogDish) {
                const std::vector<int>& laid = sc.burger();
                const std::vector<int>& r = recipeOf(target[i]);
                if (laid.size() < r.size()) next = r[laid.size()];
            } else {
                const std::vector<int>& items = sc.hotDog();
                auto missing = [&](int code) {
                    const std::vector<int>& r = recipeOf(target[i]);
                    return std::find(r.begin(), r.end(), code) != r.end() &&
                           std::find(items.begin(), items.end(), code) == items.end();
                };
                // The bun first: lettuce on an empty saucer would start a burger.
                if (missing(Grill::kHotDogBun)) next = Grill::kHotDogBun;
                else if (missing(Grill::kSausage) && grill.isSausageCooked) next = Grill::kSausage;
                else if (missing(Grill::kLettuce)) next = Grill::kLettuce;
                else if (missing(Grill::kTomato)) next = Grill::kTomato;
                else if (missing(Grill::kSalad)) next = Grill::kSalad;
            }
            if (next == 0) continue;
            int select = next;
            if (next == Grill::kDoneSteak) {
                select = 0;
                for (const Steak& s : f.steaks)
                    if (s.steak.toastDegree == RQSteak::kDone && s.steak.isSecondSide && s.idle())
                        select = s.place;
                if (select == 0) continue;  // no done steak yet
            }
            offer(grillSelection == select ? Step::tap(saucerPoint(i), Floor::kGrill, 4, 15)
                                           : Step::tap(selectAtGrill(select), Floor::kGrill, 4));
        }
    }

    if (steps.empty()) return Step{};
    // The most urgent tier; within it, what can be done where the player already stands.
    const auto before = [&](const Step& a, const Step& b) {
        if (a.tier != b.tier) return a.tier < b.tier;
        const bool aHere = a.station == kAnyStation || a.station == station;
        const bool bHere = b.station == kAnyStation || b.station == station;
        return aHere && !bHere;
    };
    // Stable, in place: a dozen steps need no buffer.
    for (std::size_t i = 1; i < steps.size(); ++i)
        for (std::size_t j = i; j > 0 && before(steps[j], steps[j - 1]); --j) std::swap(steps[j], steps[j - 1]);
    Step best = steps.front();
    if (best.station != kAnyStation && best.station != station) {
        Step change = Step::tap(at.stationButtons[best.station], kAnyStation, best.tier, 2);
        change.kind = Step::Switch;
        return change;
    }
    return best;
}
