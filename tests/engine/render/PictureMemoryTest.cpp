// What the pictures keep in memory: pixels only until a renderer has them, nothing for a
// screen no longer shown, no upload for a picture drawn wholly off the target; and each comes
// back, the same, when it is drawn again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/media/PngImageDecoder.h"
#include "gv/Backends.h"
#include "engine/render/RenderFixture.h"

namespace {

// The desktop's decoder, counting the files it decodes by name.
class CountingDecoder : public gv::ImageDecoder {
public:
    explicit CountingDecoder(std::map<std::string, int>& counts) : counts_(counts) {}
    Result decode(const std::string& path, gv::Image& out, std::string& error) override {
        ++counts_[path.substr(path.find_last_of('/') + 1)];
        return png_.decode(path, out, error);
    }

private:
    std::map<std::string, int>& counts_;
    gv::PngImageDecoder png_;
};

class PictureMemoryTest : public gvtest::RenderTest {
protected:
    PictureMemoryTest() {
        gv::Backends::setImageDecoder(std::make_unique<CountingDecoder>(decoded_));
        writeSolid("red.png", 40, 40, 0xffff0000);
        writeSolid("green.png", 40, 40, 0xff00ff00);
    }
    gv::Scene* sceneOf(const std::vector<std::pair<const char*, float>>& pictures) {
        gv::Scene* scene = gv::Scene::create();
        for (const auto& [file, x] : pictures) {
            gv::Sprite* s = gv::Sprite::create(file);
            s->setPosition(x, 240);
            scene->addChild(s);
        }
        return scene;
    }

    std::map<std::string, int> decoded_;
};

TEST_F(PictureMemoryTest, PixelsGoOnceUploadedAndComeBackFromTheFileForANewUpload) {
    env_.run(sceneOf({{"red.png", 400}}));
    draw();
    draw();
    EXPECT_EQ(decoded_["red.png"], 1);  // the second frame draws from the upload

    // A lost context: the pixels are no longer kept, so the file is decoded again.
    gv::TextureCache::instance().reloadAllTextures();
    draw();
    EXPECT_EQ(decoded_["red.png"], 2);
    EXPECT_EQ(at(400, 240), gvtest::kRedPixel);

    useTarget(800, 480);  // another renderer
    draw();
    EXPECT_EQ(decoded_["red.png"], 3);
    EXPECT_EQ(at(400, 240), gvtest::kRedPixel);
}

TEST_F(PictureMemoryTest, TextKeepsItsPixelsForANewUpload) {
    gv::Label* label = gv::Label::create("Shift Over!", "Arial", 30);
    label->setPosition(400, 240);
    show(label);
    draw();
    const int lit = litPixels();
    ASSERT_GT(lit, 0);
    gv::TextureCache::instance().reloadAllTextures();
    draw();
    EXPECT_EQ(litPixels(), lit);
}

TEST_F(PictureMemoryTest, AScreenNoLongerShownLetsGoOfItsPictures) {
    struct Case {
        const char* what;
        int framesOfTheSecondScreen;
        int redDecodes, greenDecodes;  // once the first screen is back
    };
    const std::vector<Case> cases = {
        // The second screen draws green only: red let go of, green kept.
        {"the second screen drawn twice", 2, 2, 1},
        // Until the new screen has been drawn whole once, nothing is let go.
        {"the second screen drawn once", 1, 1, 1},
    };
    for (const Case& c : cases) {
        decoded_.clear();
        gv::TextureCache::instance().removeAllTextures();
        env_.run(sceneOf({{"red.png", 200}, {"green.png", 600}}));
        draw();
        env_.run(sceneOf({{"green.png", 400}}));
        for (int i = 0; i < c.framesOfTheSecondScreen; ++i) draw();
        env_.run(sceneOf({{"red.png", 200}, {"green.png", 600}}));
        draw();
        EXPECT_EQ(decoded_["red.png"], c.redDecodes) << c.what;
        EXPECT_EQ(decoded_["green.png"], c.greenDecodes) << c.what;
        EXPECT_EQ(at(200, 240), gvtest::kRedPixel) << c.what;
        EXPECT_EQ(at(600, 240), gvtest::kGreenPixel) << c.what;
    }
}

TEST_F(PictureMemoryTest, APictureWhollyOffTheTargetIsNotUploaded) {
    gv::Sprite* s = gv::Sprite::create("red.png");
    s->setPosition(-100, 240);  // 40 wide: its right edge at -80
    show(s);
    draw();
    EXPECT_EQ(decoded_["red.png"], 0);
    s->setPosition(-10, 240);  // half of it on the target
    draw();
    EXPECT_EQ(decoded_["red.png"], 1);
    EXPECT_EQ(at(5, 240), gvtest::kRedPixel);
}

}  // namespace
