#include "Autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include <unistd.h>

#include "LedgerAudit.h"
#include "TouchInput.h"
#include "floor/RQCustomer.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Engine.h"
#include "stations/RQChips.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

namespace {

using Grill = RQGameViewHamburgLayer;
using Fries = RQGameViewChipsLayer;
using Drinks = RQGameViewDrinkLayer;
using Floor = RQGameViewLayer;

constexpr int kAnyStation = -1;  // a tap that may happen wherever the player stands
constexpr int kSaucers[2] = {Grill::kHamburgContainer, Grill::kHotDogContainer};

gv::Vec2 worldOf(const gv::Node* node) {
    const gv::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The first node of one of these classes at most `depth` levels below `root` (depth first),
// or nullptr.
gv::Node* findClass(gv::Node* root, std::initializer_list<const char*> classes, int depth) {
    if (!root) return nullptr;
    for (const char* cls : classes)
        if (std::strcmp(root->className(), cls) == 0) return root;
    if (depth == 0) return nullptr;
    for (gv::Node* child : root->getChildren())
        if (gv::Node* hit = findClass(child, classes, depth - 1)) return hit;
    return nullptr;
}

gv::Node* findImage(gv::Node* root, const std::string& image) {
    if (!root) return nullptr;
    if (root->imageName() == image && root->isVisible()) return root;
    for (gv::Node* child : root->getChildren())
        if (gv::Node* hit = findImage(child, image)) return hit;
    return nullptr;
}

gv::Node* findTagged(gv::Node* root, const char* cls, int tag) {
    if (!root) return nullptr;
    if (std::strcmp(root->className(), cls) == 0 && root->getTag() == tag) return root;
    for (gv::Node* child : root->getChildren())
        if (gv::Node* hit = findTagged(child, cls, tag)) return hit;
    return nullptr;
}

// Where a station's pictures are, by picture (a second one of the same name as "name#2"):
// the box a tap must land in, and the point to tap, away from every other picture a tap
// there might hit first (the pictures of one station may overlap).
struct Layout {
    std::map<std::string, gv::Rect> boxes;
    std::map<std::string, gv::Vec2> points;
};

// The pictures a station reacts to.
const std::set<std::string> kTappable = {
    "RQHamburgSaucer.png", "RQHamburgSaucer.png#2", "RQHamburgLayerSteakContainer.png",
    "RQHamburgLayerSausageContainer.png", "RQHamburgLayerStove 2.png", "RQHamburgLayerStove.png",
    "RQHamburgLayerBreadUpside.png", "RQHamburgLayerCheese.png", "RQHamburgLayerLettuce.png",
    "RQHamburgLayerBreadBelow.png", "RQHotDogBread.png", "RQTomato.png", "RQSaladContainer.png",
    "RQChipsContainer.png", "RQChipsLayerPan1.png", "RQChipsLayerPan2.png", "RQChipsLayerCushion.png",
    "RQChipsLayerCushion.png#2", "RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png",
    "RQHamburgLayerDessert3.png", "RQCups.png", "RQJuiceContainer.png", "RQSodaContainer.png",
    "RQCoffeeContainer.png", "RQMilkContainer.png"};

Layout layoutOf(const gv::Node* station, const std::vector<gv::Rect>& avoid) {
    Layout out;
    if (!station) return out;
    for (const gv::Node* child : station->getChildren()) {
        const std::string image = child->imageName();
        if (image.empty() || std::strcmp(child->className(), "Sprite") != 0) continue;
        if (!out.boxes.emplace(image, child->boundingBox()).second) out.boxes.emplace(image + "#2", child->boundingBox());
    }
    for (const auto& [image, box] : out.boxes) {
        gv::Vec2 best{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        auto clear = [&](gv::Vec2 p) {
            for (const auto& [other, otherBox] : out.boxes)
                if (other != image && kTappable.count(other) && otherBox.containsPoint(p)) return false;
            for (const gv::Rect& r : avoid)
                if (r.containsPoint(p)) return false;
            return true;
        };
        if (!clear(best))
            for (int i = 1; i < 8 && !clear(best); ++i)
                for (int j = 1; j < 8; ++j) {
                    const gv::Vec2 p{box.origin.x + box.size.width * i / 8, box.origin.y + box.size.height * j / 8};
                    if (clear(p)) {
                        best = p;
                        break;
                    }
                }
        out.points[image] = best;
    }
    return out;
}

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

struct Autoplay::Layouts {
    std::map<std::string, gv::Vec2> points[3];  // by station
};

Autoplay::Autoplay(Options options, LedgerAudit* audit)
    : options_(options), audit_(audit), profiling_(std::getenv("GV_AUTOPLAY_PROFILE") != nullptr),
      tracing_(std::getenv("GV_AUTOPLAY_TRACE") != nullptr) {
    if (const char* frame = std::getenv(kKillFrameVariable)) killAtFrame_ = std::strtoull(frame, nullptr, 10);
}
Autoplay::~Autoplay() = default;

// --- driving ----------------------------------------------------------------------------------

void Autoplay::runStep(const std::function<void()>& run, double Timing::*bucket) {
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

void Autoplay::touch(int phase, gv::Vec2 at) {
    gv::Director& director = gv::Director::instance();
    runStep(
        [&] {
            if (phase == 0) director.touchBegan(0, at);
            else if (phase == 1) director.touchMoved(0, at);
            else director.touchEnded(0, at);
        },
        &Timing::touches);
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
        touch(0, step.at);
        touch(2, step.at);
        break;
    case Step::Swipe:
        touch(0, step.at);
        for (unsigned i = 1; i <= TouchInput::kSwipeSteps; ++i) {
            frames(1);
            const float f = static_cast<float>(i) / TouchInput::kSwipeSteps;
            touch(1, {step.at.x + (step.to.x - step.at.x) * f, step.at.y + (step.to.y - step.at.y) * f});
        }
        touch(2, step.to);
        break;
    case Step::Back:
        runStep([] { gv::Director::instance().backKey(); }, &Timing::touches);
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
        Step next = decide();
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

Autoplay::Step Autoplay::decide() {
    gv::Director& director = gv::Director::instance();
    gv::Scene* scene = director.getRunningScene();
    Step wait;
    if (!scene || dynamic_cast<gv::TransitionShrinkGrow*>(scene) || director.getNextScene()) return wait;
    const auto& layers = scene->getChildren();
    if (layers.empty()) return wait;
    const std::string screen = layers.front()->className();

    Step back;
    back.kind = Step::Back;
    back.waitAfter = 2 * kThinkFrames;
    if (screen == "HelloWorld") return Step::tap({400, 240}, kAnyStation, 0);
    if (screen == "RQOpeningView") {
        // The chart of the month's takings over the view takes every tap: the back key closes it.
        if (findClass(layers.front(), {"RQLedgerChart"}, 1)) return back;
        if (gv::Node* start = findImage(scene, "RQOpeningViewMenuStart.png")) return Step::tap(worldOf(start), kAnyStation, 0);
        return wait;
    }
    if (screen == "RQPlaceChoosingView" || screen == "RQTypeChoosingView") {
        const int tag = screen == "RQPlaceChoosingView" ? options_.mode : options_.type;
        if (gv::Node* item = findTagged(scene, "MenuItemFont", tag)) return Step::tap(worldOf(item), kAnyStation, 0);
        return back;
    }
    if (auto* floor = dynamic_cast<Floor*>(layers.front())) {
        // A new shift: forget the last one's counters.
        if (floor != lastFloor_) {
            lastFloor_ = floor;
            layouts_.reset();
            lastGameOver_ = false;
            lastUnserved_ = 0;
        }
        const int unserved = floor->getUnservedCount();
        stats_.unserved += std::max(0, unserved - lastUnserved_);
        lastUnserved_ = unserved;
        if (floor->getIsGameOver() && !lastGameOver_) {
            lastGameOver_ = true;
            ++stats_.shifts;
        }
        // The earnings sheet (back: a new shift), the pause menu (back: continue), the tutorial
        // opened from it (back: leave). The game puts the sheet and the menu on the floor and
        // the tutorial on the menu (or on a scene of its own), so a look at the scene's and
        // the floor's own children finds them without walking every sprite of the floor.
        if (findClass(scene, {"RQGameOver", "RQGameMenu", "RQGameHelpView"}, 1) ||
            findClass(floor, {"RQGameOver", "RQGameMenu"}, 1))
            return back;
        return decideOnFloor(floor);
    }
    lastFloor_ = nullptr;  // a floor seen again later is a new shift
    return back;  // settings, ranks, tutorial: back to the opening view
}

// --- the shift -----------------------------------------------------------------------------------

namespace {

struct Customer {
    int table = 0;
    bool waiting = false;
    float waited = 0;
    std::vector<int> wanted;  // dishes still wanted and not on their way
};

struct Steak {
    const RQSteak* steak = nullptr;
    int place = 0;  // Grill::kUpperSteak or Grill::kLowerSteak
    gv::Vec2 at{};
    bool idle() const { return steak->getIsActionDown() && !steak->getIsTurnOverNow(); }
};

// What lies on one assembly saucer.
struct Saucer {
    int state = Grill::kEmpty;
    std::vector<int> burger, hotDog;
    gv::Vec2 at{};
};

using Points = std::map<std::string, gv::Vec2>;

// One look at the floor: read once through the game's accessors, then decided upon.
struct Look {
    Look(const Floor& floor, const Points (&points)[3])
        : floor(floor), grillAt(points[Floor::kGrill]), friesAt(points[Floor::kFries]), drinkAt(points[Floor::kDrink]) {}
    const Floor& floor;
    const Grill* grill = nullptr;
    const Fries* fries = nullptr;
    const Drinks* drink = nullptr;
    const Points &grillAt, &friesAt, &drinkAt;
    std::vector<gv::Rect> tables;  // hit areas of the tables, which take a tap first
    std::vector<Customer> customers;
    std::vector<Steak> steaks;  // on the grill
    Saucer saucers[2];
    gv::Vec2 cloth[Floor::kTableCount]{};
    gv::Vec2 button[3]{};
    gv::Vec2 trash{};
    int station = Floor::kGrill;
};

// The stations do not move during a shift, so their points are worked out once (`cache`
// empty) and then reused.
Look lookAt(const Floor& floor, Points (&cache)[3]) {
    Look f(floor, cache);
    f.station = floor.getCurrentStation();
    f.grill = floor.getGrillStation();
    f.fries = floor.getFriesStation();
    f.drink = floor.getDrinkStation();

    for (gv::Node* child : floor.getChildren()) {
        const int tag = child->getTag();
        if (const auto* customer = dynamic_cast<const RQCustomer*>(child)) {
            Customer c;
            c.table = customer->getTableTag() - Floor::kFirstTableCloth;
            c.waiting = customer->isWaiting();
            c.waited = customer->getWaitedTime();
            for (int i = 0; i < customer->getOrderCount() && i < 3; ++i) c.wanted.push_back(customer->getOrder(i));
            // What is on its way to this customer is no longer wanted.
            for (DishFamily family : {DishFamily::kBurger, DishFamily::kDrink, DishFamily::kFries,
                                      DishFamily::kDessert, DishFamily::kHotDog})
                for (std::size_t i = 0; i < floor.getDishTargetCount(family); ++i) {
                    if (floor.getDishTargetTag(family, i) != tag) continue;
                    auto it = std::find_if(c.wanted.begin(), c.wanted.end(),
                                           [&](int o) { return RQCustomer::familyOf(o) == family; });
                    if (it != c.wanted.end()) c.wanted.erase(it);
                }
            if (c.table >= 0 && c.table < Floor::kTableCount) f.customers.push_back(std::move(c));
        } else if (tag >= Floor::kFirstTableCloth && tag < Floor::kFirstTableCloth + Floor::kTableCount) {
            const int table = tag - Floor::kFirstTableCloth;
            f.cloth[table] = child->getPosition();
            f.tables.push_back(floor.tableHitArea(table));
        } else if (tag >= Floor::kFriesButton && tag <= Floor::kGrillButton) {
            f.button[tag] = child->getPosition();
        } else if (tag == Floor::kTrashCan) {
            f.trash = child->getPosition();
        }
    }
    // Station pictures are laid out in the station's space, which is the screen when it is shown.
    const gv::Node* stations[3] = {};
    stations[Floor::kFries] = f.fries;
    stations[Floor::kDrink] = f.drink;
    stations[Floor::kGrill] = f.grill;
    for (int station : {Floor::kFries, Floor::kDrink, Floor::kGrill}) {
        if (!cache[station].empty()) continue;
        std::vector<gv::Rect> avoid = f.tables;
        if (stations[station])
            for (gv::Node* child : floor.getChildren())
                if (child->getTag() >= Floor::kFriesButton && child->getTag() <= Floor::kTrashCan)
                    avoid.push_back(child->boundingBox());
        cache[station] = layoutOf(stations[station], avoid).points;
    }
    std::sort(f.customers.begin(), f.customers.end(), [](const Customer& a, const Customer& b) { return a.waited > b.waited; });

    for (int i = 0; i < 2; ++i) {
        Saucer& s = f.saucers[i];
        s.state = f.grill->getContainerState(kSaucers[i]);
        s.burger = f.grill->getBurgerList(kSaucers[i]);
        s.hotDog = f.grill->getHotDogList(kSaucers[i]);
        s.at = f.grill->getContainerPosition(kSaucers[i]);
    }
    const float stoveX = f.grill->getSteakGrillPosition().x;
    for (int place : {Grill::kUpperSteak, Grill::kLowerSteak}) {
        const RQSteak* steak = place == Grill::kUpperSteak ? f.grill->getFirstSteak() : f.grill->getSecondSteak();
        if (!steak || !steak->getPortrait()) continue;
        const gv::Vec2 p = steak->getPortrait()->getPosition();
        if (std::fabs(p.x - stoveX) > 1) continue;  // on its way to the grill or away from it
        f.steaks.push_back({steak, place, p});
    }
    return f;
}

bool sameItems(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool isPrefix(const std::vector<int>& part, const std::vector<int>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

bool isSubset(std::vector<int> part, std::vector<int> whole) {
    for (int item : part) {
        auto it = std::find(whole.begin(), whole.end(), item);
        if (it == whole.end()) return false;
        whole.erase(it);
    }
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
    std::vector<int> fits;
    if (c.state == Grill::kBurger)
        for (int n = 1; n <= kBurgerKinds; ++n)
            if (isPrefix(c.burger, recipeOf(n))) fits.push_back(n);
    if (c.state == Grill::kHotDog)
        for (int k = 1; k <= kHotDogKinds; ++k)
            if (isSubset(c.hotDog, recipeOf(kHotDogDish + k))) fits.push_back(kHotDogDish + k);
    if (c.state == Grill::kEmpty) return 0;
    if (fits.empty()) return -1;
    for (int dish : wanted)
        if (std::find(fits.begin(), fits.end(), dish) != fits.end()) return dish;
    return fits.front();
}

}  // namespace

Autoplay::Step Autoplay::decideOnFloor(const RQGameViewLayer* floor) {
    // A floor without its stations (a picture it could not do without) gives nothing to do.
    if (!floor->getGrillStation() || !floor->getFriesStation() || !floor->getDrinkStation()) return Step{};
    if (!layouts_) layouts_ = std::make_unique<Layouts>();
    const Look f = lookAt(*floor, layouts_->points);
    std::vector<Step> steps;
    auto offer = [&](Step s) { steps.push_back(s); };

    // Money on a table, or a customer walking out: collect.
    for (int t = 0; t < Floor::kTableCount; ++t)
        if (!floor->isTableFree(t) && floor->isCustomerGone(t)) {
            Step s = Step::tap(f.cloth[t], kAnyStation, 0);
            s.collecting = t;
            s.amount = floor->getTableMoney(t);
            offer(s);
        }

    const int grillSelection = f.grill->getHighLightType();
    const bool grillFree = f.grill->getIsActionDown();
    auto grillPoint = [&](const char* image) {
        auto it = f.grillAt.find(image);
        return it == f.grillAt.end() ? gv::Vec2{} : it->second;
    };
    auto placePoint = [&](int place) { return f.grill->getGrillPlacePosition(place); };
    auto saucerPoint = [&](int index) { return f.saucers[index].at; };
    // The tap that makes `code` the grill's selection; a tap on the thing already selected
    // would clear it instead, so the caller checks first.
    auto selectAtGrill = [&](int code) -> gv::Vec2 {
        switch (code) {
        case Grill::kSteakContainer: return grillPoint("RQHamburgLayerSteakContainer.png");
        case Grill::kSausage: return grillPoint("RQHamburgLayerStove 2.png");
        case Grill::kUpperSteak: case Grill::kLowerSteak: return placePoint(code);
        case Grill::kHamburgContainer: return saucerPoint(0);
        case Grill::kHotDogContainer: return saucerPoint(1);
        case Grill::kBreadTop: return grillPoint("RQHamburgLayerBreadUpside.png");
        case Grill::kLettuce: return grillPoint("RQHamburgLayerLettuce.png");
        case Grill::kCheese: return grillPoint("RQHamburgLayerCheese.png");
        case Grill::kBreadBottom: return grillPoint("RQHamburgLayerBreadBelow.png");
        case Grill::kHotDogBun: return grillPoint("RQHotDogBread.png");
        case Grill::kTomato: return grillPoint("RQTomato.png");
        case Grill::kSalad: return grillPoint("RQSaladContainer.png");
        default: return {};
        }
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
        if (!s.steak->getIsSecondSide() && s.steak->getFirstSideTime() >= RQSteak::kDoneSeconds &&
            s.steak->toastDegree() != RQSteak::kBurnt) {
            Step swipe;
            swipe.kind = Step::Swipe;
            swipe.at = s.at;
            swipe.to = {s.at.x + 30, s.at.y};
            swipe.station = Floor::kGrill;
            swipe.tier = 1;
            offer(swipe);
        }
        if (s.steak->toastDegree() == RQSteak::kBurnt && grillFree) {
            Step throwAway = grillSelection == s.place ? Step::tap(f.trash, Floor::kGrill, 3)
                                                        : Step::tap(placePoint(s.place), Floor::kGrill, 3);
            throwAway.throwing = grillSelection == s.place;
            offer(throwAway);
        }
    }

    // What the customers still want, most impatient first; and the same for the grill's dishes.
    std::map<int, int> demand;            // OrderNo -> dishes wanted (also of customers walking in)
    std::vector<int> grillWanted;         // grill dishes, most impatient first
    for (const Customer& c : f.customers)
        for (int o : c.wanted) {
            ++demand[o];
            if (int dish = grillDishOf(o)) grillWanted.push_back(dish);
        }
    int onSaucer[2] = {dishOnSaucer(f.saucers[0], grillWanted), dishOnSaucer(f.saucers[1], grillWanted)};

    // Serve what is ready.
    const int friesSelection = f.fries->getHighLightType();
    const int drinkSelection = f.drink->getHighLightType();
    auto drinkPoint = [&](const char* image) {
        auto it = f.drinkAt.find(image);
        return it == f.drinkAt.end() ? gv::Vec2{} : it->second;
    };
    auto friesPoint = [&](const char* image, int nth = 0) -> gv::Vec2 {
        auto it = f.friesAt.find(image);
        if (it != f.friesAt.end() && nth == 1) it = f.friesAt.find(std::string(image) + "#2");
        return it == f.friesAt.end() ? gv::Vec2{} : it->second;
    };
    const bool drinkFlying = floor->getDishTargetCount(DishFamily::kDrink) > 0;
    for (const Customer& c : f.customers) {
        if (!c.waiting) continue;
        const gv::Vec2 table = f.cloth[c.table];
        for (int o : c.wanted) {
            Step serve;
            if (const int dish = grillDishOf(o)) {
                // The floor offers the customer's burger first, then its hot dog.
                const bool wantsBurger = !c.wanted.empty() && RQCustomer::familyOf(c.wanted.front()) == DishFamily::kBurger;
                for (int i = 0; i < 2 && serve.kind == Step::Wait && grillFree; ++i) {
                    const Saucer& sc = f.saucers[i];
                    const bool ready = dish < kHotDogDish ? sc.state == Grill::kBurger && sc.burger == recipeOf(dish)
                                                          : sc.state == Grill::kHotDog && sameItems(sc.hotDog, recipeOf(dish));
                    if (!ready || (dish > kHotDogDish && wantsBurger && onSaucer[1 - i] == c.wanted.front() &&
                                   grillSelection == kSaucers[1 - i]))
                        continue;
                    serve = grillSelection == kSaucers[i] ? Step::tap(table, Floor::kGrill, 2) : selectSaucer(i, 2);
                }
            } else if (o == RQCustomer::kFries) {
                if (!f.fries->getOfferHasDown()) continue;
                for (int box = 0; box < 2 && serve.kind == Step::Wait; ++box) {
                    if (!f.fries->getIsBoxFull(box + 1)) continue;
                    const int code = box == 0 ? Fries::kFirstBox : Fries::kSecondBox;
                    serve = friesSelection == code ? Step::tap(table, Floor::kFries, 2)
                                                   : Step::tap(friesPoint("RQChipsLayerCushion.png", box), Floor::kFries, 2);
                }
            } else if (o >= RQCustomer::kDrinkFirst && o <= RQCustomer::kDrinkLast) {
                // Soda, juice and coffee (served with milk), by OrderNo.
                static const char* const machine[] = {"RQSodaContainer.png", "RQJuiceContainer.png", "RQMilkContainer.png"};
                static const int code[] = {Drinks::kSodaCup, Drinks::kJuiceCup, Drinks::kMilkCup};
                const int d = o - RQCustomer::kDrinkFirst;
                if (drinkFlying || !f.drink->getIsReady(code[d])) continue;
                serve = drinkSelection == code[d] ? Step::tap(table, Floor::kDrink, 2)
                                                  : Step::tap(drinkPoint(machine[d]), Floor::kDrink, 2);
            } else if (o >= RQCustomer::kDessertFirst && o <= RQCustomer::kDessertLast) {
                static const char* const dessert[] = {"RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png",
                                                      "RQHamburgLayerDessert3.png"};
                const int d = o - RQCustomer::kDessertFirst + Drinks::kDessert1;
                serve = drinkSelection == d ? Step::tap(table, Floor::kDrink, 2)
                                            : Step::tap(drinkPoint(dessert[d - 1]), Floor::kDrink, 2);
            }
            if (serve.kind == Step::Wait) continue;
            serve.serving = serve.at.x == table.x && serve.at.y == table.y;
            offer(serve);
        }
    }

    // Fries: drop batches for the fries wanted, box the done ones.
    {
        auto cooked = [&](int pan) { return f.fries->getChips(pan) && f.fries->getChips(pan)->getChipsHasCooked(); };
        const bool pans[2] = {f.fries->getIsPanBusy(1), f.fries->getIsPanBusy(2)};
        const bool done[2] = {cooked(1), cooked(2)};
        const bool boxes[2] = {f.fries->getIsBoxFull(1), f.fries->getIsBoxFull(2)};
        const char* const panImage[2] = {"RQChipsLayerPan1.png", "RQChipsLayerPan2.png"};
        const int need = demand[RQCustomer::kFries] - boxes[0] - boxes[1] - pans[0] - pans[1];
        for (int p = 0; p < 2 && need > 0; ++p)
            if (!pans[p]) {
                offer(friesSelection == Fries::kContainer ? Step::tap(friesPoint(panImage[p]), Floor::kFries, 3)
                                                        : Step::tap(friesPoint("RQChipsContainer.png"), Floor::kFries, 3));
                break;
            }
        for (int p = 0; p < 2; ++p) {
            if (!pans[p] || !done[p] || !f.fries->getOfferHasDown()) continue;
            const int box = !boxes[0] ? 0 : !boxes[1] ? 1 : -1;
            if (box < 0) break;
            const int panCode = p == 0 ? Fries::kFirstPan : Fries::kSecondPan;
            offer(friesSelection == panCode ? Step::tap(friesPoint("RQChipsLayerCushion.png", box), Floor::kFries, 3)
                                            : Step::tap(friesPoint(panImage[p]), Floor::kFries, 3));
            break;
        }
    }

    // Drinks: a cup under each machine whose drink is wanted; coffee on to the milk.
    {
        static const int cup[] = {Drinks::kSodaCup, Drinks::kJuiceCup, Drinks::kCoffeeCup};
        static const char* const machine[] = {"RQSodaContainer.png", "RQJuiceContainer.png", "RQCoffeeContainer.png"};
        for (int d = 0; d < 3; ++d) {
            const bool has = f.drink->getHasCup(cup[d]);
            int need = demand[RQCustomer::kDrinkFirst + d] - has;
            if (d == 2) need -= f.drink->getHasCup(Drinks::kMilkCup);
            if (need <= 0 || has) continue;
            offer(drinkSelection == Drinks::kCups ? Step::tap(drinkPoint(machine[d]), Floor::kDrink, 3)
                                          : Step::tap(drinkPoint("RQCups.png"), Floor::kDrink, 3));
        }
        if (f.drink->getIsReady(Drinks::kCoffeeCup) && !f.drink->getHasCup(Drinks::kMilkCup) &&
            demand[RQCustomer::kDrinkLast] > 0)
            offer(drinkSelection == Drinks::kCoffeeCup ? Step::tap(drinkPoint("RQMilkContainer.png"), Floor::kDrink, 3)
                                               : Step::tap(drinkPoint("RQCoffeeContainer.png"), Floor::kDrink, 3));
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
                const std::size_t laid = f.saucers[i].burger.size();
                steaksNeeded += static_cast<int>(std::count(r.begin() + std::min(laid, r.size()), r.end(), Grill::kDoneSteak));
            }
        for (int dish : uncovered)
            if (dish < kHotDogDish)
                steaksNeeded += static_cast<int>(std::count(recipeOf(dish).begin(), recipeOf(dish).end(), Grill::kDoneSteak));
        int cooking = 0;
        for (const Steak& s : f.steaks) cooking += s.steak->toastDegree() != RQSteak::kBurnt;
        if (steaksNeeded > cooking)
            for (int place : {Grill::kUpperSteak, Grill::kLowerSteak})
                if (!f.grill->isGrillPlaceTaken(place)) {
                    offer(grillSelection == Grill::kSteakContainer
                              ? Step::tap(placePoint(place), Floor::kGrill, 3)
                              : Step::tap(selectAtGrill(Grill::kSteakContainer), Floor::kGrill, 3));
                    break;
                }

        // Sausages for the hot dogs that still need one.
        int sausagesNeeded = 0;
        for (int i = 0; i < 2; ++i)
            if (target[i] > kHotDogDish) {
                const std::vector<int>& items = f.saucers[i].hotDog;
                sausagesNeeded += std::find(items.begin(), items.end(), Grill::kSausage) == items.end();
            }
        if (sausagesNeeded > 0 && f.grill->getSausageCount() == 0)
            offer(Step::tap(grillPoint("RQHamburgLayerSausageContainer.png"), Floor::kGrill, 3));

        // One layer or item on a saucer.
        for (int i = 0; i < 2; ++i) {
            if (target[i] < 0) {  // nothing fits what lies there: into the can
                Step s = grillSelection == kSaucers[i] ? Step::tap(f.trash, Floor::kGrill, 4) : selectSaucer(i, 4);
                s.throwing = grillSelection == kSaucers[i];
                offer(s);
                continue;
            }
            if (target[i] == 0) continue;
            const Saucer& sc = f.saucers[i];
            int next = 0;
            if (target[i] < kHotDogDish) {
                const std::vector<int>& laid = sc.burger;
                const std::vector<int>& r = recipeOf(target[i]);
                if (laid.size() < r.size()) next = r[laid.size()];
            } else {
                const std::vector<int>& items = sc.hotDog;
                auto missing = [&](int code) {
                    const std::vector<int>& r = recipeOf(target[i]);
                    return std::find(r.begin(), r.end(), code) != r.end() &&
                           std::find(items.begin(), items.end(), code) == items.end();
                };
                // The bun first: lettuce on an empty saucer would start a burger.
                if (missing(Grill::kHotDogBun)) next = Grill::kHotDogBun;
                else if (missing(Grill::kSausage) && f.grill->getIsSausageCooked()) next = Grill::kSausage;
                else if (missing(Grill::kLettuce)) next = Grill::kLettuce;
                else if (missing(Grill::kTomato)) next = Grill::kTomato;
                else if (missing(Grill::kSalad)) next = Grill::kSalad;
            }
            if (next == 0) continue;
            // A sausage is selected by its batch on the sausage grill, which shares its code.
            int select = next;
            if (next == Grill::kDoneSteak) {
                select = 0;
                for (const Steak& s : f.steaks)
                    if (s.steak->toastDegree() == RQSteak::kDone && s.steak->getIsSecondSide() && s.idle())
                        select = s.place;
                if (select == 0) continue;  // no done steak yet
            }
            offer(grillSelection == select ? Step::tap(saucerPoint(i), Floor::kGrill, 4, 15)
                                           : Step::tap(selectAtGrill(select), Floor::kGrill, 4));
        }
    }

    if (steps.empty()) return Step{};
    // The most urgent tier; within it, what can be done where the player already stands.
    std::stable_sort(steps.begin(), steps.end(), [&](const Step& a, const Step& b) {
        if (a.tier != b.tier) return a.tier < b.tier;
        const bool aHere = a.station == kAnyStation || a.station == f.station;
        const bool bHere = b.station == kAnyStation || b.station == f.station;
        return aHere && !bHere;
    });
    Step best = steps.front();
    if (best.station != kAnyStation && best.station != f.station) {
        Step change = Step::tap(f.button[best.station], kAnyStation, best.tier, 2);
        change.kind = Step::Switch;
        return change;
    }
    return best;
}
