// The GL ES 2 renderer draws the game's screens as the software renderer does: the opening
// view, the busiest floor, the pause menu, the earnings sheet, a moment of the tutorial and the
// difficulty screen's plated text items, each drawn by both from the same state, PSNR at least
// 35 dB and at most 0.1 % of the pixels off by more than 20 %. Drawn offscreen through EGL on Mesa's surfaceless platform.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "BusiestFloor.h"
#include "PictureDiff.h"
#include "app/GameApp.h"
#include "backends/headless/EglOffscreen.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/PngFile.h"
#include "game/tutorial/TutorialFixture.h"
#include "screens/RQGameOver.h"
#include "screens/RQOpeningView.h"
#include "screens/RQTypeChoosingView.h"

namespace {

using gles2test::PictureDiff;

constexpr double kMinPsnr = 35;
constexpr double kMaxOffShare = 0.001;

class Gles2MatchTest : public tutorialtest::TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        std::string why;
        gl_ = gv::EglOffscreen::open(800, 480, why);
        ASSERT_NE(gl_, nullptr) << "no GL ES 2 context through EGL: " << why;
    }
    void TearDown() override {
        gl_.reset();
        TutorialTest::TearDown();
    }

    // Draws the running scene with both renderers and compares; on a mismatch (or with
    // GV_KEEP_PICTURES set) both pictures are left in the temporary folder for a look.
    void expectSamePicture(const std::string& moment) {
        gv::Director::instance().drawScene(software_);
        const gv::Image soft = software_.capture();
        gl_->makeCurrent();
        gv::Director::instance().drawScene(gl_->renderer());
        const gv::Image gles = gl_->capture();
        const PictureDiff d = PictureDiff::between(soft, gles);
        const bool same = d.psnr >= kMinPsnr && d.offShare <= kMaxOffShare;
        EXPECT_TRUE(same) << moment << ": PSNR " << d.psnr << " dB, " << d.offPixels << " pixels off by more than 20 %";
        std::printf("%s: PSNR %.1f dB, %ld pixels off by more than 20 %%\n", moment.c_str(), d.psnr, d.offPixels);
        if (!same || std::getenv("GV_KEEP_PICTURES")) {
            std::string error;
            const auto dir = std::filesystem::temp_directory_path();
            gv::PngFile::write(soft, (dir / ("gv-gles2-" + moment + "-software.png")).string(), error);
            gv::PngFile::write(gles, (dir / ("gv-gles2-" + moment + "-gles2.png")).string(), error);
        }
    }

    gv::OffscreenRenderer software_{800, 480};
    std::unique_ptr<gv::EglOffscreen> gl_;
};

TEST_F(Gles2MatchTest, OpeningViewBusiestFloorPauseMenuEarningsSheetAndTutorial) {
    env.run(RQOpeningView::scene());
    env.wait(2);
    expectSamePicture("opening");

    gvtest::BusiestFloor busy;
    std::string why;
    ASSERT_TRUE(busy.start(why)) << why;
    expectSamePicture("busiest-floor");

    RQGameViewLayer* f = startShift();
    ASSERT_NE(f, nullptr);
    env.wait(4);  // the first customers walk in
    env.tap(750, 430);  // the settings corner
    ASSERT_NE(pauseMenu(), nullptr);
    env.wait(1);
    expectSamePicture("pause-menu");

    f = startShift();
    ASSERT_NE(f, nullptr);
    env.wait(2);
    f->gameOver();
    ASSERT_NE(tutorialtest::findNode<RQGameOver>(env.scene()), nullptr);
    env.wait(1);
    expectSamePicture("earnings-sheet");

    ASSERT_NE(openAsScene(), nullptr);
    env.wait(6);  // a demonstration under way
    expectSamePicture("tutorial");
}

// The text items' plates: nine pieces of one picture each, cut and stretched alike by both.
TEST_F(Gles2MatchTest, TextItemsOnTheirPlatesPlainAndPressed) {
    gv::MenuItemFont::setPlatePicture(GameApp::kTextItemPlate);
    env.run(RQTypeChoosingView::scene());
    gv::MenuItemFont::setPlatePicture("");
    expectSamePicture("difficulty");
    gv::Director::instance().touchBegan(0, {400, 190});  // "Normal" held down
    expectSamePicture("difficulty-pressed");
    gv::Director::instance().touchCancelled(0, {400, 190});
}

}  // namespace
