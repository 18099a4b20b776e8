#include "RenderFixture.h"

#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace gvtest {
namespace {

class SpriteTest : public RenderTest {};

TEST_F(SpriteTest, DrawsItsPictureWhereItStands) {
    writeSolid("red.png", 100, 50, 0xffff0000);
    gv::Sprite* s = gv::Sprite::create("red.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), gv::Size(100, 50));
    EXPECT_EQ(s->imageName(), "red.png");
    s->setPosition(200, 100);  // anchor in the middle: covers x 150..250, y 75..125
    show(s);
    draw();
    EXPECT_EQ(at(151, 76), kRedPixel);
    EXPECT_EQ(at(249, 124), kRedPixel);
    EXPECT_EQ(at(148, 100), kBlackPixel);
    EXPECT_EQ(at(200, 127), kBlackPixel);
    EXPECT_EQ(at(252, 100), kBlackPixel);
}

TEST_F(SpriteTest, MissingOrBrokenPictureGivesNullAndOneLogLine) {
    writeFile("broken.png", "this is not a picture");
    for (const char* name : {"nowhere.png", "broken.png"}) {
        SCOPED_TRACE(name);
        gv::Log::instance().take();
        EXPECT_EQ(gv::Sprite::create(name), nullptr);
        const auto lines = gv::Log::instance().take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        EXPECT_EQ(gv::SpriteFrame::createWithFile(name), nullptr);
    }
    EXPECT_EQ(gv::Sprite::createWithSpriteFrame(nullptr), nullptr);
}

// Pictures are decoded when first drawn. One cut short is still refused when it is loaded;
// one whose chunks are whole but whose pixels are damaged keeps its size, is said once when it
// would be drawn, and leaves the rest of the frame.
TEST_F(SpriteTest, DamagedPngIsRefusedAtLoadOrSaidOnceAtItsFirstDraw) {
    writeSolid("whole.png", 60, 30, 0xffff0000);
    std::string bytes;
    {
        std::ifstream in(pictures_ + "/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t pixels = bytes.find("IDAT");
    ASSERT_NE(pixels, std::string::npos);
    writeFile("cut.png", bytes.substr(0, pixels + 10));  // header whole, pixels cut short
    std::string damaged = bytes;
    for (std::size_t i = pixels + 6; i < pixels + 14; ++i) damaged[i] = static_cast<char>(~damaged[i]);
    writeFile("damaged.png", damaged);

    gv::Log::instance().take();
    EXPECT_EQ(gv::Sprite::create("cut.png"), nullptr);
    auto lines = gv::Log::instance().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Picture not readable: cut.png"), std::string::npos) << lines[0];

    gv::Sprite* bad = gv::Sprite::create("damaged.png");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getContentSize(), gv::Size(60, 30));
    EXPECT_TRUE(gv::Log::instance().take().empty());
    gv::Sprite* whole = gv::Sprite::create("whole.png");
    ASSERT_NE(whole, nullptr);
    bad->setPosition(100, 100);
    whole->setPosition(300, 100);
    gv::Node* both = gv::Node::create();
    both->addChild(bad);
    both->addChild(whole);
    show(both);
    gv::Log::instance().take();
    draw();
    draw();
    lines = gv::Log::instance().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Picture not readable: damaged.png"), std::string::npos) << lines[0];
    EXPECT_EQ(at(100, 100), kBlackPixel);
    EXPECT_EQ(at(300, 100), kRedPixel);
}

// The page's pictures are WebP: the size comes from the header of each of its three kinds
// (lossless, extended, lossy) without decoding, and a file shorter than its header says is
// refused at load as a PNG cut short is. The pixels here are no real picture: the size is all
// a load reads.
TEST_F(SpriteTest, WebpSizeComesFromItsHeaderAndOneCutShortIsRefused) {
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    // RIFF, its length, WEBP, then the first chunk's kind, its length and `body`, padded.
    auto webp = [&](const std::string& kind, const std::string& body) {
        std::string chunk = kind + le(static_cast<std::uint32_t>(body.size()), 4) + body;
        chunk.resize(chunk.size() + 32, '\0');
        return "RIFF" + le(static_cast<std::uint32_t>(4 + chunk.size()), 4) + "WEBP" + chunk;
    };
    const std::uint32_t losslessSides = (60 - 1) | ((30 - 1) << 14);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const std::string lossless = webp("VP8L", "\x2f" + le(losslessSides, 4));
    const std::vector<Case> cases = {
        {"lossless", lossless, true},
        {"extended", webp("VP8X", std::string(4, '\0') + le(60 - 1, 3) + le(30 - 1, 3)), true},
        {"lossy", webp("VP8 ", std::string(3, '\0') + "\x9d\x01\x2a" + le(60, 2) + le(30, 2)), true},
        {"cut short", lossless.substr(0, lossless.size() - 1), false},
        {"no WebP", "RIFF" + le(40, 4) + "WAVE" + std::string(40, '\0'), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "kind" + std::to_string(n++) + ".png";
        writeFile(name, c.bytes);
        gv::Sprite* s = gv::Sprite::create(name);
        EXPECT_EQ(s != nullptr, c.loads) << c.name;
        if (s) {
            EXPECT_EQ(s->getContentSize(), gv::Size(60, 30)) << c.name;
        }
    }
}

// The chunk walk of a picture larger than one read of its header: a long chunk before the
// pixels puts the rest of the file past the first read, where a cut must still be found.
TEST_F(SpriteTest, LargePngIsCheckedToItsEndMarker) {
    writeSolid("small.png", 40, 20, 0xffff0000);
    std::string bytes;
    {
        std::ifstream in(pictures_ + "/small.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    constexpr std::size_t kAfterHeader = 8 + 12 + 13, kNoteBytes = 200000;
    // A private chunk the decoder skips, with its checksum right so that it skips it quietly.
    std::string note = {0, 0, 0, 0, 'g', 'v', 'N', 't'};
    for (int shift = 0; shift < 4; ++shift) note[3 - shift] = static_cast<char>((kNoteBytes >> (8 * shift)) & 0xff);
    note += std::string(kNoteBytes, 'n');
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 4; i < note.size(); ++i) {
        crc ^= static_cast<unsigned char>(note[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int shift = 3; shift >= 0; --shift) note += static_cast<char>((crc >> (8 * shift)) & 0xff);
    const std::string large = bytes.substr(0, kAfterHeader) + note + bytes.substr(kAfterHeader);
    const struct {
        const char* name;
        std::string content;
        bool loads;
    } cases[] = {
        {"large.png", large, true},
        {"large-cut-in-note.png", large.substr(0, kAfterHeader + 150000), false},
        {"large-cut-in-pixels.png", large.substr(0, large.find("IDAT") + 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.content);
        gv::Sprite* s = gv::Sprite::create(c.name);
        EXPECT_EQ(s != nullptr, c.loads);
        if (s) {
            EXPECT_EQ(s->getContentSize(), gv::Size(40, 20));
        }
    }
}

struct LookCase {
    const char* name;
    std::function<void(gv::Sprite*)> change;
    gv::Vec2 probe;  // design point
    Pixel expected;
};

// A 40 x 20 picture, red on the left, blue on the right, at (400, 240).
TEST_F(SpriteTest, TintOpacityScaleRotationAndFlip) {
    writeHalves("halves.png", 40, 20);
    const LookCase cases[] = {
        {"plain left", [](gv::Sprite*) {}, {385, 240}, kRedPixel},
        {"plain right", [](gv::Sprite*) {}, {415, 240}, kBluePixel},
        {"tint keeps only the green channel", [](gv::Sprite* s) { s->setColor({0, 255, 255}); }, {385, 240}, kBlackPixel},
        {"tint halves red", [](gv::Sprite* s) { s->setColor({128, 128, 128}); }, {385, 240}, {128, 0, 0, 255}},
        {"opacity blends with the black below", [](gv::Sprite* s) { s->setOpacity(128); }, {385, 240}, {128, 0, 0, 255}},
        {"opacity zero draws nothing", [](gv::Sprite* s) { s->setOpacity(0); }, {385, 240}, kBlackPixel},
        {"scale 2 reaches farther", [](gv::Sprite* s) { s->setScale(2); }, {365, 240}, kRedPixel},
        {"scale 2 reaches higher", [](gv::Sprite* s) { s->setScale(2); }, {385, 258}, kRedPixel},
        {"unscaled stops at its edge", [](gv::Sprite*) {}, {365, 240}, kBlackPixel},
        {"rotated 90 clockwise: left half on top", [](gv::Sprite* s) { s->setRotation(90); }, {400, 255}, kRedPixel},
        {"rotated 90 clockwise: right half below", [](gv::Sprite* s) { s->setRotation(90); }, {400, 225}, kBluePixel},
        {"rotated 90: no longer wide", [](gv::Sprite* s) { s->setRotation(90); }, {385, 240}, kBlackPixel},
        {"flipX swaps the halves", [](gv::Sprite* s) { s->setFlipX(true); }, {385, 240}, kBluePixel},
        {"negative scale mirrors too", [](gv::Sprite* s) { s->setScaleX(-1); }, {385, 240}, kBluePixel},
        {"flipX and negative scale cancel", [](gv::Sprite* s) { s->setFlipX(true); s->setScaleX(-1); }, {385, 240}, kRedPixel},
        {"invisible", [](gv::Sprite* s) { s->setVisible(false); }, {385, 240}, kBlackPixel},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        gv::Sprite* s = gv::Sprite::create("halves.png");
        ASSERT_NE(s, nullptr);
        s->setPosition(400, 240);
        c.change(s);
        show(s);
        draw();
        const Pixel p = at(c.probe.x, c.probe.y);
        EXPECT_NEAR(p.r, c.expected.r, 2) << p;
        EXPECT_NEAR(p.g, c.expected.g, 2) << p;
        EXPECT_NEAR(p.b, c.expected.b, 2) << p;
    }
}

TEST_F(SpriteTest, SkewedSpriteIsDrawnAsAParallelogram) {
    writeSolid("white.png", 100, 100, 0xffffffff);
    gv::Sprite* s = gv::Sprite::create("white.png");
    s->setPosition(400, 240);
    s->setSkewX(30);
    show(s);
    draw();
    EXPECT_EQ(at(400, 240), kWhitePixel);
    const int lit = litPixels();
    // Skewing keeps the area of the quad (within rounding of its edges).
    EXPECT_NEAR(lit, 100 * 100, 400);
    // A skewed square leaves corners of the upright one empty.
    int cornersLit = 0;
    for (gv::Vec2 corner : {gv::Vec2(352, 192), gv::Vec2(448, 192), gv::Vec2(352, 288), gv::Vec2(448, 288)})
        cornersLit += at(corner.x, corner.y) == kWhitePixel;
    EXPECT_LT(cornersLit, 4);
}

TEST_F(SpriteTest, DesignSpaceFillsATargetOfAnotherSize) {
    writeSolid("red.png", 100, 50, 0xffff0000);
    useTarget(1200, 720);  // 1.5 x in both directions
    gv::Sprite* s = gv::Sprite::create("red.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    show(s);
    draw();
    // Bottom-left corner of the design space is the bottom-left of the target.
    EXPECT_EQ(target_->pixelAt(0, 719), kRedPixel);
    EXPECT_EQ(target_->pixelAt(149, 720 - 75), kRedPixel);
    EXPECT_EQ(target_->pixelAt(151, 719), kBlackPixel);
    EXPECT_EQ(target_->pixelAt(0, 720 - 77), kBlackPixel);
}

TEST_F(SpriteTest, DisplayFrameChangesPictureSizeAndName) {
    writeHalves("halves.png", 40, 20);
    writeSolid("green.png", 10, 30, 0xff00ff00);
    gv::Sprite* s = gv::Sprite::create("halves.png");
    gv::SpriteFrame* green = gv::SpriteFrame::createWithFile("green.png");
    ASSERT_NE(green, nullptr);
    s->setDisplayFrame(green);
    EXPECT_TRUE(s->isFrameDisplayed(green));
    EXPECT_EQ(s->getContentSize(), gv::Size(10, 30));
    EXPECT_EQ(s->imageName(), "green.png");

    // A frame of part of a picture: the right half only.
    gv::Texture* t = gv::TextureCache::instance().addImage("halves.png");
    gv::SpriteFrame* right = gv::SpriteFrame::create(t, gv::Rect(20, 0, 20, 20), "halves.png");
    s->setDisplayFrame(right);
    EXPECT_EQ(s->getContentSize(), gv::Size(20, 20));
    s->setPosition(400, 240);
    show(s);
    draw();
    EXPECT_EQ(at(392, 240), kBluePixel);
    EXPECT_EQ(at(408, 240), kBluePixel);
    EXPECT_EQ(at(412, 240), kBlackPixel);
}

TEST_F(SpriteTest, TexturesSurviveANewRendererAndAReload) {
    writeSolid("red.png", 50, 50, 0xffff0000);
    gv::Sprite* s = gv::Sprite::create("red.png");
    s->setPosition(400, 240);
    show(s);
    draw();
    ASSERT_EQ(at(400, 240), kRedPixel);

    useTarget(800, 480);  // the old renderer and its uploaded textures are gone
    draw();
    EXPECT_EQ(at(400, 240), kRedPixel);

    gv::TextureCache::instance().reloadAllTextures();
    draw();
    EXPECT_EQ(at(400, 240), kRedPixel);
}

TEST_F(SpriteTest, CacheLoadsEachPictureOnceAndKeepsUsedOnesAlive) {
    writeSolid("red.png", 8, 8, 0xffff0000);
    gv::TextureCache& cache = gv::TextureCache::instance();
    gv::Texture* first = cache.addImage("red.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage("red.png"), first);
    EXPECT_EQ(cache.textureForKey("red.png"), first);
    EXPECT_EQ(first->size().width, 8);
    EXPECT_EQ(first->fileName(), "red.png");

    gv::Sprite* s = gv::Sprite::create("red.png");
    s->setPosition(400, 240);
    show(s);
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.textureForKey("red.png"), nullptr);
    draw();  // the sprite still holds its picture
    EXPECT_EQ(at(400, 240), kRedPixel);
}

// A file's whole picture is one frame however often it is asked for, until the cache lets go
// of its pictures: then the file is read again, as it is now.
TEST_F(SpriteTest, AFilesFrameIsSharedUntilTheCacheLetsGo) {
    writeSolid("red.png", 8, 8, 0xffff0000);
    gv::TextureCache& cache = gv::TextureCache::instance();
    gv::RefPtr<gv::SpriteFrame> first(gv::SpriteFrame::createWithFile("red.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gv::SpriteFrame::createWithFile("red.png"), first.get());
    EXPECT_EQ(first->getTexture(), cache.textureForKey("red.png"));
    cache.removeAllTextures();
    writeSolid("red.png", 12, 6, 0xffff0000);
    gv::SpriteFrame* again = gv::SpriteFrame::createWithFile("red.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first.get());
    EXPECT_EQ(again->getRect(), gv::Rect(0, 0, 12, 6));
    EXPECT_EQ(first->getRect(), gv::Rect(0, 0, 8, 8)) << "a frame in hand never changes";
}

TEST_F(SpriteTest, OverrideFolderReplacesAResource) {
    // The fixture's picture folder is the override folder; a second one stands for res/.
    const std::string res = env_.dataDir + "/res";
    std::filesystem::create_directories(res);
    writeSolid("swap.png", 4, 4, 0xff0000ff);
    std::filesystem::rename(pictures_ + "/swap.png", res + "/swap.png");
    writeSolid("swap.png", 6, 6, 0xffff0000);
    gv::Files::instance().setResourceDir(res);
    gv::Texture* t = gv::TextureCache::instance().addImage("swap.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size().width, 6);
}

struct StandInCase {
    const char* name;
    gv::Size size;  // zero: no stand-in
    const char* said;
};

// A picture the resource folder lists but cannot give keeps its listed size: a clear box with
// a faint frame stands in, so whatever is laid out or tapped by its size still works. Names
// the list does not know (or gives no usable size) are refused as before.
TEST_F(SpriteTest, ListedPictureThatCannotBeLoadedGetsAFramedStandInOfItsSize) {
    writeSolid("whole.png", 60, 30, 0xffff0000);
    std::string bytes;
    {
        std::ifstream in(pictures_ + "/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    writeFile("cut.png", bytes.substr(0, bytes.size() / 2));
    writeFile("broken.png", "this is not a picture");
    writeFile("pictures.json", R"({"gone.png": [120, 40], "broken.png": [30, 20], "cut.png": [60, 30],
                                   "flat.png": [0, 30], "odd.png": "big", "whole.png": [10, 10]})");
    const StandInCase cases[] = {
        {"gone.png", gv::Size(120, 40), "Picture not found: gone.png"},
        {"broken.png", gv::Size(30, 20), "Picture not readable: broken.png"},
        {"cut.png", gv::Size(60, 30), "Picture not readable: cut.png"},
        {"flat.png", gv::Size(), "Picture not found: flat.png"},
        {"odd.png", gv::Size(), "Picture not found: odd.png"},
        {"unlisted.png", gv::Size(), "Picture not found: unlisted.png"},
        {"whole.png", gv::Size(60, 30), nullptr},  // a readable picture keeps its own size
    };
    for (const StandInCase& c : cases) {
        SCOPED_TRACE(c.name);
        gv::Log::instance().take();
        gv::Sprite* s = gv::Sprite::create(c.name);
        ASSERT_EQ(s != nullptr, c.size.width > 0);
        if (s) {
            EXPECT_EQ(s->getContentSize(), c.size);
        }
        const auto lines = gv::Log::instance().take();
        if (!c.said) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
        if (s) {
            gv::TextureCache& cache = gv::TextureCache::instance();
            EXPECT_EQ(cache.addImage(c.name), cache.textureForKey(c.name));
            EXPECT_TRUE(gv::Log::instance().take().empty()) << "said again";
        }
    }

    gv::Sprite* gone = gv::Sprite::create("gone.png");
    gone->setPosition(400, 240);  // covers x 340..460, y 220..260
    show(gone);
    draw();
    const Pixel frame = at(341, 240), inside = at(400, 240), outside = at(337, 240);
    EXPECT_EQ(frame.r, frame.g);
    EXPECT_GT(frame.r, 40);   // seen over the black below
    EXPECT_LT(frame.r, 160);  // but faint
    EXPECT_EQ(at(400, 259), frame);
    EXPECT_EQ(inside, kBlackPixel);
    EXPECT_EQ(outside, kBlackPixel);
}

struct ListedLengthCase {
    const char* what;
    std::string bytes;    // the file in the resource folder
    gv::Size size;        // at load
    const char* saidAtLoad;
    const char* saidAtDraw;
    Pixel drawn;
};

// The resource folder's list gives each picture's size and the length of its file. A file of
// exactly that length is taken at the listed size without a look inside; the decoding at its
// first draw finds any damage, said once. A file of another length is read as an unlisted one:
// one cut short is refused at load (its stand-in keeps the listed size), another picture put
// in its place keeps its own size.
TEST_F(SpriteTest, AFileOfItsListedLengthIsTakenAtItsListedSizeAndAnyOtherIsRead) {
    writeSolid("whole.png", 60, 30, 0xffff0000);
    writeSolid("other.png", 20, 10, 0xff0000ff);
    std::string whole, other;
    {
        std::ifstream in(pictures_ + "/whole.png", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
        std::ifstream in2(pictures_ + "/other.png", std::ios::binary);
        other.assign(std::istreambuf_iterator<char>(in2), {});
    }
    const std::size_t pixels = whole.find("IDAT");
    ASSERT_NE(pixels, std::string::npos);
    std::string damaged = whole;
    for (std::size_t i = pixels + 6; i < pixels + 14; ++i) damaged[i] = static_cast<char>(~damaged[i]);
    const ListedLengthCase cases[] = {
        {"as listed", whole, gv::Size(60, 30), nullptr, nullptr, kRedPixel},
        {"damaged inside, as long as listed", damaged, gv::Size(60, 30), nullptr, "Picture not readable: pic.png",
         kBlackPixel},
        {"cut short", whole.substr(0, pixels + 10), gv::Size(60, 30), "Picture not readable: pic.png", nullptr,
         kBlackPixel},
        {"another picture in its place", other, gv::Size(20, 10), nullptr, nullptr, kBluePixel},
    };
    // The list is the resource folder's; nothing overrides it.
    gv::Files::instance().setOverrideDir("");
    gv::Files::instance().setResourceDir(pictures_);
    writeFile("pictures.json", R"({"pic.png": [60, 30, )" + std::to_string(whole.size()) + "]}");
    for (const ListedLengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        gv::TextureCache::instance().removeAllTextures();
        writeFile("pic.png", c.bytes);
        gv::Log::instance().take();
        gv::Sprite* s = gv::Sprite::create("pic.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), c.size);
        auto said = gv::Log::instance().take();
        ASSERT_EQ(said.size(), c.saidAtLoad ? 1u : 0u);
        if (c.saidAtLoad) {
            EXPECT_NE(said[0].find(c.saidAtLoad), std::string::npos) << said[0];
        }
        s->setPosition(400, 240);
        show(s);
        draw();
        draw();
        said = gv::Log::instance().take();
        ASSERT_EQ(said.size(), c.saidAtDraw ? 1u : 0u);
        if (c.saidAtDraw) {
            EXPECT_NE(said[0].find(c.saidAtDraw), std::string::npos) << said[0];
        }
        EXPECT_EQ(at(400, 240), c.drawn);
    }
}

TEST_F(SpriteTest, ScreenshotIsAPngOfTheTarget) {
    writeSolid("red.png", 50, 50, 0xffff0000);
    gv::Sprite* s = gv::Sprite::create("red.png");
    s->setPosition(400, 240);
    show(s);
    draw();
    const std::string file = env_.dataDir + "/shot.png";
    ASSERT_TRUE(target_->savePng(file));
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 800);
    EXPECT_EQ(back->h, 480);
    SDL_FreeSurface(back);
    gv::Log::instance().take();
    EXPECT_FALSE(target_->savePng(env_.dataDir + "/no/such/folder/shot.png"));
    EXPECT_EQ(gv::Log::instance().take().size(), 1u);
}

}  // namespace
}  // namespace gvtest
