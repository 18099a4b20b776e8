#include "app/HelloWorld.h"

#include "gv/Director.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "screens/RQOpeningView.h"

gv::Scene* HelloWorld::scene() {
    gv::Scene* scene = gv::Scene::create();
    if (HelloWorld* layer = HelloWorld::create()) scene->addChild(layer);
    return scene;
}

bool HelloWorld::init() {
    if (!gv::Layer::init()) return false;
    const gv::Size win = gv::Director::instance().getWinSize();
    // Without its picture (the log says which) the intro still takes the touch that leads
    // on: failing here would leave the very first launch on an empty scene for good.
    if (gv::Sprite* picture = gv::Sprite::create(kPicture)) {
        picture->setPosition(win.width / 2, win.height / 2);
        addChild(picture, 0);
    }
    setTouchEnabled(true);
    return true;
}

// A touch anywhere leads on.
void HelloWorld::declareTapTargets(gv::TapTargets& targets) {
    const gv::Size& size = getContentSize();
    targets.add(this, {0, 0, size.width, size.height});
}

void HelloWorld::onTouchesBegan(const gv::TouchSet&) {
    gv::Director::instance().replaceScene(gv::TransitionShrinkGrow::create(kTransitionSeconds, RQOpeningView::scene()));
}
