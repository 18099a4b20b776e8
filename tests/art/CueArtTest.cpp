// The clear cues as drawn, for a player who cannot tell the food's colours apart: each mark of
// doneness far from the others in grey, by its shape and its fill, at every scale; on the
// grill, in a screenshot made grey, the marks of a raw, a cooked and a burnt steak stand apart;
// and a selection's outline shows dark and light where the marker alone is a pale glow.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Pixels.h"
#include "TestEnv.h"
#include "backends/headless/OffscreenRenderer.h"
#include "data/PreferenceKeys.h"
#include "stations/ClearCues.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

namespace {

using gvtest::Pixels;
using H = RQGameViewHamburgLayer;
using D = ClearCues::Doneness;

// How light a colour looks, 0 to 255, as a grey screenshot shows it.
double grey(unsigned char r, unsigned char g, unsigned char b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

std::string folderOf(int scale) { return scale == 1 ? GV_RES_DIR : std::string(GV_RES_DIR) + "/" + std::to_string(scale) + "x"; }

constexpr std::array<D, 3> kDonenesses{D::Raw, D::Cooked, D::Burnt};
const char* nameOf(D d) { return d == D::Raw ? "raw" : d == D::Cooked ? "cooked" : "burnt"; }

// Apart in grey: two marks differ by more than a quarter of the way from black to white in at
// least two fifths of their pixels (laid on a mid-grey ground, the corners they leave clear
// alike).
constexpr double kGreyApart = 64;
constexpr double kPixelsApart = 0.4;

// The mark's pixels in grey, laid on the ground.
std::vector<double> greyPixels(const Pixels& mark, double ground) {
    std::vector<double> out;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x) {
            const SDL_Color c = mark.at(x, y);
            const double a = c.a / 255.0;
            out.push_back(grey(c.r, c.g, c.b) * a + ground * (1 - a));
        }
    return out;
}

double fractionApart(const std::vector<double>& a, const std::vector<double>& b) {
    int apart = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) apart += std::abs(a[i] - b[i]) > kGreyApart;
    return a.empty() ? 0 : static_cast<double>(apart) / static_cast<double>(a.size());
}

TEST(CueArt, MarksStandApartInGreyAtEveryScale) {
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        std::array<std::vector<double>, 3> greys;
        for (std::size_t i = 0; i < kDonenesses.size(); ++i) {
            const Pixels mark(ClearCues::markPicture(kDonenesses[i]), folderOf(scale));
            ASSERT_TRUE(mark.loaded()) << nameOf(kDonenesses[i]);
            ASSERT_EQ(mark.width(), 22 * scale);
            greys[i] = greyPixels(mark, 128);
        }
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < 3; ++j)
                EXPECT_GE(fractionApart(greys[i], greys[j]), kPixelsApart)
                    << nameOf(kDonenesses[i]) << " and " << nameOf(kDonenesses[j]);
    }
}

class GreyGrill : public ::testing::Test {
protected:
    void start(int scale, bool clearCues) {
        gv::PreferenceStore::instance().setBool(prefs::kClearCues, clearCues);
        gv::Director::instance().setOutputSize({800.0f * scale, 480.0f * scale});
        target.emplace(800 * scale, 480 * scale);
        gv::Scene* scene = gv::Scene::create();
        grill = H::create();
        scene->addChild(grill);
        env.run(scene);
        grill->setIsRunInBackground(false);
    }
    void draw() {
        target->clear(gv::kBlack);
        gv::Director::instance().drawScene(*target);
    }
    // The screen's pixels in grey over a node's box, at the output's own pixels.
    std::vector<double> greyOver(const gv::Node* node) const {
        const gv::Rect box = node->boundingBox();
        const gv::Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
        const float step = 1.0f / gv::Director::instance().getOutputScale();
        std::vector<double> out;
        for (float y = origin.y + step / 2; y < origin.y + box.size.height; y += step)
            for (float x = origin.x + step / 2; x < origin.x + box.size.width; x += step) {
                const auto p = target->pixelAtDesign(x, y);
                out.push_back(grey(p.r, p.g, p.b));
            }
        return out;
    }

    gvtest::TestEnv env;
    std::optional<gv::OffscreenRenderer> target;
    H* grill = nullptr;
};

// A steak through its three states, screenshot after screenshot: its mark's grey moves far
// each time.
TEST_F(GreyGrill, SteakMarksStandApartInGrey) {
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        start(scale, true);
        // The steak container is selected as the grill starts.
        env.tap(grill->getGrillPlacePosition(H::kUpperSteak).x, grill->getGrillPlacePosition(H::kUpperSteak).y);
        env.tap(grill->getItemPosition(H::kSalad).x, grill->getItemPosition(H::kSalad).y);  // the selection elsewhere
        RQSteak* steak = grill->getFirstSteak();
        ASSERT_NE(steak, nullptr);
        std::array<std::vector<double>, 3> greys;
        const double waits[] = {0.5, 8.5, 8};
        for (std::size_t i = 0; i < 3; ++i) {
            env.wait(waits[i]);
            const gv::Node* mark = steak->getPortrait()->getChildByTag(ClearCues::kMarkTag);
            ASSERT_NE(mark, nullptr);
            ASSERT_EQ(mark->imageName(), ClearCues::markPicture(kDonenesses[i]));
            draw();
            greys[i] = greyOver(mark);
        }
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < 3; ++j)
                EXPECT_GE(fractionApart(greys[i], greys[j]), kPixelsApart)
                    << nameOf(kDonenesses[i]) << " and " << nameOf(kDonenesses[j]);
    }
}

// Along the middle of each side of the steak tray's marker, where its ring runs: the glow alone
// is pale in grey; with the outline the band is dark with light dashes.
TEST_F(GreyGrill, SelectionOutlineShowsDarkAndLightInGrey) {
    for (int scale : {1, 3}) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (on ? ", clear cues on" : ", clear cues off"));
            start(scale, on);
            const gv::Sprite* marker = grill->getHighLightSprite();
            ASSERT_NE(marker, nullptr);
            ASSERT_EQ(marker->imageName(), "RQHamburgLayerSelectedSteakContainer.png");
            draw();
            const gv::Rect box = marker->boundingBox();
            int dark = 0, light = 0, all = 0;
            const float step = 1.0f / static_cast<float>(scale);
            const auto look = [&](float x, float y) {
                const auto p = target->pixelAtDesign(x, y);
                const double g = grey(p.r, p.g, p.b);
                dark += g < 30;
                light += g > 225;
                ++all;
            };
            for (float d = 2; d < 6; d += step) {
                for (float x = box.minX() + box.size.width / 4; x < box.maxX() - box.size.width / 4; x += step) {
                    look(x, box.minY() + d);
                    look(x, box.maxY() - d);
                }
                for (float y = box.minY() + box.size.height / 4; y < box.maxY() - box.size.height / 4; y += step) {
                    look(box.minX() + d, y);
                    look(box.maxX() - d, y);
                }
            }
            if (on) {
                EXPECT_GE(dark, all / 4) << dark << " of " << all;
                EXPECT_GE(light, all / 20) << light << " of " << all;
            } else {
                EXPECT_LT(dark, all / 50) << dark << " of " << all;
            }
        }
    }
}

}  // namespace
