#pragma once
// The busiest floor the game shows: a hard, time-limited shift some levels up with four
// customers seated, steaks on both grill places, a sausage batch cooking, fries frying in both
// pans with their smoke on show, and cups filling at all four drink machines. Set up by taps at
// the stations' own layout points, as a player would. Needs the store's books open.
#include <functional>
#include <string>

#include <stdlib.h>

#include "floor/RQCustomer.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Engine.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"

namespace gvtest {

class BusiestFloor {
public:
    // A new shift set up busy; false (with the reason) when the floor could not be made so.
    // On hard the floor starts with room for five dishes, so four customers rarely sit at
    // once; a floor seven levels up has room for twelve, which four full orders fit.
    bool start(std::string& why) {
        newShift(nextSeed_++);
        if (!floor_) return fail(why, "no floor");
        for (int i = 0; i < kServedPerLevel * kLevelsUp; ++i) floor_->servedCustomerIncreased();
        if (!advanceUntil([this] { return seatedCount() == RQGameViewLayer::kTableCount; }, kSeatingSeconds))
            return fail(why, "four customers never sat down");
        return makeStationsBusy(why);
    }
    RQGameViewLayer* floor() const { return floor_; }
    bool shiftOver() const { return !floor_ || floor_->getIsGameOver(); }

    int seatedCount() const {
        int n = 0;
        for (int t = 0; t < RQGameViewLayer::kTableCount; ++t) {
            auto* c = dynamic_cast<RQCustomer*>(floor_->getChildByTag(kFirstCustomerTag + t));
            if (c && c->isWaiting() && c->getOrderDialog() && c->getOrderDialog()->getParent()) ++n;
        }
        return n;
    }

private:
    static constexpr int kWidth = 800, kHeight = 480;
    static constexpr int kTimeLimitedMode = 1;
    static constexpr int kHard = 2;
    static constexpr int kFriesButton = 0, kDrinkButton = 1, kGrillButton = 2;
    static constexpr int kFirstCustomerTag = 10;
    static constexpr long kFirstSeed = 1;         // each shift the next seed: other customers, other orders
    static constexpr double kSeatingSeconds = 6;  // four customers walk in one after another
    static constexpr int kServedPerLevel = 5;
    static constexpr int kLevelsUp = 7;

    void newShift(long seed) {
        // Whatever ran before leaves first, so the seed decides every draw of the new shift.
        gv::Director::instance().replaceScene(gv::Scene::create());
        frames(1);
        gv::Director::instance().setFrameSize({kWidth, kHeight});
        gv::Director::instance().setDesignResolution({kWidth, kHeight});
        RQGameViewLayer::setMode(kTimeLimitedMode);
        RQGameViewLayer::setType(kHard);
        srand48(seed);
        gv::Director::instance().replaceScene(RQGameView::scene());
        frames(1);
        gv::Scene* scene = gv::Director::instance().getRunningScene();
        floor_ = scene && !scene->getChildren().empty()
                     ? dynamic_cast<RQGameViewLayer*>(scene->getChildren().front())
                     : nullptr;
        gv::Audio::instance().takeJournal();
        gv::Log::instance().take();
    }

    bool makeStationsBusy(std::string& why) {
        if (!floor_) return fail(why, "no floor");
        RQGameViewHamburgLayer* grill = floor_->getGrillStation();
        RQGameViewChipsLayer* fries = floor_->getFriesStation();
        RQGameViewDrinkLayer* drinks = floor_->getDrinkStation();
        if (!grill || !fries || !drinks) return fail(why, "a station is missing");
        using D = RQGameViewDrinkLayer;
        using H = RQGameViewHamburgLayer;
        using C = RQGameViewChipsLayer;

        // The coffee first: the milk machine needs a full one.
        tapButton(kDrinkButton);
        if (drinks->getHighLightType() != D::kCups) tapIn(drinks, drinks->getCupsPosition());
        tapIn(drinks, drinks->getMachinePosition(D::kCoffeeCup));

        tapButton(kFriesButton);
        for (int pan : {1, 2}) {
            if (fries->getHighLightType() != C::kContainer) tapIn(fries, fries->getChipsContainerPosition());
            tapIn(fries, fries->getPanPosition(pan));
        }
        if (!fries->getIsPanBusy(1) || !fries->getIsPanBusy(2)) return fail(why, "the pans are not frying");

        if (!advanceUntil([drinks] { return drinks->getIsReady(D::kCoffeeCup); }, 10))
            return fail(why, "the coffee never got full");
        tapButton(kDrinkButton);
        tapIn(drinks, drinks->getMachinePosition(D::kCoffeeCup));  // selects the full coffee
        tapIn(drinks, drinks->getMachinePosition(D::kMilkCup));
        for (int machine : {D::kCoffeeCup, D::kJuiceCup, D::kSodaCup}) {
            tapIn(drinks, drinks->getCupsPosition());
            tapIn(drinks, drinks->getMachinePosition(machine));
        }
        frames(static_cast<unsigned>(D::kCupSeconds * 60) + 2);  // the last cups slide in
        for (int machine : {D::kCoffeeCup, D::kMilkCup, D::kJuiceCup, D::kSodaCup})
            if (!drinks->getHasCup(machine) || drinks->getIsReady(machine) || !drinks->getBar(machine))
                return fail(why, "a drink machine is not filling");

        tapButton(kGrillButton);
        for (int place : {H::kUpperSteak, H::kLowerSteak}) {
            if (grill->getHighLightType() != H::kSteakContainer) tapIn(grill, grill->getItemPosition(H::kSteakContainer));
            tapIn(grill, grill->getGrillPlacePosition(place));
            advanceUntil([grill] { return grill->getIsActionDown(); }, 1);
        }
        tapIn(grill, grill->getSausageContainerPosition());
        if (!grill->isGrillPlaceTaken(H::kUpperSteak) || !grill->isGrillPlaceTaken(H::kLowerSteak))
            return fail(why, "the grill places are not taken");
        if (grill->getSausageCount() == 0 || grill->getIsSausageCooked())
            return fail(why, "no sausage batch is cooking");

        // The fries on show, their smoke rising.
        tapButton(kFriesButton);
        frames(30);
        if (floor_->getCurrentStation() != kFriesButton) return fail(why, "the fries station is not shown");
        for (int pan : {1, 2})
            if (!fries->getSmoke(pan) || !fries->getSmoke(pan)->isActive() || fries->getSmoke(pan)->particleCount() == 0)
                return fail(why, "the pans give no smoke");
        if (seatedCount() != RQGameViewLayer::kTableCount) return fail(why, "a customer left");
        gv::Audio::instance().takeJournal();
        return true;
    }

    static bool fail(std::string& why, const char* reason) {
        why = reason;
        return false;
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) gv::Director::instance().tick();
    }
    bool advanceUntil(const std::function<bool()>& done, double seconds) {
        for (unsigned i = 0; i < static_cast<unsigned>(seconds * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void tap(gv::Vec2 p) {
        gv::Director::instance().touchBegan(0, p);
        gv::Director::instance().touchEnded(0, p);
    }
    void tapIn(gv::Node* station, gv::Vec2 stationPoint) { tap(station->convertToWorldSpace(stationPoint)); }
    void tapButton(int tag) {
        const gv::Rect area = floor_->buttonHitArea(tag);
        tap({area.midX(), area.midY()});
    }

    long nextSeed_ = kFirstSeed;
    RQGameViewLayer* floor_ = nullptr;
};

}  // namespace gvtest
