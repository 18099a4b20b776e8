// The GL ES 2 renderer on its own: what each kind of draw looks like against the software
// renderer, how draws are batched, and pictures surviving a lost context.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureDiff.h"
#include "backends/headless/EglOffscreen.h"
#include "backends/media/PngFile.h"
#include "engine/render/RenderFixture.h"

namespace {

using gles2test::PictureDiff;

// Draws one scene twice, through the software renderer and through GL ES 2 on an offscreen 800 by
// 480 surface, and compares the captures. Both paths draw whatever scene show() last put up, so a
// test builds its nodes and calls show() before drawSoftware() or drawGl(). The constructor writes
// the two pictures that sprites later load by name. Software against GL is judged within a
// tolerance, while GL against itself after a lost context must match byte for byte.
class Gles2RendererTest : public gvtest::RenderTest {
protected:
    // A constructor cannot use ASSERT, which returns from the function, so a failed open is only
    // recorded here and gl_ stays null. That is why the tests begin by asserting gl_ before they
    // draw.
    Gles2RendererTest() {
        std::string why;
        gl_ = gv::EglOffscreen::open(800, 480, why);
        EXPECT_NE(gl_, nullptr) << "no GL ES 2 context through EGL: " << why;
        // A picture with a different colour in each quarter and a see-through rim, so that
        // flips, turns and part-pictures show.
        writePicture("quarters.png", 64, 48, [](int x, int y) -> Uint32 {
            // The rim is two pixels wide and half transparent white. Inside it the colours change
            // at x 32 and y 24, so (10, 10) is red, (40, 10) green, (10, 30) blue and (40, 30)
            // yellow, and no flip or turn maps the picture onto itself.
            if (x < 2 || y < 2 || x >= 62 || y >= 46) return 0x80ffffffu;
            if (y < 24) return x < 32 ? 0xffff0000u : 0xff00ff00u;
            return x < 32 ? 0xff0000ffu : 0xffffff00u;
        });
        writeSolid("white.png", 40, 40, 0xffffffffu);
    }
    ~Gles2RendererTest() override { gl_.reset(); }

    gv::Image drawGl() {
        // GL calls go to whichever context is current on the thread, so this must come before the
        // draw and the capture.
        gl_->makeCurrent();
        gv::Director::instance().drawScene(gl_->renderer());
        return gl_->capture();
    }
    gv::Image drawSoftware() {
        draw();
        return target_->capture();
    }
public:
    // Public because the builders in the case table reach it through a plain Gles2RendererTest
    // reference, and the test body's own class may not use protected members that way.
    gv::Sprite* sprite(const char* file, float x, float y) {
        gv::Sprite* s = gv::Sprite::create(file);
        EXPECT_NE(s, nullptr) << file;
        s->setPosition(x, y);
        return s;
    }

protected:
    std::unique_ptr<gv::EglOffscreen> gl_;
};

// The node is built when the case's turn comes, not when the table is filled; the name only labels
// failures.
struct DrawCase {
    const char* name;
    std::function<gv::Node*(Gles2RendererTest&)> build;
};

TEST_F(Gles2RendererTest, EachKindOfDrawLooksAsTheSoftwareRendererDrawsIt) {
    ASSERT_NE(gl_, nullptr);
    const std::vector<DrawCase> cases = {
        {"plain at a whole point", [](Gles2RendererTest& t) { return t.sprite("quarters.png", 100, 100); }},
        {"plain at a fraction of a point", [](Gles2RendererTest& t) { return t.sprite("quarters.png", 100.6f, 99.3f); }},
        {"tinted and half see-through", [](Gles2RendererTest& t) {
             gv::Sprite* s = t.sprite("white.png", 200, 200);
             s->setColor({255, 128, 0});
             s->setOpacity(128);
             return s;
         }},
        {"flipped both ways", [](Gles2RendererTest& t) {
             gv::Sprite* s = t.sprite("quarters.png", 300, 240);
             s->setFlipX(true);
             s->setFlipY(true);
             return s;
         }},
        {"mirrored by a negative scale", [](Gles2RendererTest& t) {
             gv::Sprite* s = t.sprite("quarters.png", 300, 240);
             s->setScaleX(-2);
             return s;
         }},
        {"scaled up three times", [](Gles2RendererTest& t) {
             gv::Sprite* s = t.sprite("quarters.png", 400, 240);
             s->setScale(3);
             return s;
         }},
        {"turned a quarter", [](Gles2RendererTest& t) {
             gv::Sprite* s = t.sprite("quarters.png", 400, 240);
             s->setRotation(90);
             return s;
         }},
        {"skewed mid-flip by the orbit camera", [](Gles2RendererTest& t) {
             gv::Sprite* s = t.sprite("quarters.png", 400, 240);
             // The action changes the sprite only as frames run, so the skew comes from the frames
             // the loop below runs before drawing.
             s->runAction(gv::OrbitCamera::create(1, 1, 0, 0, 180, 0, 45));
             return s;
         }},
        {"radial timer at 62 %", [](Gles2RendererTest& t) {
             gv::ProgressTimer* p = gv::ProgressTimer::create(gv::Sprite::create("quarters.png"));
             p->setType(gv::ProgressTimer::Type::Radial);
             // 62 % of a full turn is 223.2 degrees, so the cut edge lies at a slant across the
             // picture.
             p->setPercentage(62);
             p->setPosition(400, 240);
             return p;
         }},
        {"bar from the left at 40 %", [](Gles2RendererTest& t) {
             gv::ProgressTimer* p = gv::ProgressTimer::create(gv::Sprite::create("quarters.png"));
             p->setType(gv::ProgressTimer::Type::Bar);
             // Midpoint x 0 keeps the left edge fixed and the change rate lets only the width
             // follow the percentage: 40 % of 64 is 25.6, doubled by the scale to 51.2, so the cut
             // falls between whole pixels.
             p->setMidpoint({0, 0});
             p->setBarChangeRate({1, 0});
             p->setPercentage(40);
             p->setScale(2);
             p->setPosition(400, 240);
             return p;
         }},
        {"colour layer over a picture", [](Gles2RendererTest& t) {
             gv::Node* n = gv::Node::create();
             n->addChild(t.sprite("quarters.png", 400, 240));
             n->addChild(gv::ColorLayer::create({0, 0, 0}, 150, 300, 200));
             return n;
         }},
        {"label", [](Gles2RendererTest& t) {
             gv::Label* l = gv::Label::create("Today 1234", "Arial", 28);
             l->setColor({255, 220, 0});
             l->setPosition(400.5f, 240.5f);
             return l;
         }},
    };
    for (const DrawCase& c : cases) {
        show(c.build(*this));
        env_.frames(20);  // an action under way
        // The frames have run once for both, so an animated node is compared in the same pose.
        const gv::Image soft = drawSoftware(), gles = drawGl();
        const PictureDiff d = PictureDiff::between(soft, gles);
        if (std::getenv("GV_KEEP_PICTURES")) {
            std::string error;
            // The number is the case's index, taken from the address of c, which works only while
            // c is a reference into the vector. The tinted case, third in the table, gets 2.
            const std::string base =
                (std::filesystem::temp_directory_path() / ("gv-gles2-case-" + std::to_string(&c - cases.data()))).string();
            gv::PngFile::write(soft, base + "-software.png", error);
            gv::PngFile::write(gles, base + "-gles2.png", error);
        }
        // 35 dB allows a root mean square error of about 4.5 levels out of 255. Equal pictures
        // give infinity and pass; pictures of different sizes give 0 dB and a share of 1, failing
        // both checks.
        EXPECT_GE(d.psnr, 35) << c.name;
        // A share of 0.001 of 384000 pixels lets at most 384 be off by more than 51 levels in some
        // channel.
        EXPECT_LE(d.offShare, 0.001) << c.name << ": " << d.offPixels << " pixels off, PSNR " << d.psnr;
    }
}

struct BandPlace {
    const char* name;
    int width, height, x, y;  // the target, the game's place on it (from the top left)
};

// The game placed in a part of a larger framebuffer (a window or a phone's surface of another
// shape): the game's pixels where it is placed, in the bands the same colours as the software
// renderer gives them, whichever way up.
TEST_F(Gles2RendererTest, TheBandsAroundTheGamesPlaceAreTheSoftwareRenderersBands) {
    ASSERT_NE(gl_, nullptr);
    writeHalves("back.png", 800, 480);
    writeFile("pictures.json", R"({"back.png": {"size": [800, 480], "edges": {
        "left": ["#ff0000", "#0000ff", "#00ff00"], "right": ["#ffff00", "#000000"],
        "top": ["#ffffff", "#800000"], "bottom": ["#00ffff", "#ff00ff"]}}})");
    show(sprite("back.png", 400, 240));
    const BandPlace places[] = {
        {"beside", 1001, 480, 100, 0},
        {"above and below, not centred", 800, 700, 0, 50},
    };
    for (const BandPlace& p : places) {
        SCOPED_TRACE(p.name);
        std::string why;
        auto placed = gv::EglOffscreen::open(p.width, p.height, why);
        ASSERT_NE(placed, nullptr) << why;
        placed->renderer().setPlacement(p.x, p.y, 800, 480, p.width, p.height);
        gv::Director::instance().drawScene(placed->renderer());
        const gv::Image gl = placed->capture();
        useTarget(p.width, p.height);
        target_->setPlacement(p.x, p.y, 800, 480);
        draw();
        const gv::Image software = target_->capture();
        const PictureDiff d = PictureDiff::between(gl, software, 2.5 / 255);
        EXPECT_EQ(d.offPixels, 0) << "PSNR " << d.psnr;
        // The game where it is placed: its left half red, its right half blue.
        auto pixel = [&](int x, int y) { return &gl.pixels[(static_cast<std::size_t>(y) * gl.width + x) * 4]; };
        EXPECT_EQ(pixel(p.x + 10, p.y + 10)[0], 255);
        EXPECT_EQ(pixel(p.x + 790, p.y + 470)[2], 255);
        placed.reset();
        gl_->makeCurrent();
    }
}

// The order of the children decides the count, since a call ends when the next draw needs another
// texture. Eight draws fall into runs of four pictures, two fills, one label and one picture.
TEST_F(Gles2RendererTest, DrawsOnOneGlTextureInARowGoAsOneCall) {
    ASSERT_NE(gl_, nullptr);
    gv::Node* root = gv::Node::create();
    for (float x : {100.0f, 200.0f, 300.0f}) root->addChild(sprite("quarters.png", x, 100));
    root->addChild(sprite("white.png", 400, 100));  // pictures from files share a texture: the same call
    root->addChild(gv::ColorLayer::create({0, 0, 255}, 255, 10, 10));  // the fill: a second call
    root->addChild(gv::ColorLayer::create({0, 255, 0}, 255, 10, 10));  // the same fill: no new call
    gv::Label* label = gv::Label::create("12", "Arial", 20);  // text has a texture of its own: a third
    label->setPosition(500, 300);
    root->addChild(label);
    root->addChild(sprite("quarters.png", 500, 100));  // back to the pictures: a fourth
    show(root);
    drawGl();
    EXPECT_EQ(gl_->renderer().drawCallsLastFrame(), 4);
}

TEST_F(Gles2RendererTest, PicturesAreUploadedAgainAfterTheContextIsLost) {
    ASSERT_NE(gl_, nullptr);
    gv::Node* root = gv::Node::create();
    root->addChild(sprite("quarters.png", 300, 200));
    gv::Label* label = gv::Label::create("Shift Over!", "Arial", 30);
    label->setPosition(400, 300);
    root->addChild(label);
    show(root);
    const gv::Image before = drawGl();
    std::string why;
    // Without a second argument the renderer needs no separate notice; the later call passes
    // false, and the test then calls contextLost() itself.
    ASSERT_TRUE(gl_->replaceContext(why)) << why;
    const gv::Image after = drawGl();
    EXPECT_EQ(PictureDiff::between(before, after).offPixels, 0);
    // Stricter than the line above, which ignores alpha and differences of up to 51 levels.
    EXPECT_EQ(before.pixels, after.pixels);

    // A host that hears of the new surface late: the game lets go of every upload (as a new
    // surface's start-up does) while the new context is current, before the renderer is told.
    ASSERT_TRUE(gl_->replaceContext(why, false)) << why;
    gv::TextureCache::instance().reloadAllTextures();
    gl_->renderer().contextLost();
    EXPECT_EQ(drawGl().pixels, before.pixels);
}

TEST_F(Gles2RendererTest, AnAtlasPageGoesWithTheLastOfItsPictures) {
    ASSERT_NE(gl_, nullptr);
    auto sceneOf = [this](std::vector<const char*> files) {
        gv::Scene* scene = gv::Scene::create();
        float x = 100;
        for (const char* file : files) scene->addChild(sprite(file, x += 100, 200));
        return scene;
    };
    env_.run(sceneOf({"quarters.png", "white.png"}));
    const gv::Image first = drawGl();
    EXPECT_EQ(gl_->renderer().atlasPages(), 1u);
    // A screen that still draws one of the page's pictures keeps the page.
    env_.run(sceneOf({"white.png"}));
    drawGl();
    drawGl();
    EXPECT_EQ(gl_->renderer().atlasPages(), 1u);
    // One that draws none of them: the page goes at its next frame.
    gv::Scene* text = gv::Scene::create();
    text->addChild(gv::Label::create("Shift Over!", "Arial", 30));
    env_.run(text);
    drawGl();
    drawGl();
    drawGl();
    EXPECT_EQ(gl_->renderer().atlasPages(), 0u);
    // Back again, the pictures come back the same.
    env_.run(sceneOf({"quarters.png", "white.png"}));
    EXPECT_EQ(drawGl().pixels, first.pixels);
    EXPECT_EQ(gl_->renderer().atlasPages(), 1u);
}

}  // namespace
