// The output's own pixels: which scale of the art a picture comes from, which file of it, when
// it is decoded, and text rasterised for those pixels while everything keeps its design size.
#include <fstream>
#include <set>

#include "RenderFixture.h"
#include "backends/media/PngImageDecoder.h"
#include "gv/Backends.h"

namespace gvtest {
namespace {

struct OutputCase {
    const char* name;
    gv::Size output;
    float scale;
    int art;
};

// The letterboxed game's width over 800: bands beside or above it count for nothing.
const OutputCase kOutputs[] = {
    {"the design size", {800, 480}, 1, 1},
    {"twice it", {1600, 960}, 2, 2},
    {"three times it", {2400, 1440}, 3, 3},
    {"between one and two", {1280, 768}, 1.6f, 2},
    {"a pixel past the design size", {801, 481}, 801 / 800.0f, 2},
    {"bands left and right", {1000, 480}, 1, 1},
    {"bands above and below", {1600, 1400}, 2, 2},
    {"a phone's wide screen", {2340, 1080}, 2.25f, 3},
    {"a phone at ratio 3", {1950, 1170}, 2.4375f, 3},
    {"finer than the finest art", {4000, 2400}, 5, 3},
    {"smaller than the design", {400, 240}, 0.5f, 1},
    {"nothing yet", {0, 0}, 1, 1},
};

TEST(OutputScale, IsTheLetterboxedGameOverTheDesignAndTheArtThatFitsIt) {
    TestEnv env;
    gv::Director& director = gv::Director::instance();
    for (const OutputCase& c : kOutputs) {
        director.setOutputSize(c.output);
        EXPECT_FLOAT_EQ(director.getOutputScale(), c.scale) << c.name;
        EXPECT_EQ(director.getArtScale(), c.art) << c.name;
    }
}

class ArtScaleTest : public RenderTest {
protected:
    ArtScaleTest() {
        res_ = env_.dataDir + "/res";
        for (const char* folder : {"/2x", "/3x"}) {
            std::filesystem::create_directories(res_ + folder);
            std::filesystem::create_directories(pictures_ + folder);
        }
        gv::Files::instance().setResourceDir(res_);
    }
    // A solid picture of `design` x `design` points at `scale`, in the resources or the override folder.
    void put(bool override, int scale, const std::string& name, int design, Uint32 argb) {
        const std::string folder = scale == 1 ? "" : std::to_string(scale) + "x/";
        writeSolid(folder + name, design * scale, design * scale, argb);
        if (!override)
            std::filesystem::rename(pictures_ + "/" + folder + name, res_ + "/" + folder + name);
    }
    void atScale(int scale) {
        gv::Director::instance().setOutputSize({800.0f * scale, 480.0f * scale});
        useTarget(800 * scale, 480 * scale);
    }
    std::string res_;
};

// Which file a picture comes from on an output of scale 2: the override folder wins, its own
// file of the scale before its scale-1 file; then the resources' file of the scale, then their
// scale-1 file, stretched.
TEST_F(ArtScaleTest, APictureComesFromTheFileOfItsScaleOverriddenFirst) {
    struct Case {
        const char* name;
        bool resTwice, overrideOnce, overrideTwice;
        Pixel shows;
    };
    const Case cases[] = {
        {"the resources' scale-2 file", true, false, false, kGreenPixel},
        {"only the scale-1 file: stretched", false, false, false, kRedPixel},
        {"an override of scale 1 beats the resources' scale 2", true, true, false, kBluePixel},
        {"an override of scale 2 beats its own scale 1", true, true, true, kWhitePixel},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "pick" + std::to_string(n++) + ".png";
        put(false, 1, name, 10, 0xffff0000);
        if (c.resTwice) put(false, 2, name, 10, 0xff00ff00);
        if (c.overrideOnce) put(true, 1, name, 10, 0xff0000ff);
        if (c.overrideTwice) put(true, 2, name, 10, 0xffffffff);
        atScale(2);
        gv::Sprite* s = gv::Sprite::create(name);
        ASSERT_NE(s, nullptr) << c.name;
        s->setPosition(400, 240);
        show(s);
        draw();
        EXPECT_EQ(at(400, 240), c.shows) << c.name;
        EXPECT_EQ(s->getContentSize(), gv::Size(10, 10)) << c.name;
    }
}

// The output moves between scales (a window dragged to another screen): the same sprite shows
// the other scale's file at its next draw, keeping its size; no picture is decoded before it is
// drawn at a scale, and one whose file of that scale does not decode shows its scale-1 file,
// said the first time only.
TEST_F(ArtScaleTest, PicturesFollowTheOutputAtTheirNextDraw) {
    put(false, 1, "move.png", 20, 0xffff0000);
    put(false, 2, "move.png", 20, 0xff00ff00);
    put(false, 1, "broken.png", 20, 0xff0000ff);
    std::ofstream(res_ + "/2x/broken.png") << "not a picture";
    gv::Sprite* moving = gv::Sprite::create("move.png");
    gv::Sprite* broken = gv::Sprite::create("broken.png");
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(broken, nullptr);
    moving->setPosition(300, 240);
    broken->setPosition(500, 240);
    gv::Node* both = gv::Node::create();
    both->addChild(moving);
    both->addChild(broken);
    show(both);
    gv::Log::instance().take();

    bool told = false;
    for (int scale : {1, 2, 1, 2}) {
        atScale(scale);
        EXPECT_TRUE(gv::Log::instance().take().empty()) << "decoded before it was drawn";
        draw();
        EXPECT_EQ(at(300, 240), scale == 2 ? kGreenPixel : kRedPixel) << "at scale " << scale;
        EXPECT_EQ(at(500, 240), kBluePixel) << "at scale " << scale;
        EXPECT_EQ(moving->getContentSize(), gv::Size(20, 20));
        const auto said = gv::Log::instance().take();
        if (scale == 2 && !told) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find("Picture not readable: broken.png at scale 2"), std::string::npos) << said[0];
            told = true;
        } else {
            EXPECT_TRUE(said.empty()) << said.front();
        }
    }
}

// A folder that may hold only some scales' art (the page fetches the art of the scale it draws
// at): a picture without its scale-1 file comes from the nearest scale there is, the finer of
// two as near, and keeps its design size. Elsewhere such a picture is missing.
TEST_F(ArtScaleTest, WithoutItsScaleOneFileAPictureComesFromTheNearestScaleThere) {
    atScale(2);
    put(false, 2, "unlisted.png", 10, 0xff00ff00);
    EXPECT_EQ(gv::Sprite::create("unlisted.png"), nullptr) << "a folder of every scale lacks it";
    gv::Files::instance().setSomeScalesOnly(true);
    struct Case {
        const char* name;
        bool twice, thrice;
        int drawnAt;
        Pixel shows;
    };
    const Case cases[] = {
        {"only scale 2, drawn at 1", true, false, 1, kGreenPixel},
        {"only scale 2, drawn at 3", true, false, 3, kGreenPixel},
        {"only scale 3, drawn at 1", false, true, 1, kBluePixel},
        {"only scale 3, drawn at 2", false, true, 2, kBluePixel},
        {"scales 2 and 3, drawn at 1: the nearer", true, true, 1, kGreenPixel},
        {"scales 2 and 3, drawn at 3: its own", true, true, 3, kBluePixel},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "partial" + std::to_string(n++) + ".png";
        if (c.twice) put(false, 2, name, 10, 0xff00ff00);
        if (c.thrice) put(false, 3, name, 10, 0xff0000ff);
        atScale(c.drawnAt);
        gv::Sprite* s = gv::Sprite::create(name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->getContentSize(), gv::Size(10, 10)) << c.name;
        s->setPosition(400, 240);
        show(s);
        draw();
        EXPECT_EQ(at(400, 240), c.shows) << c.name;
    }
}

// The file of the scale drawn at comes later (a package of pictures arriving): the picture
// drawn from another scale's file meanwhile takes its own once told the art arrived, not
// before (no look at the folder at every draw), and keeps its size.
TEST_F(ArtScaleTest, APictureDrawnFromAnotherScaleTakesItsOwnOnceTheArtArrives) {
    gv::Files::instance().setSomeScalesOnly(true);
    struct Case {
        const char* name;
        int had;  // the scale of the one file there at first
        Uint32 first;
        Pixel before;
    };
    const Case cases[] = {
        {"the scale-1 file stretched", 1, 0xffff0000, kRedPixel},
        {"the scale-3 file shrunk", 3, 0xff0000ff, kBluePixel},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "arriving" + std::to_string(n++) + ".png";
        put(false, c.had, name, 10, c.first);
        atScale(2);
        gv::Sprite* s = gv::Sprite::create(name);
        ASSERT_NE(s, nullptr) << c.name;
        s->setPosition(400, 240);
        show(s);
        draw();
        EXPECT_EQ(at(400, 240), c.before) << c.name;
        put(false, 2, name, 10, 0xff00ff00);
        draw();
        EXPECT_EQ(at(400, 240), c.before) << c.name << ": until told";
        gv::TextureCache::instance().artArrived();
        draw();
        EXPECT_EQ(at(400, 240), kGreenPixel) << c.name;
        EXPECT_EQ(s->getContentSize(), gv::Size(10, 10)) << c.name;
    }
}

// A decoder working beside the game, as the page's: each file is there only at the second ask.
class LateDecoder : public gv::ImageDecoder {
public:
    Result decode(const std::string& path, gv::Image& out, std::string& error) override {
        if (asked_.insert(path).second) return Result::Later;
        return png_.decode(path, out, error);
    }

private:
    std::set<std::string> asked_;
    gv::PngImageDecoder png_;
};

// A picture not decoded yet is not drawn, and drawn at the next frame; one whose own scale's
// file came is drawn from the file in hand until that file is decoded.
TEST_F(ArtScaleTest, APictureStillBeingDecodedIsDrawnOnceItIsIn) {
    gv::Backends::setImageDecoder(std::make_unique<LateDecoder>());
    gv::Files::instance().setSomeScalesOnly(true);
    put(false, 1, "late.png", 10, 0xffff0000);
    atScale(2);
    gv::Sprite* s = gv::Sprite::create("late.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(400, 240);
    show(s);
    draw();
    EXPECT_EQ(at(400, 240), kBlackPixel) << "not decoded yet";
    draw();
    EXPECT_EQ(at(400, 240), kRedPixel) << "the scale-1 file, stretched";
    put(false, 2, "late.png", 10, 0xff00ff00);
    gv::TextureCache::instance().artArrived();
    draw();
    EXPECT_EQ(at(400, 240), kRedPixel) << "the scale-2 file is being decoded";
    draw();
    EXPECT_EQ(at(400, 240), kGreenPixel);
}

// Where the folder holds some scales only (the page's), a picture it lists but has no file of
// yet is on its way: it has its listed size at once, nothing drawn and nothing said, and is
// drawn once a file of it comes. Where every scale is there, a listed picture without a file
// is missing: its stand-in, said once.
TEST_F(ArtScaleTest, AListedPictureWithoutAFileYetIsDrawnOnceOneComes) {
    {
        std::ofstream sizes(res_ + "/pictures.json");
        sizes << R"({"coming.png": [10, 10]})";
    }
    struct Case {
        const char* name;
        bool someScalesOnly;
        const char* said;  // nullptr: nothing
        Pixel once;        // after its file of scale 2 came
    };
    const Case cases[] = {
        {"on its way", true, nullptr, kGreenPixel},
        {"missing", false, "Picture not found: coming.png", kBlackPixel},
    };
    for (const Case& c : cases) {
        gv::TextureCache::instance().removeAllTextures();
        std::filesystem::remove(res_ + "/2x/coming.png");
        gv::Files::instance().setSomeScalesOnly(c.someScalesOnly);
        atScale(2);
        gv::Log::instance().take();
        gv::Sprite* s = gv::Sprite::create("coming.png");
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->getContentSize(), gv::Size(10, 10)) << c.name;
        const auto said = gv::Log::instance().take();
        if (c.said) {
            ASSERT_EQ(said.size(), 1u) << c.name;
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << c.name << ": " << said[0];
        }
        s->setPosition(400, 240);
        show(s);
        draw();
        EXPECT_EQ(at(400, 240), kBlackPixel) << c.name;
        put(false, 2, "coming.png", 10, 0xff00ff00);
        draw();
        EXPECT_EQ(at(400, 240), c.once) << c.name;
    }
}

// Notes the pictures it is asked to draw.
class TextureNotes : public gv::Renderer {
public:
    const char* name() const override { return "notes"; }
    gv::Size targetSize() const override { return gv::Director::instance().getOutputSize(); }
    void clear(gv::Color3B) override { drawn.clear(); }
    void drawTexture(gv::Texture* texture, const gv::Rect&, gv::Size quad, const gv::Affine&, gv::Color3B, unsigned char,
                     bool, bool) override {
        drawn.push_back({texture, quad});
    }
    void drawTriangles(gv::Texture*, const std::vector<Vertex>&, gv::Color3B, unsigned char) override {}
    void fillRect(const gv::Rect&, const gv::Affine&, gv::Color3B, unsigned char) override {}
    void present() override {}
    std::vector<std::pair<gv::Texture*, gv::Size>> drawn;
};

// Text is rasterised for the output's pixels and drawn over its box in design units: the same
// box at every scale, holding that many more pixels; a change of scale rasterises it anew.
TEST_F(ArtScaleTest, TextIsRasterisedAtTheOutputsScaleInTheSameBox) {
    gv::Label* label = gv::Label::create("Served", "Arial", 30);
    ASSERT_NE(label, nullptr);
    show(label);
    const gv::Size box = label->getContentSize();
    ASSERT_GT(box.width, 0);
    TextureNotes notes;
    for (float scale : {1.0f, 2.0f, 3.0f, 1.6f}) {
        gv::Director::instance().setOutputSize({800 * scale, 480 * scale});
        gv::Director::instance().drawScene(notes);
        ASSERT_EQ(notes.drawn.size(), 1u);
        const auto [text, quad] = notes.drawn[0];
        EXPECT_EQ(label->getContentSize(), box) << "at scale " << scale;
        EXPECT_EQ(quad, box) << "at scale " << scale;
        EXPECT_FLOAT_EQ(text->pixelScale(), scale);
        const gv::Image* pixels = text->image();
        ASSERT_NE(pixels, nullptr);
        // Letters placed on whole pixels at each size make the line a few pixels apart.
        EXPECT_NEAR(pixels->width, box.width * scale, 0.03 * box.width * scale) << "at scale " << scale;
        EXPECT_NEAR(pixels->height, box.height * scale, 0.03 * box.height * scale) << "at scale " << scale;
    }
}

}  // namespace
}  // namespace gvtest
