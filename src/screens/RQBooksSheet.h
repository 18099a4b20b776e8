#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/BooksFile.h"
#include "gv/Layer.h"
#include "gv/Menu.h"

// Over the opening view, about a books file the player offered: what it holds (its cash, the
// days it keeps and the newest of them) with Replace and Cancel, or, for a file that cannot
// be taken in, why not in plain words with OK. Replace hands the file's contents to the run's
// ScreenHost (replaceBooks), which puts them in place of the books; Cancel, OK and the back
// key close the sheet and change nothing.
//
// While it is up it takes every touch and key (nothing under it is reached), its buttons the
// targets of the focus.
class RQBooksSheet : public gv::Layer {
public:
    enum ButtonTag { kReplaceTag = 1, kCancelTag = 2 };  // a refusal's OK is kCancelTag
    static constexpr int kTouchPriority = gv::Menu::kHandlerPriority - 1;
    static constexpr unsigned char kShadeOpacity = 150;
    static constexpr std::size_t kLineLength = 46;  // a refusal is cut into lines of at most this

    // `source`: where the file came from, as the player would name it (its file name).
    static RQBooksSheet* create(const BooksFile::Reading& reading, const std::string& source);
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQBooksSheet"; }
    void draw(gv::Renderer& r, const gv::Affine& world, unsigned char parentOpacity) override;

    bool onTouchBegan(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;
    void declareTapTargets(gv::TapTargets& targets) override;
    bool coversTapsBelow() const override { return true; }
    void keyBackClicked() override;
    // What its buttons do.
    void replace();
    void cancel();

    // The sheet's members, by their own names: what the automation's dump lists.
    struct Snapshot {
        bool confirming = false;  // a file to take in (Replace, Cancel), not a refusal (OK)
        std::string source;
        std::int64_t cash = 0;
        int days = 0;
        std::vector<int> newest;  // [year, month, day]
        std::string refusal;
        int pressedTag = -1;
        static constexpr auto fields() {
            return std::make_tuple(std::pair{"confirming", &Snapshot::confirming},
                                   std::pair{"source", &Snapshot::source}, std::pair{"cash", &Snapshot::cash},
                                   std::pair{"days", &Snapshot::days}, std::pair{"newest", &Snapshot::newest},
                                   std::pair{"refusal", &Snapshot::refusal},
                                   std::pair{"pressedTag", &Snapshot::pressedTag});
        }
    };
    Snapshot snapshot() const;

    // The refusal's words cut at spaces into lines of at most `length` bytes (a longer word
    // alone on its line).
    static std::vector<std::string> lines(const std::string& text, std::size_t length);

private:
    struct Quad {
        gv::Rect rect;
        gv::Color3B color;
    };
    void addButton(const std::string& caption, int tag, const gv::Rect& box, gv::Color3B face);
    int buttonAt(gv::Vec2 worldPoint) const;

    BooksFile::Reading reading_;
    std::string source_;
    std::vector<Quad> quads_;
    std::vector<std::pair<int, gv::Rect>> buttons_;  // tag, box in the sheet's space
    int pressedTag_ = -1;
};
