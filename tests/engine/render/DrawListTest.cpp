// A frame written down as a draw list: replayed it gives the frame's pixels, and two lists
// are equal exactly when the frame did not change.
#include <functional>

#include "RenderFixture.h"
#include "gv/DrawList.h"

namespace gvtest {
namespace {

class DrawListTest : public RenderTest {
protected:
    DrawListTest() {
        writeHalves("halves.png", 60, 40);
        gv::Node* root = gv::Node::create();
        sprite_ = gv::Sprite::create("halves.png");
        sprite_->setPosition(200, 200);
        root->addChild(sprite_);
        label_ = gv::Label::create("Today", "Arial", 24);
        label_->setPosition(400, 300);
        root->addChild(label_);
        gv::ProgressTimer* timer = gv::ProgressTimer::create(gv::Sprite::create("halves.png"));
        timer->setPercentage(40);
        timer->setPosition(600, 200);
        root->addChild(timer);
        root->addChild(gv::ColorLayer::create({0, 0, 255}, 100, 120, 80));
        show(root);
    }
    gv::DrawList record() {
        gv::DrawList list;
        gv::Director::instance().drawScene(list);
        return list;
    }

    gv::Sprite* sprite_ = nullptr;
    gv::Label* label_ = nullptr;
};

TEST_F(DrawListTest, ReplayedItGivesTheFramesPixels) {
    draw();
    const gv::Image direct = target_->capture();
    const gv::DrawList list = record();
    EXPECT_EQ(list.size(), 4u);
    target_->clear(gv::kWhite);  // something else on the target first
    list.replay(*target_);
    EXPECT_EQ(target_->capture().pixels, direct.pixels);
}

TEST_F(DrawListTest, EqualExactlyWhenNothingChanged) {
    const gv::DrawList still = record();
    env_.frames(10);
    EXPECT_EQ(record(), still) << "ten frames of a still scene";
    struct Change {
        const char* name;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"moved a hundredth of a point", [&] { sprite_->setPosition(200.01f, 200); }, [&] { sprite_->setPosition(200, 200); }},
        {"tinted", [&] { sprite_->setColor({255, 0, 0}); }, [&] { sprite_->setColor(gv::kWhite); }},
        {"faded", [&] { sprite_->setOpacity(254); }, [&] { sprite_->setOpacity(255); }},
        {"hidden", [&] { sprite_->setVisible(false); }, [&] { sprite_->setVisible(true); }},
        {"new text", [&] { label_->setString("Today!"); }, [&] { label_->setString("Today"); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_FALSE(record() == still) << c.name;
        c.undo();
    }
    // The label's text is rendered again, a new picture: the frame reads as changed although it
    // looks the same, which costs one frame drawn for nothing, never a frame left undrawn.
    EXPECT_FALSE(record() == still);
    const gv::DrawList settled = record();
    EXPECT_EQ(record(), settled);
}

TEST_F(DrawListTest, KeepsItsPicturesAlive) {
    const gv::DrawList before = record();
    label_->setString("Tomorrow");  // the label lets go of its old picture
    draw();
    const gv::Image now = target_->capture();
    before.replay(*target_);
    EXPECT_NE(target_->capture().pixels, now.pixels) << "the old text, still there to draw";
}

}  // namespace
}  // namespace gvtest
