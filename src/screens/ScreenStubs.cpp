// Placeholder bodies until the screens land; replaced by one file per class.
#include "screens/RQGameMenu.h"
#include "screens/RQGameOver.h"
#include "screens/RQOpeningView.h"

bool RQGameOver::init() { return gv::Layer::init(); }
void RQGameOver::showEarning(const int*, const int*) {}
bool RQGameMenu::init() { return gv::ColorLayer::init(gv::Color3B{0, 0, 0}, 80, 800, 480); }
gv::Scene* RQOpeningView::scene() {
    gv::Scene* s = gv::Scene::create();
    if (RQOpeningView* v = RQOpeningView::create()) s->addChild(v);
    return s;
}
bool RQOpeningView::init() { return gv::Layer::init(); }
