/*
 * Plays the game through touches, the back key and frames. play loops until its frames are used
 * up: decide looks at the running scene and returns one Step, and perform carries it out and
 * waits. During a shift decideOnFloor reads the nodes' dumped members into a Floor, offers
 * possible steps with tiers and picks the most urgent. No plan is kept between looks: when an
 * action takes two taps, the second comes from a later look that sees the selection made by the
 * first. Ticks, touches and back keys pass through runStep, which brackets them for the audit.
 */
#include "Autoplay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "LedgerAudit.h"
#include "gv/Engine.h"

namespace {

using nlohmann::json;

// Dish codes (OrderNo) and the grill's material and selection codes.
constexpr int kFries = 8;
// These ranges must stay contiguous and in order: decideOnFloor uses the distance from the first
// code as an index into its picture and flag arrays. Drink 6, for instance, gives index 1, the
// juice.
constexpr int kFirstDrink = 5, kLastDrink = 7, kFirstDessert = 9, kLastDessert = 11;
constexpr int kFirstHotDog = 12, kLastHotDog = 14;
// The two steak places must stay neighbours, since `place - kUpperSteak` is used as an index 0 or
// 1 into the grill's flags.
constexpr int kSteakContainer = 1, kSausageBatch = 3, kUpperSteak = 4, kLowerSteak = 5;
// kDoneSteak is a layer in a recipe, not something to select: to lay one, the bot selects the
// place (4 or 5) where a done steak lies.
constexpr int kDoneSteak = 10, kBreadTop = 13, kLettuce = 14, kCheese = 15, kBreadBottom = 16;
// kSausage has the same number as kSausageBatch but another use: it is an item in a hot dog's
// list, while the batch is a selection at the grill.
constexpr int kBun = 17, kTomato = 18, kSalad = 19, kSausage = 3;
constexpr int kSaucers[2] = {11, 12};
// Values of a steak's `toastDegree`.
constexpr int kDoneness = 1, kBurnt = 2;
// The least `firstSideTime` at which a steak gets turned.
constexpr float kSideDone = 8;
// Used both ways: as the height to tap for a place, and to tell from a steak's height which place
// it is on.
constexpr float kUpperPlaceY = 152, kLowerPlaceY = 68;
// Stations and their buttons' tags on the floor.
constexpr int kFriesStation = 0, kDrinkStation = 1, kGrillStation = 2, kAnyStation = -1;
constexpr int kTrashCanTag = 3, kFirstClothTag = 6;
// Takes the place of the picture's own height when a table's hit area is built, so that station
// taps keep clear of the whole area.
constexpr float kTableHitHeight = 171;
// Fries and drink selections.
constexpr int kFriesContainer = 1, kFirstPan = 2, kSecondPan = 3, kFirstBox = 6, kSecondBox = 7;
constexpr int kCups = 4, kCoffeeCup = 5, kMilkCup = 6, kSodaCup = 7, kJuiceCup = 8;
// Counted from 0 as an index into `dishTargets`, so one less than the 2 that familyOf returns for
// a drink.
constexpr int kDrinkFamily = 1;
constexpr float kLowerCushionY = 43;  // index of the drink queue in the floor's dishTargets

// Indexed by OrderNo, with an empty entry for 0. Layers run from the bottom up and their order
// matters: isPrefix compares them in turn, and the number of layers already laid is the index of
// the next one.
const std::vector<int> kBurgerRecipes[5] = {{},
                                            {kBreadBottom, kDoneSteak, kBreadTop},
                                            {kBreadBottom, kDoneSteak, kLettuce, kBreadTop},
                                            {kBreadBottom, kDoneSteak, kCheese, kBreadTop},
                                            {kBreadBottom, kDoneSteak, kLettuce, kDoneSteak, kBreadTop}};
// Indexed by OrderNo minus 11. Unlike a burger's layers these are compared without regard to
// order, by isSubset and sameItems.
const std::vector<int> kHotDogRecipes[4] = {
    {}, {kBun, kSausage, kSalad}, {kBun, kSausage, kLettuce, kSalad}, {kBun, kSausage, kTomato, kSalad}};

// The result is one more than the dish's list in the floor's `dishTargets`, which is how readFloor
// matches dishes on their way to orders. 0 means a code outside all the ranges.
int familyOf(int orderNo) {
    if (orderNo >= 1 && orderNo <= 4) return 1;
    if (orderNo >= kFirstDrink && orderNo <= kLastDrink) return 2;
    if (orderNo == kFries) return 3;
    if (orderNo >= kFirstDessert && orderNo <= kLastDessert) return 4;
    if (orderNo >= kFirstHotDog && orderNo <= kLastHotDog) return 5;
    return 0;
}

// Stands in for a station that was not found: getInt and getBool then read 0 and false from it.
// Floor and Steak keep references to it, so it has to be an object that outlives them.
const json kNoMembers = json::object();
constexpr int kOverlayDepth = 3;  // scene > floor > pause menu > tutorial

// A node's position is relative to its parent, while touches are given in world space; a node
// without a parent needs no conversion.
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
    // The root was tested before this, so a depth of 0 still looks at one node.
    if (depth == 0) return nullptr;
    for (gv::Node* child : root->getChildren())
        if (gv::Node* hit = findClass(child, classes, depth - 1)) return hit;
    return nullptr;
}

// Only the matching node's own visibility counts: the search goes on below hidden nodes, so a
// visible picture under a hidden parent is found.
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

// Works in two passes, because a tap point can only be chosen once the boxes of all the neighbours
// are known. Only direct children of class Sprite with a picture name are taken; a null station
// gives an empty layout.
Layout layoutOf(const gv::Node* station, const std::vector<gv::Rect>& avoid) {
    Layout out;
    if (!station) return out;
    for (const gv::Node* child : station->getChildren()) {
        const std::string image = child->imageName();
        if (image.empty() || std::strcmp(child->className(), "Sprite") != 0) continue;
        // emplace does not overwrite, so a failed first insert means the name is taken and the
        // picture goes in as "#2". A third one of the same name is dropped.
        if (!out.boxes.emplace(image, child->boundingBox()).second) out.boxes.emplace(image + "#2", child->boundingBox());
    }
    for (const auto& [image, box] : out.boxes) {
        gv::Vec2 best{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        // Only pictures in kTappable count as obstacles; otherwise a background covering the whole
        // station would leave no point clear.
        auto clear = [&](gv::Vec2 p) {
            for (const auto& [other, otherBox] : out.boxes)
                if (other != image && kTappable.count(other) && otherBox.containsPoint(p)) return false;
            for (const gv::Rect& r : avoid)
                if (r.containsPoint(p)) return false;
            return true;
        };
        // When the centre is covered, tries a 7 by 7 grid inside the box: one 80 wide at x 100 is
        // probed at 110, 120 and so on to 170. The first clear point wins and ends both loops. If
        // none is clear, the centre stays.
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

// A missing key or a value that is no number reads as 0, so callers need not check whether the
// station exists. A fractional number is cut to an int.
int getInt(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int>() : 0;
}
// False for a missing key and also for a number: only a JSON true counts.
bool getBool(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

struct Autoplay::Step {
    // Switch is performed just like Tap; the separate kind shows up in the trace.
    enum Kind { Wait, Tap, Swipe, Back, Switch } kind = Wait;
    gv::Vec2 at{}, to{};
    // Frames to run after the step, before the bot looks at the game again.
    unsigned waitAfter = kThinkFrames;
    int station = kAnyStation;  // where a tap must happen (the bot switches there first)
    int tier = 99;              // lower goes first
    int collecting = -1;        // table whose money this tap collects
    int amount = 0;             // and how much lies there
    // These two only feed the statistics in perform.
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

// Filled by readFloor at the first look of a shift and dropped by decide when the floor node
// changes.
struct Autoplay::Layouts {
    std::map<std::string, gv::Vec2> points[3];  // by station
};

// The bot looks at up to ten nodes several times a second. Filling the same objects again
// keeps their keys, which saves most of what building fresh ones costs (every member of every
// class is written on each dump, so nothing stale is left behind).
struct Autoplay::Members {
    static constexpr std::size_t kMaxKept = 64;  // nodes come and go; start over past this

    // The returned reference stays good while further nodes are added, because unordered_map does
    // not move its elements when it grows. Only forgetIfFull ends it, so that must not run while a
    // Floor built from these members is in use.
    const json& of(const gv::Node* node) {
        Kept& kept = byNode[node];
        if (kept.cls != node->className()) {  // a new node at an old address
            kept.cls = node->className();
            kept.members = json::object();
        }
        node->dumpGame(kept.members);
        return kept.members;
    }
    void forgetIfFull() {
        if (byNode.size() > kMaxKept) byNode.clear();
    }

    struct Kept {
        std::string cls;
        json members;
    };
    std::unordered_map<const gv::Node*, Kept> byNode;
};

// `audit` may be null; runStep checks it each time. The two environment variables count as on when
// they are set at all, even to an empty value.
Autoplay::Autoplay(Options options, LedgerAudit* audit)
    : options_(options), audit_(audit), profiling_(std::getenv("GV_AUTOPLAY_PROFILE") != nullptr),
      tracing_(std::getenv("GV_AUTOPLAY_TRACE") != nullptr) {}
// Defined here because Layouts and Members, which the bot owns, are complete types only from this
// point on.
Autoplay::~Autoplay() = default;

// --- driving ----------------------------------------------------------------------------------

void Autoplay::runStep(const std::function<void()>& run, double Timing::*bucket) {
    // The audit sees one tick, touch or back key at a time, so a swipe reaches it as many separate
    // steps.
    if (audit_) audit_->beforeStep();
    if (!profiling_) {
        run();
        if (audit_) audit_->afterStep();
        return;
    }
    const int bookedBefore = audit_ ? audit_->bookedTotal() : 0;
    const auto start = std::chrono::steady_clock::now();
    run();
    // afterStep lies inside the measured time and beforeStep outside it, so the cost of the
    // audit's check is part of the step's share.
    if (audit_) audit_->afterStep();
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool booked = audit_ && audit_->bookedTotal() != bookedBefore;
    // A step that changed the audit's booked total is charged to `bookings` instead of the
    // caller's bucket, never to both, so the printed shares do not overlap.
    timing_.*(booked ? &Timing::bookings : bucket) += spent;
}

// Stops when play's budget `left_` is used up, so the wait after a step or the frames of a swipe
// may be cut short.
void Autoplay::frames(unsigned n) {
    gv::Director& director = gv::Director::instance();
    for (unsigned i = 0; i < n && left_ > 0; ++i, --left_) runStep([&] { director.tick(); }, &Timing::frames);
}

// Phase 0 begins, 1 moves, and any other value ends the touch. Touches take nothing from `left_`;
// only frames do.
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
    // The hook is told before the tap goes out. An amount of 0 is not reported, yet the tap still
    // counts as a collection further down.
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
        // One frame passes before each move. If the budget runs out midway, frames does nothing
        // more but the remaining moves and the end are still sent, so the finger does not stay
        // down after play returns.
        for (unsigned i = 1; i <= kSwipeSteps; ++i) {
            frames(1);
            const float f = static_cast<float>(i) / kSwipeSteps;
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
    // `served` and `wasted` count the taps sent to a table or the can, not how the game answered
    // them.
    if (step.serving) ++stats_.served;
    if (step.throwing) ++stats_.wasted;
    frames(step.waitAfter);
}

// `count` is a number of frames, not of steps.
void Autoplay::play(std::uint64_t count) {
    left_ = count;
    // timing_ adds up over calls, so the report for this call is the difference from this copy.
    const Timing before = timing_;
    while (left_ > 0) {
        // In the background no frame passes: nothing to play.
        if (!gv::Director::instance().isAnimating()) break;
        const auto start = profiling_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        Step next = decide();
        if (profiling_) timing_.thinking += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Nothing to do: look again a little later each time, so a quiet floor costs few looks.
        if (next.kind == Step::Wait) {
            // The wait doubles with each idle look: kThinkFrames times 1, 2, 4 and so on, up to
            // kIdleThinkFrames. idleLooks_ stops growing at that cap, which also bounds the shift.
            // Any other step sets it back to 0.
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
    // During a transition, or with the next scene already set, a tap could land on a screen that
    // is about to go, so the bot waits. A default Step is a Wait.
    if (!scene || dynamic_cast<gv::TransitionShrinkGrow*>(scene) || director.getNextScene()) return wait;
    const auto& layers = scene->getChildren();
    if (layers.empty()) return wait;
    // The class of the scene's first child tells which screen is up.
    const std::string screen = layers.front()->className();

    Step back;
    // The way out of a screen the bot does not play on; it gets twice the usual wait before the
    // next look.
    back.kind = Step::Back;
    back.waitAfter = 2 * kThinkFrames;
    if (screen == "HelloWorld") return Step::tap({400, 240}, kAnyStation, 0);
    if (screen == "RQOpeningView") {
        // findImage skips hidden pictures, so until the start picture shows, the bot waits instead
        // of going back.
        if (gv::Node* start = findImage(scene, "RQOpeningViewMenuStart.png")) return Step::tap(worldOf(start), kAnyStation, 0);
        return wait;
    }
    if (screen == "RQPlaceChoosingView" || screen == "RQTypeChoosingView") {
        // The menu items carry their choice as tag, so the configured mode or type picks the one
        // to tap. If no item has that tag, the bot leaves the screen.
        const int tag = screen == "RQPlaceChoosingView" ? options_.mode : options_.type;
        if (gv::Node* item = findTagged(scene, "MenuItemFont", tag)) return Step::tap(worldOf(item), kAnyStation, 0);
        return back;
    }
    if (screen == "RQGameViewLayer") {
        gv::Node* floor = layers.front();
        // A new shift: forget the last one's counters.
        if (floor != lastFloor_) {
            lastFloor_ = floor;
            // The points were measured on the old floor's pictures; readFloor works them out again
            // when it finds none.
            layouts_.reset();
            lastGameOver_ = false;
            lastUnserved_ = 0;
        }
        if (!members_) members_ = std::make_unique<Members>();
        // Has to come before the first `of` of this look: `members` here and the Floor built from
        // it refer into the map that this may clear.
        members_->forgetIfFull();
        const json& members = members_->of(floor);
        const int unserved = getInt(members, "unservedCount");
        // unservedCount is a running total, so only its growth is added: after 3 a reading of 5
        // adds 2. The max keeps a falling count from taking anything away.
        stats_.unserved += std::max(0, unserved - lastUnserved_);
        lastUnserved_ = unserved;
        // isGameOver can stay true over many looks; lastGameOver_ makes the shift count only at
        // the first of them.
        if (getBool(members, "isGameOver") && !lastGameOver_) {
            lastGameOver_ = true;
            ++stats_.shifts;
        }
        // The earnings sheet (back: a new shift), the pause menu (back: continue), the tutorial
        // opened from it (back: leave).
        // (They lie on the scene, the floor, or the pause menu: a shallow look finds them
        // without walking every sprite of the floor at every look.)
        if (findClass(scene, {"RQGameOver", "RQGameMenu", "RQGameHelpView"}, kOverlayDepth)) return back;
        return decideOnFloor(floor, members);
    }
    lastFloor_ = nullptr;  // a floor seen again later is a new shift
    return back;  // settings, ranks, tutorial: back to the opening view
}

// --- the shift -----------------------------------------------------------------------------------

namespace {

// One customer as seen at this look. `table` runs from 0 to 3 and indexes Floor::cloth, and
// `wanted` keeps the order of the customer's own list.
struct Customer {
    int table = 0;
    bool waiting = false;
    float waited = 0;
    std::vector<int> wanted;  // dishes still wanted and not on their way
};

// `m` refers into the Members cache. A reference_wrapper, unlike a plain reference, can be set
// after construction and moved about by the vector.
struct Steak {
    std::reference_wrapper<const json> m{kNoMembers};
    int place = 0;  // kUpperSteak or kLowerSteak
    gv::Vec2 at{};
};

using Points = std::map<std::string, gv::Vec2>;

// What one look found. It holds references into the Members cache and the station points, so it
// must not outlive the look. The three stations start at kNoMembers and are pointed at real
// members once their layers are found.
struct Floor {
    Floor(const json& members, const Points (&points)[3])
        : floor(members), grillAt(points[kGrillStation]), friesAt(points[kFriesStation]), drinkAt(points[kDrinkStation]) {}
    const json& floor;
    std::reference_wrapper<const json> grill{kNoMembers}, fries{kNoMembers}, drink{kNoMembers};
    gv::Node* grillNode = nullptr;
    const Points &grillAt, &friesAt, &drinkAt;
    std::vector<gv::Rect> tables;  // hit areas of the tables, which take a tap first
    std::vector<Customer> customers;
    std::vector<Steak> steaks;  // on the grill
    gv::Vec2 cloth[4]{};
    // The index is the station number, as the buttons' tags 0 to 2 equal the station constants.
    gv::Vec2 button[3]{};
    gv::Vec2 trash{};
    int station = kGrillStation;
};

// The stations do not move during a shift, so their points are worked out once (`cache`
// empty) and then reused.
template <typename Members>
Floor readFloor(gv::Node* floorNode, const json& floorMembers, Points (&cache)[3], Members& members) {
    // `f` refers to `cache` itself, so the points filled in further down show up in it without
    // being assigned.
    Floor f(floorMembers, cache);
    f.station = getInt(f.floor, "currentStation");
    gv::Node* stations[3] = {};
    std::map<int, std::vector<int>> inFlight;  // customer tag -> families on their way
    // dishTargets holds one list of customer tags per dish family. A tag 20 in its second list
    // means that customer 20 has a dish of family 2, a drink, on its way.
    if (f.floor.contains("dishTargets"))
        for (std::size_t family = 0; family < f.floor["dishTargets"].size(); ++family)
            for (const json& tag : f.floor["dishTargets"][family])
                inFlight[tag.get<int>()].push_back(static_cast<int>(family) + 1);

    for (gv::Node* child : floorNode->getChildren()) {
        // Customers and stations are told by class before any tag is looked at, so a tag of theirs
        // between 0 and 9 is not mistaken for a button, the can or a table.
        const std::string cls = child->className();
        const int tag = child->getTag();
        if (cls == "RQCustomer") {
            const json& m = members.of(child);
            Customer c;
            // Table tags 6 to 9 become 0 to 3. A customer without a table tag reads as 0, becomes
            // -6, and is left out by the range check at the end of this branch.
            c.table = getInt(m, "tableTag") - kFirstClothTag;
            c.waiting = getBool(m, "isWaiting");
            c.waited = m.value("waitedTime", 0.0f);
            const int count = getInt(m, "orderCount");
            for (int i = 0; i < count && i < static_cast<int>(m["order"].size()); ++i) c.wanted.push_back(m["order"][i]);
            // Each dish on its way strikes out the first wanted dish of its family, so it is not
            // made or served twice: orders 1 and 4 with one burger under way leave 4.
            for (int family : inFlight[tag]) {
                auto it = std::find_if(c.wanted.begin(), c.wanted.end(), [&](int o) { return familyOf(o) == family; });
                if (it != c.wanted.end()) c.wanted.erase(it);
            }
            if (c.table >= 0 && c.table < 4) f.customers.push_back(std::move(c));
        } else if (cls == "RQGameViewHamburgLayer") {
            f.grillNode = child;
            f.grill = members.of(child);
            stations[kGrillStation] = child;
        } else if (cls == "RQGameViewChipsLayer") {
            f.fries = members.of(child);
            stations[kFriesStation] = child;
        } else if (cls == "RQGameViewDrinkLayer") {
            f.drink = members.of(child);
            stations[kDrinkStation] = child;
        } else if (tag >= kFirstClothTag && tag < kFirstClothTag + 4) {
            f.cloth[tag - kFirstClothTag] = child->getPosition();
            gv::Rect area = child->boundingBox();
            area.size.height = kTableHitHeight;
            f.tables.push_back(area);
        } else if (tag >= 0 && tag <= 2) {
            f.button[tag] = child->getPosition();
        } else if (tag == kTrashCanTag) {
            f.trash = child->getPosition();
        }
    }
    // Station pictures are laid out in the station's space, which is the screen when it is shown.
    auto pointsOf = [&](gv::Node* station) {
        std::vector<gv::Rect> avoid = f.tables;
        if (station) {
            // Tags 0 to 3, the three buttons and the can, are kept clear of as well as the tables.
            for (gv::Node* child : floorNode->getChildren())
                if (child->getTag() >= 0 && child->getTag() <= kTrashCanTag) avoid.push_back(child->boundingBox());
        }
        return layoutOf(station, avoid).points;
    };
    // A station whose layer was not found keeps an empty cache and is tried again at the next
    // look.
    for (int station : {kFriesStation, kDrinkStation, kGrillStation})
        if (cache[station].empty()) cache[station] = pointsOf(stations[station]);
    // Longest waiting first. This order carries through to the grill's list of dishes and to the
    // order in which serving steps are offered.
    std::sort(f.customers.begin(), f.customers.end(), [](const Customer& a, const Customer& b) { return a.waited > b.waited; });

    if (f.grillNode) {
        const auto stove = f.grillAt.find("RQHamburgLayerStove.png");
        const float stoveX = stove != f.grillAt.end() ? stove->second.x : 265;
        for (gv::Node* child : f.grillNode->getChildren()) {
            // A steak's place on the screen is read from its first child, so a steak without
            // children is passed over.
            if (std::strcmp(child->className(), "RQSteak") != 0 || child->getChildren().empty()) continue;
            const gv::Node* portrait = child->getChildren().front();
            const gv::Vec2 p = portrait->getPosition();
            if (std::fabs(p.x - stoveX) > 1) continue;  // in a burger, or on its way
            Steak s;
            s.m = members.of(child);
            s.at = p;
            // The nearer of the two heights decides: y 120 is 32 from the upper place and 52 from
            // the lower, so it counts as upper.
            s.place = std::fabs(p.y - kUpperPlaceY) < std::fabs(p.y - kLowerPlaceY) ? kUpperSteak : kLowerSteak;
            f.steaks.push_back(std::move(s));
        }
    }
    return f;
}

// Index 0 goes with selection code 11 and index 1 with 12. The member names do not limit what lies
// there: dishOnSaucer reads both a burger and a hot dog from either one.
const json& saucer(const Floor& f, int index) { return f.grill.get()[index == 0 ? "hamburgContainer" : "hotDogContainer"]; }

std::vector<int> listOf(const json& j) { return j.get<std::vector<int>>(); }

// Compares sorted copies, so order does not matter but the number of each item does.
bool sameItems(std::vector<int> a, std::vector<int> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// An empty `part` fits every recipe.
bool isPrefix(const std::vector<int>& part, const std::vector<int>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Each match is taken out of the copy of `whole`, so two sausages do not fit a recipe that has
// one.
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

// Hot dogs 12 to 14 become 101 to 103, clear of the burger numbers. 0 means the order is not made
// at the grill, which lets callers use the result as a test.
int grillDishOf(int orderNo) {
    if (orderNo >= 1 && orderNo <= 4) return orderNo;
    if (orderNo >= kFirstHotDog && orderNo <= kLastHotDog) return kHotDogDish + orderNo - 11;
    return 0;
}

// `dish` must be 0 to 4 or 101 to 103, since the index is not checked; callers pass only results
// of grillDishOf or dishOnSaucer above 0.
const std::vector<int>& recipeOf(int dish) {
    return dish > kHotDogDish ? kHotDogRecipes[dish - kHotDogDish] : kBurgerRecipes[dish];
}

// What a saucer is making, read from what lies on it; `wanted` breaks ties. 0: empty, -1: a
// stack that no recipe fits (it goes into the can).
int dishOnSaucer(const json& c, const std::vector<int>& wanted) {
    // The saucer's state says which list counts: 1 the burger, 2 the hot dog. A lower bread alone
    // fits all four burgers, so with burger 3 wanted the answer is 3. Bread, steak and lettuce fit
    // only 2 and 4.
    const std::vector<int> burger = listOf(c["burger"]), hotDog = listOf(c["hotDog"]);
    const int state = getInt(c, "ContainerState");
    std::vector<int> fits;
    if (state == 1)
        for (int n = 1; n <= 4; ++n)
            if (isPrefix(burger, kBurgerRecipes[n])) fits.push_back(n);
    if (state == 2)
        for (int k = 1; k <= 3; ++k)
            if (isSubset(hotDog, kHotDogRecipes[k])) fits.push_back(kHotDogDish + k);
    if (state == 0) return 0;
    if (fits.empty()) return -1;
    for (int dish : wanted)
        if (std::find(fits.begin(), fits.end(), dish) != fits.end()) return dish;
    // Nobody wants any of the fitting dishes, so the lowest number is taken.
    return fits.front();
}

}  // namespace

// Offers each possible step with a tier, then returns one. Tier 0 is money, 1 turning steaks, 2
// serving, 3 burnt steaks and getting fries, drinks, steaks and sausages under way, 4 work on the
// saucers. Where an action needs a selection, the step offered is the selecting tap until the
// dumped members show that selection, and the tap on the target after that.
Autoplay::Step Autoplay::decideOnFloor(gv::Node* floorNode, const json& members) {
    if (!layouts_) layouts_ = std::make_unique<Layouts>();
    const Floor f = readFloor(floorNode, members, layouts_->points, *members_);
    std::vector<Step> steps;
    auto offer = [&](Step s) { steps.push_back(s); };
    const auto& tableFree = f.floor["tableFree"];
    const auto& customerGone = f.floor["customerGone"];

    // Money on a table, or a customer walking out: collect.
    for (int t = 0; t < 4; ++t)
        if (!tableFree[t].get<bool>() && customerGone[t].get<bool>()) {
            Step s = Step::tap(f.cloth[t], kAnyStation, 0);
            s.collecting = t;
            s.amount = f.floor["tableMoney"][t].get<int>();
            offer(s);
        }

    const int grillSelection = getInt(f.grill, "highLightType");
    // While this is false, grill work is held back except for turning steaks.
    const bool grillFree = getBool(f.grill, "isActionDown");
    auto grillPoint = [&](const char* image) {
        auto it = f.grillAt.find(image);
        return it == f.grillAt.end() ? gv::Vec2{} : it->second;
    };
    const gv::Vec2 stove = grillPoint("RQHamburgLayerStove.png");
    // A place is tapped at the same point whether a steak is to be put there or the one lying
    // there selected.
    auto placePoint = [&](int place) { return gv::Vec2{stove.x, place == kUpperSteak ? kUpperPlaceY : kLowerPlaceY}; };
    // Saucers report their own position among their members, so it is read afresh at each look and
    // not from the cached points.
    auto saucerPoint = [&](int index) {
        const json& c = saucer(f, index);
        return gv::Vec2{c.value("x", 0.0f), c.value("y", 0.0f)};
    };
    // The tap that makes `code` the grill's selection; a tap on the thing already selected
    // would clear it instead, so the caller checks first.
    auto selectAtGrill = [&](int code) -> gv::Vec2 {
        switch (code) {
        case kSteakContainer: return grillPoint("RQHamburgLayerSteakContainer.png");
        case kSausageBatch: return grillPoint("RQHamburgLayerStove 2.png");
        case kUpperSteak: case kLowerSteak: return placePoint(code);
        case 11: return saucerPoint(0);
        case 12: return saucerPoint(1);
        case kBreadTop: return grillPoint("RQHamburgLayerBreadUpside.png");
        case kLettuce: return grillPoint("RQHamburgLayerLettuce.png");
        case kCheese: return grillPoint("RQHamburgLayerCheese.png");
        case kBreadBottom: return grillPoint("RQHamburgLayerBreadBelow.png");
        case kBun: return grillPoint("RQHotDogBread.png");
        case kTomato: return grillPoint("RQTomato.png");
        case kSalad: return grillPoint("RQSaladContainer.png");
        default: return {};
        }
    };
    // Selects saucer `index` without putting anything on it: whatever else is selected is
    // cleared first (a tap on a saucer with an ingredient selected would add it).
    auto selectSaucer = [&](int index, int tier) -> Step {
        if (grillSelection == 0 || grillSelection == 11 || grillSelection == 12)
            return Step::tap(saucerPoint(index), kGrillStation, tier);
        // Taps what is already selected, which clears it. The saucer itself is chosen at a later
        // look, once the selection is 0.
        return Step::tap(selectAtGrill(grillSelection), kGrillStation, tier);
    };

    // Turn steaks whose first side is done; throw away burnt ones.
    for (const Steak& s : f.steaks) {
        // Steaks whose isActionDown is not set, or that are turning over, are left alone until a
        // later look.
        if (!getBool(s.m, "isActionDown") || getBool(s.m, "isTurnOverNow")) continue;
        if (!getBool(s.m, "isSecondSide") && s.m.get().value("firstSideTime", 0.0f) >= kSideDone &&
            getInt(s.m, "toastDegree") != kBurnt) {
            Step swipe;
            swipe.kind = Step::Swipe;
            swipe.at = s.at;
            swipe.to = {s.at.x + 30, s.at.y};
            swipe.station = kGrillStation;
            swipe.tier = 1;
            offer(swipe);
        }
        // A burnt steak takes two steps: the first tap selects its place, the next one hits the
        // can. Only the second counts as wasted.
        if (getInt(s.m, "toastDegree") == kBurnt && grillFree) {
            Step throwAway = grillSelection == s.place ? Step::tap(f.trash, kGrillStation, 3)
                                                        : Step::tap(placePoint(s.place), kGrillStation, 3);
            throwAway.throwing = grillSelection == s.place;
            offer(throwAway);
        }
    }

    // What the customers still want, most impatient first; and the same for the grill's dishes.
    std::map<int, int> demand;            // OrderNo -> dishes wanted (also of customers walking in)
    std::vector<int> grillWanted;         // grill dishes, most impatient first
    // Customers still walking in are counted too, so cooking starts for them early; only serving
    // asks for isWaiting.
    for (const Customer& c : f.customers)
        for (int o : c.wanted) {
            ++demand[o];
            if (int dish = grillDishOf(o)) grillWanted.push_back(dish);
        }
    int onSaucer[2] = {dishOnSaucer(saucer(f, 0), grillWanted), dishOnSaucer(saucer(f, 1), grillWanted)};

    // Serve what is ready.
    const int friesSelection = getInt(f.fries, "highLightType");
    const int drinkSelection = getInt(f.drink, "highLightType");
    auto drinkPoint = [&](const char* image) {
        auto it = f.drinkAt.find(image);
        return it == f.drinkAt.end() ? gv::Vec2{} : it->second;
    };
    auto friesPoint = [&](const char* image, int nth = 0) -> gv::Vec2 {
        auto it = f.friesAt.find(image);
        if (it != f.friesAt.end() && nth == 1) it = f.friesAt.find(std::string(image) + "#2");
        return it == f.friesAt.end() ? gv::Vec2{} : it->second;
    };
    // While a drink is on its way to a customer, no other drink is selected or served.
    const bool drinkFlying = f.floor.contains("dishTargets") && !f.floor["dishTargets"][kDrinkFamily].empty();
    for (const Customer& c : f.customers) {
        if (!c.waiting) continue;
        const gv::Vec2 table = f.cloth[c.table];
        for (int o : c.wanted) {
            Step serve;
            if (const int dish = grillDishOf(o)) {
                // The floor offers the customer's burger first, then its hot dog.
                const bool wantsBurger = !c.wanted.empty() && familyOf(c.wanted.front()) == 1;
                // Takes the first saucer that gives a step. Once `serve` is no longer a Wait the
                // loop ends.
                for (int i = 0; i < 2 && serve.kind == Step::Wait && grillFree; ++i) {
                    const json& sc = saucer(f, i);
                    const bool ready = dish < kHotDogDish
                                           ? getInt(sc, "ContainerState") == 1 && listOf(sc["burger"]) == recipeOf(dish)
                                           : getInt(sc, "ContainerState") == 2 && sameItems(listOf(sc["hotDog"]), recipeOf(dish));
                    // Keeps the bot from dropping a selection it needs: if the customer's first
                    // dish is a burger, and the other saucer has it and is selected, the hot dog
                    // waits. The comparison works because OrderNo and grill dish are the same
                    // number for burgers.
                    if (!ready || (dish > kHotDogDish && wantsBurger && onSaucer[1 - i] == c.wanted.front() &&
                                   grillSelection == kSaucers[1 - i]))
                        continue;
                    serve = grillSelection == kSaucers[i] ? Step::tap(table, kGrillStation, 2) : selectSaucer(i, 2);
                }
            } else if (o == kFries) {
                if (!getBool(f.fries, "offerHasDown")) continue;
                for (int box = 0; box < 2 && serve.kind == Step::Wait; ++box) {
                    if (!getBool(f.fries, box == 0 ? "isFirstBoxFull" : "isSecondBoxFull")) continue;
                    const int code = box == 0 ? kFirstBox : kSecondBox;
                    // The two cushions share a picture name, so `box` picks the plain one or its
                    // "#2" twin. The same cushions are tapped further down to fill an empty box.
                    serve = friesSelection == code ? Step::tap(table, kFriesStation, 2)
                                                   : Step::tap(friesPoint("RQChipsLayerCushion.png", box), kFriesStation, 2);
                }
            } else if (o >= kFirstDrink && o <= kLastDrink) {
                // The three arrays follow OrderNo 5, 6, 7. Coffee is fetched at the milk machine,
                // because it is ready only with milk in it.
                static const char* const ready[] = {"isSodaReady", "isJuiceReady", "isCoffeeWithMilkReady"};
                static const char* const machine[] = {"RQSodaContainer.png", "RQJuiceContainer.png", "RQMilkContainer.png"};
                static const int code[] = {kSodaCup, kJuiceCup, kMilkCup};
                const int d = o - kFirstDrink;
                if (drinkFlying || !getBool(f.drink, ready[d])) continue;
                serve = drinkSelection == code[d] ? Step::tap(table, kDrinkStation, 2)
                                                  : Step::tap(drinkPoint(machine[d]), kDrinkStation, 2);
            } else if (o >= kFirstDessert && o <= kLastDessert) {
                static const char* const dessert[] = {"RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png",
                                                      "RQHamburgLayerDessert3.png"};
                // Desserts are selected at the drink station with codes 1 to 3, so order 10 gives
                // 2 and the second picture. They need no preparing, hence no test for readiness.
                const int d = o - kFirstDessert + 1;
                serve = drinkSelection == d ? Step::tap(table, kDrinkStation, 2)
                                            : Step::tap(drinkPoint(dessert[d - 1]), kDrinkStation, 2);
            }
            if (serve.kind == Step::Wait) continue;
            // An exact comparison works here because a serving tap copies the table's point
            // unchanged. A tap that only selects something has another point and does not count as
            // served.
            serve.serving = serve.at.x == table.x && serve.at.y == table.y;
            offer(serve);
        }
    }

    // Fries: drop batches for the fries wanted, box the done ones.
    {
        const bool pans[2] = {getBool(f.fries, "isFirstPanBusy"), getBool(f.fries, "isSecondPanBusy")};
        const bool done[2] = {getBool(f.fries, "firstChipsHasCooked"), getBool(f.fries, "secondChipsHasCooked")};
        const bool boxes[2] = {getBool(f.fries, "isFirstBoxFull"), getBool(f.fries, "isSecondBoxFull")};
        const char* const panImage[2] = {"RQChipsLayerPan1.png", "RQChipsLayerPan2.png"};
        // Full boxes and busy pans each cover one order: three fries wanted, one box full and one
        // pan busy leave 1, so one more batch is started. A cooked batch still counts through its
        // pan.
        const int need = demand[kFries] - boxes[0] - boxes[1] - pans[0] - pans[1];
        for (int p = 0; p < 2 && need > 0; ++p)
            if (!pans[p]) {
                offer(friesSelection == kFriesContainer ? Step::tap(friesPoint(panImage[p]), kFriesStation, 3)
                                                        : Step::tap(friesPoint("RQChipsContainer.png"), kFriesStation, 3));
                // One batch per look; the next look sees this pan busy and counts again.
                break;
            }
        for (int p = 0; p < 2; ++p) {
            if (!pans[p] || !done[p] || !getBool(f.fries, "offerHasDown")) continue;
            // The first empty box. With both full the batch stays in its pan until one has been
            // served.
            const int box = !boxes[0] ? 0 : !boxes[1] ? 1 : -1;
            if (box < 0) break;
            const int panCode = p == 0 ? kFirstPan : kSecondPan;
            offer(friesSelection == panCode ? Step::tap(friesPoint("RQChipsLayerCushion.png", box), kFriesStation, 3)
                                            : Step::tap(friesPoint(panImage[p]), kFriesStation, 3));
            break;
        }
    }

    // Drinks: a cup under each machine whose drink is wanted; coffee on to the milk.
    {
        static const char* const has[] = {"hasSodaCup", "hasJuiceCup", "hasCoffeeCup"};
        static const char* const machine[] = {"RQSodaContainer.png", "RQJuiceContainer.png", "RQCoffeeContainer.png"};
        for (int d = 0; d < 3; ++d) {
            // Cups already under way are taken off the demand. For coffee that includes the one at
            // the milk: with two wanted and one there, 1 is left and a new cup may go under the
            // coffee machine. A machine that has a cup gets no second one.
            int need = demand[kFirstDrink + d] - getBool(f.drink, has[d]);
            if (d == 2) need -= getBool(f.drink, "hasCoffeeWithMilkCup");
            if (need <= 0 || getBool(f.drink, has[d])) continue;
            offer(drinkSelection == kCups ? Step::tap(drinkPoint(machine[d]), kDrinkStation, 3)
                                          : Step::tap(drinkPoint("RQCups.png"), kDrinkStation, 3));
        }
        // Coffee moves on only when no cup is at the milk and somebody still wants one; otherwise
        // it stays where it is.
        if (getBool(f.drink, "isCoffeeReady") && !getBool(f.drink, "hasCoffeeWithMilkCup") &&
            demand[kLastDrink] > 0)
            offer(drinkSelection == kCoffeeCup ? Step::tap(drinkPoint("RQMilkContainer.png"), kDrinkStation, 3)
                                               : Step::tap(drinkPoint("RQCoffeeContainer.png"), kDrinkStation, 3));
    }

    // The grill: give each empty saucer the most urgent grill dish nobody is making yet.
    if (grillFree) {
        // Each saucer strikes out one wanted dish that it is already making. With 4, 1, 4 wanted
        // and one saucer on a 4, dishes 1 and 4 are left, and an empty second saucer gets the 1.
        std::vector<int> uncovered = grillWanted;
        for (int i = 0; i < 2; ++i) {
            auto it = std::find(uncovered.begin(), uncovered.end(), onSaucer[i]);
            if (onSaucer[i] > 0 && it != uncovered.end()) uncovered.erase(it);
        }
        // Stays -1 for a saucer that has to be emptied, and 0 when it is empty and nothing is left
        // to make.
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
                const std::size_t laid = listOf(saucer(f, i)["burger"]).size();
                // Counts only the layers still to come: burger 4 with bread and one steak laid
                // needs one more. The min keeps the start of the range within the recipe.
                steaksNeeded += static_cast<int>(std::count(r.begin() + std::min(laid, r.size()), r.end(), kDoneSteak));
            }
        // Dishes that have no saucer yet count in full, so their steaks are started ahead of time.
        for (int dish : uncovered)
            if (dish < kHotDogDish) steaksNeeded += static_cast<int>(std::count(recipeOf(dish).begin(), recipeOf(dish).end(), kDoneSteak));
        int cooking = 0;
        // Steaks cooking and steaks done both count. Those already in a burger are not in
        // `f.steaks`, since readFloor takes only the ones on the stove.
        for (const Steak& s : f.steaks) cooking += getInt(s.m, "toastDegree") != kBurnt;
        const bool taken[2] = {getBool(f.grill, "hasFirstSteak"), getBool(f.grill, "hasSecondSteak")};
        if (steaksNeeded > cooking)
            for (int place : {kUpperSteak, kLowerSteak})
                if (!taken[place - kUpperSteak]) {
                    offer(grillSelection == kSteakContainer ? Step::tap(placePoint(place), kGrillStation, 3)
                                                            : Step::tap(selectAtGrill(kSteakContainer), kGrillStation, 3));
                    // At most one steak step per look. With both places taken nothing is offered,
                    // however many are needed.
                    break;
                }

        // Sausages for the hot dogs that still need one.
        int sausagesNeeded = 0;
        for (int i = 0; i < 2; ++i)
            if (target[i] > kHotDogDish) {
                const std::vector<int> items = listOf(saucer(f, i)["hotDog"]);
                sausagesNeeded += std::find(items.begin(), items.end(), kSausage) == items.end();
            }
        // A new batch is asked for only when the grill holds no sausages. It takes a single tap,
        // without a selection first.
        if (sausagesNeeded > 0 && getInt(f.grill, "sausages") == 0)
            offer(Step::tap(grillPoint("RQHamburgLayerSausageContainer.png"), kGrillStation, 3));

        // One layer or item on a saucer.
        for (int i = 0; i < 2; ++i) {
            if (target[i] < 0) {  // nothing fits what lies there: into the can
                Step s = grillSelection == kSaucers[i] ? Step::tap(f.trash, kGrillStation, 4) : selectSaucer(i, 4);
                // Only the tap on the can counts as wasted, not the one that selects the saucer.
                s.throwing = grillSelection == kSaucers[i];
                offer(s);
                continue;
            }
            if (target[i] == 0) continue;
            const json& sc = saucer(f, i);
            int next = 0;
            if (target[i] < kHotDogDish) {
                const std::vector<int> laid = listOf(sc["burger"]);
                const std::vector<int>& r = recipeOf(target[i]);
                // What is laid matches the start of the recipe, so its size is the index of the
                // next layer: with bread and steak laid, r[2] comes next. A finished burger leaves
                // `next` at 0.
                if (laid.size() < r.size()) next = r[laid.size()];
            } else {
                const std::vector<int> items = listOf(sc["hotDog"]);
                // True when the recipe has the item and the saucer does not. The order of the
                // tests that follow is the order of laying, but a sausage that is not cooked yet
                // does not hold up the rest.
                auto missing = [&](int code) {
                    const std::vector<int>& r = recipeOf(target[i]);
                    return std::find(r.begin(), r.end(), code) != r.end() &&
                           std::find(items.begin(), items.end(), code) == items.end();
                };
                // The bun first: lettuce on an empty saucer would start a burger.
                if (missing(kBun)) next = kBun;
                else if (missing(kSausage) && getBool(f.grill, "isSausageCooked")) next = kSausage;
                else if (missing(kLettuce)) next = kLettuce;
                else if (missing(kTomato)) next = kTomato;
                else if (missing(kSalad)) next = kSalad;
            }
            // Nothing to add: the dish is complete and waits to be served, or its one missing item
            // is not cooked.
            if (next == 0) continue;
            // Most items are selected by their own code. A sausage is taken by selecting the
            // batch, and a steak by selecting its place.
            int select = next == kSausage ? kSausageBatch : next;
            if (next == kDoneSteak) {
                select = 0;
                // Looks for a steak done on its second side and not turning. With two of them the
                // later one in the list is used, as the loop does not stop at the first.
                for (const Steak& s : f.steaks)
                    if (getInt(s.m, "toastDegree") == kDoneness && getBool(s.m, "isSecondSide") &&
                        getBool(s.m, "isActionDown") && !getBool(s.m, "isTurnOverNow"))
                        select = s.place;
                if (select == 0) continue;  // no done steak yet
            }
            // Laying the item is followed by 15 frames before the next look; the tap that selects
            // it gets the usual kThinkFrames.
            offer(grillSelection == select ? Step::tap(saucerPoint(i), kGrillStation, 4, 15)
                                           : Step::tap(selectAtGrill(select), kGrillStation, 4));
        }
    }

    // A default Step is a Wait, which makes play look less and less often until something turns
    // up.
    if (steps.empty()) return Step{};
    // The most urgent tier; within it, what can be done where the player already stands.
    std::stable_sort(steps.begin(), steps.end(), [&](const Step& a, const Step& b) {
        // The sort is stable, so steps equal in tier and place keep the order in which they were
        // offered: among serving steps the longest waiting customer comes first. Steps for
        // kAnyStation count as being here.
        if (a.tier != b.tier) return a.tier < b.tier;
        const bool aHere = a.station == kAnyStation || a.station == f.station;
        const bool bHere = b.station == kAnyStation || b.station == f.station;
        return aHere && !bHere;
    });
    Step best = steps.front();
    // Going to another station is a step of its own, and the chosen tap is not remembered. After 2
    // frames the next look decides again from the new station, where a different step may win.
    if (best.station != kAnyStation && best.station != f.station) {
        Step change = Step::tap(f.button[best.station], kAnyStation, best.tier, 2);
        change.kind = Step::Switch;
        return change;
    }
    return best;
}
