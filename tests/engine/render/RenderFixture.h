#pragma once
// A headless engine with an offscreen target and a folder of pictures made by the test itself.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/PngFile.h"
#include "gv/Engine.h"

namespace gv {
inline std::ostream& operator<<(std::ostream& os, const OffscreenRenderer::Pixel& p) {
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace gv

namespace gvtest {

using Pixel = gv::OffscreenRenderer::Pixel;

constexpr Pixel kBlackPixel{0, 0, 0, 255};
constexpr Pixel kRedPixel{255, 0, 0, 255};
constexpr Pixel kGreenPixel{0, 255, 0, 255};
constexpr Pixel kBluePixel{0, 0, 255, 255};
constexpr Pixel kWhitePixel{255, 255, 255, 255};

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        pictures_ = env_.dataDir + "/pictures";
        std::filesystem::create_directories(pictures_);
        gv::Files::instance().setOverrideDir(pictures_);
    }

    // A picture whose pixel (x, y) (origin top-left) is colourAt(x, y) as 0xAARRGGBB.
    void writePicture(const std::string& name, int w, int h, const std::function<Uint32(int x, int y)>& colourAt) {
        gv::Image picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Uint32 argb = colourAt(x, y);
                std::uint8_t* p = picture.row(y) + x * 4;
                p[0] = static_cast<std::uint8_t>(argb >> 16), p[1] = static_cast<std::uint8_t>(argb >> 8);
                p[2] = static_cast<std::uint8_t>(argb), p[3] = static_cast<std::uint8_t>(argb >> 24);
            }
        std::string error;
        ASSERT_TRUE(gv::PngFile::write(picture, pictures_ + "/" + name, error)) << error;
    }
    void writeSolid(const std::string& name, int w, int h, Uint32 argb) {
        writePicture(name, w, h, [argb](int, int) { return argb; });
    }
    // Left half red, right half blue.
    void writeHalves(const std::string& name, int w, int h) {
        writePicture(name, w, h, [w](int x, int) { return x < w / 2 ? 0xffff0000u : 0xff0000ffu; });
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        FILE* f = std::fopen((pictures_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // Runs a scene holding `node` (at design positions, the scene at the origin).
    gv::Scene* show(gv::Node* node) {
        gv::Scene* scene = gv::Scene::create();
        scene->addChild(node);
        env_.run(scene);
        return scene;
    }
    // Draws the running scene onto a black target.
    void draw() {
        target_->clear(gv::kBlack);
        gv::Director::instance().drawScene(*target_);
    }
    Pixel at(float designX, float designY) const { return target_->pixelAtDesign(designX, designY); }
    // Pixels of the target that are not black.
    int litPixels() const {
        int n = 0;
        for (int y = 0; y < target_->surface()->h; ++y)
            for (int x = 0; x < target_->surface()->w; ++x)
                if (!(target_->pixelAt(x, y) == kBlackPixel)) ++n;
        return n;
    }
    void useTarget(int w, int h) { target_ = std::make_unique<gv::OffscreenRenderer>(w, h); }

    TestEnv env_;
    std::string pictures_;
    std::unique_ptr<gv::OffscreenRenderer> target_ = std::make_unique<gv::OffscreenRenderer>();
};

}  // namespace gvtest
