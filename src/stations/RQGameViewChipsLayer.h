#pragma once
#include <tuple>
#include <utility>

#include "stations/RQStationLayer.h"

namespace gv {
class ParticleSmoke;
class Sprite;
}  // namespace gv
class RQChips;

// The fries station: a fries container, two pans with a basket and smoke each, and two boxes
// on cushions. Tap the container, then a free pan: a batch drops in and fries for 16 s. Tap
// the pan with done fries, then a box: the fries fly into it. The floor asks whether a full
// box is selected when a fries customer's table is tapped, and has the station send it.
// The tutorial builds a display-only one (backTag 2).
class RQGameViewChipsLayer : public RQStationLayer {
public:
    // Selection codes (highLightType), besides kNothing.
    static constexpr int kContainer = 1;
    static constexpr int kFirstPan = 2;
    static constexpr int kSecondPan = 3;
    static constexpr int kFirstBox = 6;
    static constexpr int kSecondBox = 7;
    static constexpr int kCodeCount = 8;  // every code is below
    static constexpr const char* kShortcutKey = "F";

    static constexpr gv::Vec2 kFirstCushionPos{183, 146};
    static constexpr gv::Vec2 kFirstBoxPos{183, 160};
    static constexpr gv::Vec2 kSecondCushionPos{183, 43};
    static constexpr gv::Vec2 kSecondBoxPos{183, 57};
    static constexpr gv::Vec2 kSecondPanPos{499, 102};
    static constexpr gv::Vec2 kContainerPos{659, 102};
    static constexpr gv::Vec2 kSecondSmokeOffset{-10, -40};
    static constexpr gv::Vec2 kFirstSmokeOffset{10, -40};
    static constexpr gv::Vec2 kSecondBasketOffset{0, 20};
    static constexpr gv::Vec2 kFirstBasketOffset{12, 20};
    static constexpr float kBasketDip = 20;              // the basket sinks with the fries
    static constexpr float kBasketDelay = 0.1f;          // waits for the fries to swing in
    static constexpr float kBasketMoveSeconds = 0.1f;
    static constexpr float kFryingSeconds = 16;          // basket stays down this long
    static constexpr float kFromFirstPanSeconds = 0.3f;  // pan to box
    static constexpr float kFromSecondPanSeconds = 0.2f;
    static constexpr float kServeSeconds = 0.5f;         // box to table
    static constexpr float kSmokeRepeat = 5.0f;          // both smokes restart this often
    static constexpr float kFirstSmokeDuration = 1;      // a restarted smoke puffs this long
    static constexpr float kSecondSmokeDuration = 2;

    static RQGameViewChipsLayer* create();

    RQGameViewChipsLayer();
    ~RQGameViewChipsLayer() override;
    bool init() override;
    const char* className() const override { return "RQGameViewChipsLayer"; }

    bool onTouchBegan(gv::Touch* touch) override;
    const char* shortcutKey() const override { return kShortcutKey; }

    // --- station conventions (focus: the container) -----------------------------------------
    void showHighLight(int kind) override;
    void stopParticalSystem();    // the station goes out of view
    void resumeParticalSystem();  // restarts both smokes

    // --- serving (the floor asks) -------------------------------------------------------------
    // True when a full box is selected; the box is then taken for the customer.
    bool needToOfferChips();
    void chipsGoToCustomer(gv::Vec2 point);
    void chipsGoToCustomerHasDown(gv::Node* node);

    // --- engine callbacks ---------------------------------------------------------------------
    void smokeRepeat(float dt);
    void chipsFirstIsOk();
    void chipsSecondIsOk();
    void makeFirstChips();
    void makeSecondChips();

    // --- layout, in station coordinates (tutorial and tests) ----------------------------------
    gv::Vec2 getChipsContainerPosition() const;
    gv::Vec2 getPanPosition(int pan) const;      // 1 first (left), 2 second
    gv::Vec2 getBasketPosition(int pan) const;
    gv::Vec2 getBoxPosition(int box) const;      // 1 first (upper), 2 second
    gv::Vec2 getCushionPosition(int box) const;  // where a box is tapped
    // Where the thing a selection code names is tapped (a box: its cushion); (0, 0) for other
    // codes and for a picture that is missing.
    gv::Vec2 getItemPosition(int code) const;

    // --- state (tests, tutorial, dump) ---------------------------------------------------------
    bool getOfferHasDown() const { return offerHasDown; }
    bool getIsPanBusy(int pan) const { return pan == 1 ? isFirstPanBusy : isSecondPanBusy; }
    RQChips* getChips(int pan) const { return pan == 1 ? firstChips : secondChips; }
    bool getIsBoxFull(int box) const { return box == 1 ? isFirstBoxFull : isSecondBoxFull; }
    gv::Sprite* getChipsToBox(int box) const { return box == 1 ? chipsToFirstBox : chipsToSecondBox; }
    gv::Sprite* getBox(int box) const { return box == 1 ? firstBox : secondBox; }
    gv::Sprite* getBasket(int pan) const { return pan == 1 ? firstBasket : secondBasket; }
    gv::ParticleSmoke* getSmoke(int pan) const { return pan == 1 ? firstSmoke : secondSmoke; }

    // The station's members as they stand, by their own names: what the automation's dump
    // lists and the bot plays from. chipsTo...Box: fries on their way into that box.
    struct Snapshot : RQStationLayer::Snapshot {
        bool offerHasDown = false;
        bool isFirstPanBusy = false;
        bool isSecondPanBusy = false;
        bool isFirstBoxFull = false;
        bool isSecondBoxFull = false;
        bool chipsToFirstBox = false;
        bool chipsToSecondBox = false;
        bool firstChipsHasCooked = false;
        bool secondChipsHasCooked = false;
        bool firstSmokeActive = false;
        bool secondSmokeActive = false;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::tuple_cat(RQStationLayer::Snapshot::fields(), std::make_tuple(
                std::pair{"offerHasDown", &Snapshot::offerHasDown},
                std::pair{"isFirstPanBusy", &Snapshot::isFirstPanBusy},
                std::pair{"isSecondPanBusy", &Snapshot::isSecondPanBusy},
                std::pair{"isFirstBoxFull", &Snapshot::isFirstBoxFull},
                std::pair{"isSecondBoxFull", &Snapshot::isSecondBoxFull},
                std::pair{"chipsToFirstBox", &Snapshot::chipsToFirstBox},
                std::pair{"chipsToSecondBox", &Snapshot::chipsToSecondBox},
                std::pair{"firstChipsHasCooked", &Snapshot::firstChipsHasCooked},
                std::pair{"secondChipsHasCooked", &Snapshot::secondChipsHasCooked},
                std::pair{"firstSmokeActive", &Snapshot::firstSmokeActive},
                std::pair{"secondSmokeActive", &Snapshot::secondSmokeActive}));
        }
    };
    Snapshot snapshot() const;

private:
    void declareItems(gv::TapTargets& targets) override;
    void initChipsMaterial();
    void tapContainer();
    void tapPan(int pan);
    void tapBox(int box);
    gv::ParticleSmoke* makeSmoke(gv::Sprite* pan, gv::Vec2 offset);

    bool offerHasDown = true;
    bool isFirstPanBusy = false;
    bool isSecondPanBusy = false;
    RQChips* firstChips = nullptr;
    RQChips* secondChips = nullptr;
    bool isFirstBoxFull = false;
    bool isSecondBoxFull = false;
    gv::Sprite* chipsToFirstBox = nullptr;
    gv::Sprite* chipsToSecondBox = nullptr;

    // Layout nodes, children of the station.
    gv::Sprite* chipsContainer = nullptr;
    gv::Sprite* freshChips = nullptr;
    gv::Sprite* firstPan = nullptr;
    gv::Sprite* secondPan = nullptr;
    gv::Sprite* firstBasket = nullptr;
    gv::Sprite* secondBasket = nullptr;
    gv::ParticleSmoke* firstSmoke = nullptr;
    gv::ParticleSmoke* secondSmoke = nullptr;
    gv::Sprite* firstCushion = nullptr;
    gv::Sprite* secondCushion = nullptr;
    gv::Sprite* firstBox = nullptr;
    gv::Sprite* secondBox = nullptr;
};
