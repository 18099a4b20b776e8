#pragma once
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

#include "gv/Geometry.h"
#include "gv/Layer.h"

// The earnings sheet over a finished shift: waste charges of the burger materials, revenue
// by dish group and the shift's net, each valued at the price the floor charged. Two areas
// lead on, to the mode choice or straight to a new shift. It stores nothing: the floor booked
// every payment and charge as it happened.
class RQGameOver final : public gv::Layer {
public:
    static constexpr int kShownWasteKinds = 5;  // the burger materials; hot-dog waste is in the net
    // Touch areas in the design space, edges included.
    static constexpr gv::Rect kNextArea{210, 25, 150, 130};
    static constexpr gv::Rect kReplayArea{420, 25, 150, 130};
    static constexpr float kDropAfterFilling = 20;  // the filled sheet sits this much lower
    static constexpr int kTouchPriority = -2;
    // For its first 0.6 s (in frames of the game) the sheet takes every touch, key and button
    // and does nothing with them: a player still tapping at the shift's last second sees the
    // earnings before leaving them.
    static constexpr unsigned kSettleFrames = 36;

    static RQGameOver* create() { return gv::makeAuto<RQGameOver>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQGameOver"; }

    // sold: 14 counts by OrderNo - 1; wasted: 10 counts by waste index. Read only.
    void showEarning(const int* sold, const int* wasted);

    bool onTouchBegan(gv::Touch* touch) override;
    void onTouchMoved(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;
    void keyBackClicked() override;
    // Its two areas; nothing of the floor below.
    void declareTapTargets(gv::TapTargets& targets) override;
    bool coversTapsBelow() const override { return true; }

    // The settling time is over: the areas and the back key lead on.
    bool isSettled() const;

    int getNetEarning() const { return netEarning; }
    int getWasteAmount(int material) const { return wasteAmount[material]; }
    int getBurgerRevenue() const { return burgerRevenue; }
    int getFriesRevenue() const { return friesRevenue; }
    int getDrinkRevenue() const { return drinkRevenue; }
    int getDessertRevenue(int dessert) const { return dessertRevenue[dessert - 1]; }  // 1..3
    int getHotDogRevenue() const { return hotDogRevenue; }

    // The sheet's figures, by their own names: what the automation's dump lists.
    struct Snapshot {
        int netEarning = 0;
        std::array<int, kShownWasteKinds> wasteAmount{};
        int burgerRevenue = 0;
        int friesRevenue = 0;
        int drinkRevenue = 0;
        int dessert1Revenue = 0;
        int dessert2Revenue = 0;
        int dessert3Revenue = 0;
        int hotDogRevenue = 0;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"netEarning", &Snapshot::netEarning},
                std::pair{"wasteAmount", &Snapshot::wasteAmount},
                std::pair{"burgerRevenue", &Snapshot::burgerRevenue},
                std::pair{"friesRevenue", &Snapshot::friesRevenue},
                std::pair{"drinkRevenue", &Snapshot::drinkRevenue},
                std::pair{"dessert1Revenue", &Snapshot::dessert1Revenue},
                std::pair{"dessert2Revenue", &Snapshot::dessert2Revenue},
                std::pair{"dessert3Revenue", &Snapshot::dessert3Revenue},
                std::pair{"hotDogRevenue", &Snapshot::hotDogRevenue});
        }
    };
    Snapshot snapshot() const;

private:
    void addFigure(int value, gv::Vec2 at);

    std::uint64_t shownAtFrame = 0;  // the Director's frame count when the sheet came on

    int netEarning = 0;
    int wasteAmount[kShownWasteKinds] = {};
    int burgerRevenue = 0;
    int friesRevenue = 0;
    int drinkRevenue = 0;
    int dessertRevenue[3] = {};
    int hotDogRevenue = 0;
};
