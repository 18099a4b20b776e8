// Which face draws a font name, and what happens when a face does not open: a label still
// draws with a stand-in face, and the log says once what happened. Rasterizers of their own
// on folders made here; the labels drawn go through the one the game installs.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TempFolder.h"
#include "backends/media/DesktopMedia.h"
#include "backends/media/StbFontRasterizer.h"

namespace fs = std::filesystem;

namespace gvtest {
namespace {

// File names are appended to this text directly, so it has to end in a separator. The temporary
// folders further down get theirs added by hand.
const std::string kInstalled = gv::DesktopMedia::kFontDir;
const std::string kStandIn = gv::DesktopMedia::kStandInFaces[0];
constexpr const char* kSerif = "TimesNewRomanPS-BoldItalicMT";

class FontFallbackTest : public RenderTest {
protected:
    // Draws `text` in a label of `font` and tells how many pixels it lit.
    int drawLabel(const std::string& text, const std::string& font, float size) {
        gv::Label* label = gv::Label::create(text, font, size);
        // An ASSERT would not compile here, since it returns nothing from a function that returns
        // a count. The failure is recorded and 0 pixels are reported instead.
        EXPECT_NE(label, nullptr);
        if (!label) return 0;
        label->setPosition(400, 240);
        show(label);
        draw();
        EXPECT_GT(label->getContentSize().width, 0) << font;
        return litPixels();
    }
};

// Taking the log also empties it, so lines without the word are lost to the checks that follow.
std::vector<std::string> linesNaming(const std::string& word) {
    std::vector<std::string> said;
    for (const std::string& line : gv::Log::instance().take())
        if (line.find(word) != std::string::npos) said.push_back(line);
    return said;
}

// The result of render is not looked at: a text that no face can draw shows up as an empty image.
// The size is fixed at 30, so two results are comparable whenever their texts are the same.
gv::Image drawn(gv::FontRasterizer& fonts, const std::string& font, const std::string& text = "Hamburger 42") {
    gv::Image out;
    fonts.render(font, 30, text, out);
    return out;
}

// Two empty images do not count as the same, otherwise two failed renders would pass for a
// matching face.
bool samePixels(const gv::Image& a, const gv::Image& b) {
    return !a.empty() && a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST_F(FontFallbackTest, AnUnknownNameDrawsInTheDefaultFaceAndIsSaidOnce) {
    gv::Log::instance().take();
    EXPECT_GT(drawLabel("1234", "Grillvane-NoSuchFace", 30), 200);
    // Another text at another size asks for the same unknown name again, and the single line
    // expected below shows that the report is made per name, not per label or size.
    EXPECT_GT(drawLabel("56", "Grillvane-NoSuchFace", 18), 50);
    const std::vector<std::string> said = linesNaming("Grillvane-NoSuchFace");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said.front().find(gv::StbFontRasterizer::kSansFile), std::string::npos) << said.front();
    // The game's own names are not worth a line.
    drawLabel("1234", "Arial", 30);
    // The log was emptied by linesNaming above, so the check that follows sees just what these two
    // known names caused.
    drawLabel("1234", kSerif, 30);
    EXPECT_TRUE(gv::Log::instance().take().empty());
}

TEST_F(FontFallbackTest, EachGameFontDrawsItsOwnFace) {
    gv::StbFontRasterizer installed(kInstalled);
    // A folder whose sans file is the serif face: "Arial" drawn from it looks like the serif.
    const fs::path folder = makeTempFolder("gvfonts");
    // Only this one file goes into the folder, so whatever "Arial" draws from there can come from
    // nothing but the serif data.
    fs::copy_file(kInstalled + gv::StbFontRasterizer::kSerifBoldItalicFile, folder / gv::StbFontRasterizer::kSansFile);
    gv::StbFontRasterizer swapped(folder.string() + "/");
    EXPECT_TRUE(samePixels(drawn(installed, kSerif), drawn(swapped, "Arial")));
    // Without this the match above would prove little: it would also hold if both files drew the
    // same picture.
    EXPECT_FALSE(samePixels(drawn(installed, kSerif), drawn(installed, "Arial")));
    fs::remove_all(folder);
}

// Faces damaged or gone: what draws, and the one line said for it.
TEST_F(FontFallbackTest, AFaceThatDoesNotOpenIsDrawnWithAStandInAndSaidOnce) {
    // Noise is random bytes, CutShort keeps the first half of the real file, OneByteOff flips one
    // bit in its middle byte, and Empty is a file of no bytes. Gone has no branch below because it
    // simply means that no file is written.
    enum class Sans { Intact, Noise, CutShort, OneByteOff, Empty, Gone };
    // Each row sets up a folder and tells which reference picture must come out. The text in said
    // is a fragment to be found in the log line, not the whole line.
    struct Case {
        const char* name;
        Sans sans;
        bool serif;                  // the serif face is in the folder
        bool standIn;                // the stand-in face is offered
        const char* font;            // drawn
        const char* drawnLike;       // "sans", "serif", "stand-in" or "" for nothing drawn
        const char* said;            // the line, "" for none
    };
    const Case cases[] = {
        {"intact", Sans::Intact, true, true, "Arial", "sans", ""},
        {"sans damaged", Sans::Noise, true, true, "Arial", "stand-in", "cannot be read, drawing it with"},
        {"sans empty", Sans::Empty, true, true, "Arial", "stand-in", "cannot be read, drawing it with"},
        {"sans cut short", Sans::CutShort, true, true, "Arial", "stand-in", "cannot be read, drawing it with"},
        {"sans one byte off", Sans::OneByteOff, true, true, "Arial", "stand-in", "cannot be read, drawing it with"},
        {"serif gone", Sans::Intact, false, true, kSerif, "sans", "cannot be read, drawing it with"},
        {"every face gone", Sans::Gone, false, false, "Arial", "", "no other face opens"},
        {"serif and sans gone", Sans::Gone, false, true, kSerif, "stand-in", "cannot be read, drawing it with"},
    };
    gv::StbFontRasterizer installed(kInstalled, {kStandIn});
    gv::StbFontRasterizer standInOnly("/nonexistent/", {kStandIn});
    gv::Log::instance().take();
    const gv::Image sans = drawn(installed, "Arial"), serif = drawn(installed, kSerif);
    const gv::Image standIn = drawn(standInOnly, "Arial");
    gv::Log::instance().take();
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(standIn.empty());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps a face file of one row from being found by the next.
        const fs::path folder = makeTempFolder("gvfonts");
        const fs::path sansFile = folder / gv::StbFontRasterizer::kSansFile;
        if (c.sans == Sans::Intact) fs::copy_file(kInstalled + gv::StbFontRasterizer::kSansFile, sansFile);
        // The temporary stream opens the file and closes it at once, which leaves a file of zero
        // length.
        if (c.sans == Sans::Empty) std::ofstream{sansFile};
        if (c.sans == Sans::CutShort || c.sans == Sans::OneByteOff) {
            std::ifstream in(kInstalled + gv::StbFontRasterizer::kSansFile, std::ios::binary);
            // The extra parentheses round the first iterator keep the compiler from reading this
            // as the declaration of a function.
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (c.sans == Sans::CutShort) bytes.resize(bytes.size() / 2);
            else bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
            std::ofstream(sansFile, std::ios::binary) << bytes;
        }
        if (c.sans == Sans::Noise) {
            // The seed is fixed, so the noise is the same on every run and a failure can be
            // repeated.
            std::mt19937 random(5);
            std::string noise(300000, '\0');
            for (char& byte : noise) byte = static_cast<char>(random());
            std::ofstream(sansFile, std::ios::binary) << noise;
        }
        if (c.serif)
            fs::copy_file(kInstalled + gv::StbFontRasterizer::kSerifBoldItalicFile,
                          folder / gv::StbFontRasterizer::kSerifBoldItalicFile);
        // A rasterizer remembers what it has already said, so each case needs a new one to get its
        // own line.
        gv::StbFontRasterizer fonts(folder.string() + "/", c.standIn ? std::vector<std::string>{kStandIn}
                                                                       : std::vector<std::string>{});
        const gv::Image first = drawn(fonts, c.font);
        // A second text in the same font shows that the fallback goes on drawing and, through the
        // line count below, that it is not reported again.
        const gv::Image again = drawn(fonts, c.font, "Fries");
        const std::string like = c.drawnLike;
        if (like.empty()) {
            EXPECT_TRUE(first.empty());
            // Measuring has to agree with drawing: with no face to open, the text has no width
            // either.
            EXPECT_EQ(fonts.lineWidth(c.font, 30, "Fries"), 0);
        } else {
            EXPECT_TRUE(samePixels(first, like == "sans" ? sans : like == "serif" ? serif : standIn));
            EXPECT_FALSE(again.empty());
        }
        // Taken after both texts were drawn, so a line repeated for the second one would make the
        // count 2.
        const std::vector<std::string> said = gv::Log::instance().take();
        if (*c.said == '\0') {
            // The message after << is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
            EXPECT_NE(said[0].find(c.font), std::string::npos) << said[0];
            if (like == "stand-in") {
                EXPECT_NE(said[0].find(kStandIn), std::string::npos) << said[0];
            }
        }
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace gvtest
