/*
 * Drives the running game with weighted random events drawn from one seeded generator: taps,
 * swipes, back keys, background trips, clock changes, waits and short stretches of the bot's play.
 * run() takes one step() per event, then looks at a snapshot to see whether a shift has ended, and
 * has the ledger audit compare the books after such an event and once more at the end. Ticks,
 * touches and back keys go to the director between the audit's beforeStep() and afterStep(), so
 * the audit knows the days on which money may be booked.
 */
#include "Monkey.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "Autoplay.h"
#include "TouchInput.h"
#include "app/GameSession.h"
#include "app/GameSnapshot.h"
#include "gv/Engine.h"

namespace {

constexpr float kWidth = 800, kHeight = 480;

// Weights of the events, out of 1000.
constexpr unsigned kTapOnNode = 300, kTapAnywhere = 200, kSwipe = 40, kLooseFinger = 20, kBack = 40,
                   kBackgroundTrip = 15, kStrayForeground = 5, kClockJump = 3, kShortWait = 327, kLongWait = 45, kBot = 4;
static_assert(kTapOnNode + kTapAnywhere + kSwipe + kLooseFinger + kBack + kBackgroundTrip + kStrayForeground +
                  kClockJump + kShortWait + kLongWait + kBot + 1 == 1000,
              "the weights add up to 1000 with the rare long pause");

// Depth first, a parent before its children; a hidden node takes its whole subtree out. A
// transition's incoming scene is walked as well, so its nodes can be picked while the transition
// runs. The node must not be null, which is why the caller tests the scene first.
void visibleNodes(gv::Node* node, std::vector<gv::Node*>& out) {
    if (!node->isVisible()) return;
    out.push_back(node);
    for (gv::Node* child : node->getChildren()) visibleNodes(child, out);
    if (auto* transition = dynamic_cast<gv::TransitionShrinkGrow*>(node); transition && transition->incoming())
        visibleNodes(transition->incoming(), out);
}

}  // namespace

Monkey::Monkey(Options options, GameSession& session) : options_(options), session_(session), random_(options.seed) {}

void Monkey::frames(unsigned n) {
    gv::Director& director = gv::Director::instance();
    // The audit is told around each tick, not around the whole run of frames: a long wait can
    // cross midnight, and check() needs every day the clock showed to judge which rows may have
    // left the books.
    for (unsigned i = 0; i < n; ++i) {
        audit_.beforeStep();
        director.tick();
        audit_.afterStep();
    }
}

void Monkey::touch(gv::TouchPhase phase, float x, float y) {
    gv::Director& director = gv::Director::instance();
    audit_.beforeStep();
    director.touch(phase, 0, {x, y});
    audit_.afterStep();
}

// Picks among the visible nodes with equal chance, whatever their size, and leaves x and y
// untouched when it returns false. A node's position is in its parent's space, hence the
// conversion; the root has no parent and is used as it is. The point is spread by half the size to
// either side: a node 100 wide at x 400 gives 350 to 450.
bool Monkey::anyPoint(float& x, float& y) {
    std::vector<gv::Node*> nodes;
    if (gv::Scene* scene = gv::Director::instance().getRunningScene()) visibleNodes(scene, nodes);
    if (nodes.empty()) return false;
    const gv::Node* node = nodes[below(static_cast<unsigned>(nodes.size()))];
    const gv::Node* parent = node->getParent();
    const gv::Vec2 at = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const gv::Size size = node->getContentSize();
    std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
    x = at.x + spread(random_) * size.width;
    y = at.y + spread(random_) * size.height;
    return true;
}

void Monkey::step() {
    std::uniform_real_distribution<float> across(0, kWidth), up(0, kHeight);
    unsigned r = below(1000);
    float x = across(random_), y = up(random_);
    if (r < kTapOnNode) {
        // The result can be ignored: with no node to aim at, x and y keep the random screen point
        // drawn above.
        anyPoint(x, y);
        touch(gv::TouchPhase::Began, x, y);
        touch(gv::TouchPhase::Ended, x, y);
        return;
    }
    // Each test first takes off the weight of the kind before it, so r counts from the start of
    // the current band. A draw of 520 becomes 220, which is no tap anywhere (200), then 20, which
    // is a swipe (below 40). The order of the tests must therefore match the subtractions.
    if ((r -= kTapOnNode) < kTapAnywhere) {
        touch(gv::TouchPhase::Began, x, y);
        touch(gv::TouchPhase::Ended, x, y);
        return;
    }
    if ((r -= kTapAnywhere) < kSwipe) {
        if (below(2)) anyPoint(x, y);
        const float toX = across(random_), toY = up(random_);
        // The swipe is played through this class's own touch() and frames(), so its moves and the
        // frames between them are audited too.
        TouchInput::swipe(
            {x, y}, {toX, toY}, [this](gv::TouchPhase phase, gv::Vec2 at) { touch(phase, at.x, at.y); },
            [this](unsigned n) { frames(n); });
        return;
    }
    if ((r -= kSwipe) < kLooseFinger) {
        // A finger that goes down, lingers and lifts somewhere else, perhaps on another screen.
        touch(gv::TouchPhase::Began, x, y);
        frames(below(30));
        touch(gv::TouchPhase::Ended, across(random_), up(random_));
        return;
    }
    if ((r -= kLooseFinger) < kBack) {
        audit_.beforeStep();
        gv::Director::instance().backKey();
        audit_.afterStep();
        return;
    }
    if ((r -= kBack) < kBackgroundTrip) {
        session_.enterBackground();
        frames(below(60));  // no game time passes in the background
        if (below(2)) touch(gv::TouchPhase::Began, x, y), touch(gv::TouchPhase::Ended, x, y);
        session_.enterForeground();
        return;
    }
    if ((r -= kBackgroundTrip) < kStrayForeground) {
        session_.enterForeground();
        return;
    }
    if ((r -= kStrayForeground) < kClockJump) {
        // The device's clock moves under the game: a day back, a day on, two years on, or to
        // just before midnight, so a shift runs into the next day.
        gv::Clock& clock = gv::Clock::instance();
        constexpr std::time_t kDay = 24 * 60 * 60;
        const std::time_t now = clock.now();
        switch (below(4)) {
        case 0: clock.setNow(now - kDay); break;
        case 1: clock.setNow(now + kDay); break;
        case 2: clock.setNow(now + 2 * 365 * kDay); break;
        default: {
            std::tm late = clock.localNow();
            late.tm_hour = 23;
            late.tm_min = 59;
            late.tm_sec = 30;
            // A negative value marks daylight saving as unknown, so the flag of the current hour
            // is not carried over to 23:59:30.
            late.tm_isdst = -1;
            clock.setNow(gv::Clock::makeTime(late));
        }
        }
        return;
    }
    if ((r -= kClockJump) < kShortWait) {
        frames(1 + below(20));
        return;
    }
    if ((r -= kShortWait) < kLongWait) {
        frames(20 + below(280));
        return;
    }
    if ((r -= kLongWait) < kBot) {
        Autoplay::Options play;
        play.mode = static_cast<int>(below(2));
        play.type = static_cast<int>(below(3));
        // The bot gets the same audit, so what it books enters the sums that checkBooks()
        // compares.
        Autoplay bot(play, &audit_);
        bot.play(60 * (2 + below(20)));
        return;
    }
    // Reached only when r has come down to 0, one draw in 1000. It runs 1800 to 7140 frames.
    frames(60 * (30 + below(90)));  // a long pause: customers run out of patience, shifts end
}

std::string Monkey::checkBooks(const char* when) {
    std::string fault = audit_.check();
    if (fault.empty()) return fault;
    return std::string(when) + ": " + fault;
}

int Monkey::run() {
    std::fprintf(stderr, "grillvane: monkey seed %llu, %llu events\n", static_cast<unsigned long long>(options_.seed),
                 static_cast<unsigned long long>(options_.events));
    audit_.start();
    int shifts = 0;
    auto fail = [&](const std::string& fault) {
        std::fprintf(stderr, "grillvane: monkey seed %llu event %llu: %s\n",
                     static_cast<unsigned long long>(options_.seed), static_cast<unsigned long long>(event_),
                     fault.c_str());
        return 1;
    };
    for (event_ = 1; event_ <= options_.events; ++event_) {
        step();
        // A shift is over when its earnings sheet comes up or its floor goes away.
        const std::optional<GameSnapshot::Shift> shift = GameSnapshot::take().shift;
        const unsigned floor = shift ? shift->floorSerial : 0;
        bool shiftEnded = false;
        // Serial 0 stands for no shift. A floor that goes away counts as an ended shift only if
        // its game over was not seen before: floor 3 seen over and then gone counts once, through
        // floorOver_, and floor 3 left in mid-shift counts here.
        if (floor != floor_) {
            shiftEnded = floor_ && !floorOver_;
            floor_ = floor;
            floorOver_ = false;
        }
        if (shift && shift->floor.isGameOver && !floorOver_) {
            floorOver_ = true;
            shiftEnded = true;
        }
        if (!shiftEnded) continue;
        ++shifts;
        if (std::string fault = checkBooks("after a shift"); !fault.empty()) return fail(fault);
    }
    // The loop leaves event_ one past the last event; this makes a fault found at the end name the
    // last one played.
    event_ = options_.events;
    if (std::string fault = checkBooks("at the end"); !fault.empty()) return fail(fault);
    // check() also returns an empty string when the books could not be read, so that case is
    // reported here and the run still returns 0.
    if (!audit_.uncheckedBecause().empty())
        std::fprintf(stderr, "grillvane: monkey: the books were not checked at the end: %s\n",
                     audit_.uncheckedBecause().c_str());
    std::fprintf(stderr, "grillvane: monkey done: %llu events, %d shifts, %d booked, %.0f game seconds\n",
                 static_cast<unsigned long long>(options_.events), shifts, audit_.bookedTotal(),
                 gv::Director::instance().getSeconds());
    return 0;
}
