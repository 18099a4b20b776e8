#pragma once
#include <functional>
#include <string>

#include "gv/Label.h"
#include "gv/Layer.h"
#include "gv/Sprite.h"

#include "gv/MenuItem.h"
#include "gv/MenuItemFont.h"
#include "gv/MenuItemImage.h"

namespace gv {

// Holds items; a targeted touch handler at priority -128 that swallows what it claims.
// Placed at (0, 0) items use their own positions in design space.
class Menu : public Layer {
public:
    static Menu* create();
    ~Menu() override;
    bool init() override;
    const char* className() const override { return "Menu"; }
    void onEnter() override;
    void onExit() override;  // a press still held is dropped without firing
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;
    // Its items that a touch reaches: shown and enabled, while the menu is.
    void declareTapTargets(TapTargets& targets) override;
    static constexpr int kHandlerPriority = -128;

private:
    MenuItem* itemForTouch(Touch* t) const;
    MenuItem* pressed_ = nullptr;  // retained while pressed
    bool enabled_ = true;
};

}  // namespace gv
