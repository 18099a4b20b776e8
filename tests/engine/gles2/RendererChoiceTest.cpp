// Which renderer draws, as --renderer and the GL driver decide, and what the log says.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "backends/headless/EglOffscreen.h"
#include "gv/RendererChoice.h"

namespace {

using Mode = gv::RendererChoice::Mode;

// Feeds tables of words and driver names to the choice and checks the outcome, with no GL context
// opened: the driver is just a string. An empty driver name stands for a context that could not be
// made. Auto turns down drivers that draw on the CPU, Gl accepts them, and Software ignores the
// driver.
TEST(RendererChoice, AutoTakesGlOnlyOnAGraphicsDevice) {
    struct Case {
        Mode mode;
        const char* glRenderer;
        bool gl;
        const char* reason;
    };
    // A null reason means only the flag is checked. In the ANGLE row the telling word sits inside
    // a longer name, so comparing whole names or their beginnings would miss it.
    const Case cases[] = {
        {Mode::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", false,
         "Renderer: software (auto: GL is llvmpipe (LLVM 15.0.6, 256 bits), which draws on the CPU)"},
        {Mode::Auto, "softpipe", false, "Renderer: software (auto: GL is softpipe, which draws on the CPU)"},
        {Mode::Auto, "Google SwiftShader", false, "Renderer: software (auto: GL is Google SwiftShader, which draws on the CPU)"},
        {Mode::Auto, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", false, nullptr},
        {Mode::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true,
         "Renderer: gles2 (auto: GL is Mesa Intel(R) UHD Graphics 620 (KBL GT2), a graphics device)"},
        {Mode::Auto, "Adreno (TM) 640", true, nullptr},
        {Mode::Auto, "", false, "Renderer: software (auto: no GL ES context (no display))"},
        {Mode::Gl, "llvmpipe (LLVM 15.0.6, 256 bits)", true, "Renderer: gles2 on llvmpipe (LLVM 15.0.6, 256 bits) (asked for)"},
        {Mode::Gl, "", false, "Renderer: software (gl asked for, but no GL ES context (no display))"},
        {Mode::Software, "Adreno (TM) 640", false, "Renderer: software (asked for)"},
    };
    for (const Case& c : cases) {
        // The failure text is passed for each row but is expected in the reason only where the
        // driver name is empty.
        const gv::RendererChoice choice = gv::RendererChoice::decide(c.mode, c.glRenderer, "no display");
        EXPECT_EQ(choice.gl, c.gl) << gv::RendererChoice::name(c.mode) << " on \"" << c.glRenderer << "\"";
        if (c.reason) {
            EXPECT_EQ(choice.reason, c.reason);
        }
    }
}

// Parsing and naming must be inverses: a word parsed to a mode comes back as the same word.
TEST(RendererChoice, ParsesTheThreeWordsAndNothingElse) {
    for (const char* word : {"auto", "gl", "software"}) {
        Mode mode = Mode::Software;
        ASSERT_TRUE(gv::RendererChoice::parse(word, mode)) << word;
        EXPECT_STREQ(gv::RendererChoice::name(mode), word);
    }
    // Matching is exact: other case, a shortened or longer word, a trailing space and an empty
    // string are all refused.
    for (const char* word : {"", "GL", "opengl", "soft", "auto "}) {
        Mode mode = Mode::Auto;
        EXPECT_FALSE(gv::RendererChoice::parse(word, mode)) << '"' << word << '"';
    }
}

// The window asks which driver GL has in a process of its own: the answer is the driver's, and
// the driver (tens of MiB of Mesa and LLVM) is not loaded into the asking process, which may
// well draw without it. (Each test runs in a process of its own: nothing loaded it before.)
TEST(RendererChoice, TheDriverIsProbedWithoutLoadingIt) {
    auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        return std::string(std::istreambuf_iterator<char>(maps), {});
    };
    ASSERT_EQ(mapped().find("_dri.so"), std::string::npos) << "a driver was loaded before the probe";
    std::string why;
    const std::string driver = gv::EglOffscreen::probeDriver(why);
    ASSERT_FALSE(driver.empty()) << why;
    EXPECT_EQ(mapped().find("_dri.so"), std::string::npos);
    EXPECT_EQ(mapped().find("libLLVM"), std::string::npos);

    const std::unique_ptr<gv::EglOffscreen> here = gv::EglOffscreen::open(16, 16, why);
    ASSERT_NE(here, nullptr) << why;
    EXPECT_EQ(driver, here->glRenderer());
    EXPECT_NE(mapped().find("_dri.so"), std::string::npos) << "what the check looks for";
}

}  // namespace
