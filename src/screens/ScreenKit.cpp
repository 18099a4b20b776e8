/*
 * Makes scenes and adds shared pieces straight into a caller's layer; a picture that cannot be
 * made is left out and the screen still opens.
 */
#include "screens/ScreenKit.h"

#include "gv/Director.h"
#include "gv/Sprite.h"

gv::Scene* ScreenKit::sceneWith(gv::Layer* layer) {
    gv::Scene* scene = gv::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

void ScreenKit::addCentredBackground(gv::Layer* layer, const char* picture) {
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* background = gv::Sprite::create(picture)) {
        background->setPosition(win.width / 2, win.height / 2);
        layer->addChild(background);
    }
}

void ScreenKit::addReturnMenu(gv::Layer* layer, gv::MenuCallback action) {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    layer->addChild(menu);
    gv::MenuItemImage* back = gv::MenuItemImage::create("RQBack.png", "RQBack.png", std::move(action));
    // The menu has been added by now, so a missing picture leaves it empty.
    if (!back) return;
    const gv::Size size = back->getContentSize();
    // A picture 80 wide is placed at x = 40 + 20 = 60, its left edge at 20.
    back->setPosition(size.width / 2 + kReturnMargin, size.height / 2 + kReturnMargin);
    menu->addChild(back);
}
