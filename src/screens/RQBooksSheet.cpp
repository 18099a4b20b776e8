/*
 * Builds a modal sheet from a finished BooksFile::Reading and acts on the choice made there.
 * init() branches on reading_.ok and lays everything out once: rectangles go into quads_, texts
 * become child labels, and buttons_ keeps each button's tag and box. draw() paints from quads_,
 * while touches and tap targets work from buttons_, so addButton() fills both lists together. A
 * touch leads through pressedTag_ to replace() or cancel(), and both take the sheet off its
 * parent.
 */
#include "screens/RQBooksSheet.h"

#include <algorithm>

#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Renderer.h"
#include "gv/TapTargets.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenKit.h"

namespace {

// The balance sheet's paper and teal, as every paper sheet has them.
constexpr gv::Color3B kOutline = ScreenKit::kSheetOutline;
constexpr gv::Color3B kPaper = ScreenKit::kSheetPaper;
constexpr gv::Color3B kTeal = ScreenKit::kSheetTeal;
constexpr gv::Color3B kInk = ScreenKit::kSheetInk;
constexpr gv::Color3B kReplaceFace{0xe8, 0x6a, 0x2a};
constexpr gv::Color3B kCancelFace = ScreenKit::kSheetTeal;

// Design space, whole units, so every edge falls on a pixel at 1x, 2x and 3x.
constexpr gv::Rect kPanel{150, 90, 500, 300};
constexpr float kBorder = 3;
constexpr float kHeaderHeight = 44;
constexpr float kLineStep = 34;
// Text lines stand at 290, 256, 222 and 188. A fifth would fall at 154, inside the buttons, whose
// top edge is at 110 + 50 = 160, so init() shows four at most.
constexpr float kFirstLineY = 290;
constexpr float kButtonWidth = 160, kButtonHeight = 50, kButtonY = 110, kButtonGap = 40;
constexpr float kTitleSize = 24, kTextSize = 21, kButtonTextSize = 24;
constexpr const char* kFont = "Arial";

// A date whose month is outside 1 to 12 reads "none" and never reaches ScreenKit::dayText().
std::string dayText(const LedgerDate& d) {
    if (d.month < 1 || d.month > 12) return "none";
    return ScreenKit::dayText(d, true);
}

// The name alone, and not too long for its line.
std::string shownSource(const std::string& source) {
    // A source without a slash is taken whole; "in/books.dat" gives "books.dat".
    std::string name = source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/') + 1);
    constexpr std::size_t kLongest = 40;
    // Keeps 37 bytes and adds three dots, 40 again; a name of exactly 40 stays as it is.
    if (name.size() > kLongest) name = name.substr(0, kLongest - 3) + "...";
    return name;
}

// Returns null and adds nothing when no label can be made; the sheet then goes on without that
// text.
gv::Label* addText(gv::Node* parent, const std::string& text, float size, gv::Color3B color, gv::Vec2 at) {
    gv::Label* label = gv::Label::create(text, kFont, size);
    if (!label) return nullptr;
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

RQBooksSheet* RQBooksSheet::create(const BooksFile::Reading& reading, const std::string& source) {
    RQBooksSheet* sheet = new RQBooksSheet();
    // Both members are set before init(), which takes its layout and its words from them.
    sheet->reading_ = reading;
    sheet->source_ = source;
    if (!sheet->init()) {
        delete sheet;
        return nullptr;
    }
    sheet->autorelease();
    return sheet;
}

bool RQBooksSheet::init() {
    if (!gv::Layer::init()) return false;
    // Quads are painted in the order they are pushed. The outline fills the whole panel, and the
    // paper, 3 units in on each side, leaves it showing as a border.
    quads_.push_back({kPanel, kOutline});
    quads_.push_back({{kPanel.minX() + kBorder, kPanel.minY() + kBorder, kPanel.size.width - 2 * kBorder,
                       kPanel.size.height - 2 * kBorder},
                      kPaper});
    // The panel's top is 390, so the header runs from 390 - 3 - 44 = 343 to 387, with the title
    // centred at 365.
    const float headerBottom = kPanel.maxY() - kBorder - kHeaderHeight;
    quads_.push_back({{kPanel.minX() + kBorder, headerBottom, kPanel.size.width - 2 * kBorder, kHeaderHeight}, kTeal});
    addText(this, reading_.ok ? "Take in these books?" : "This file cannot be taken in", kTitleSize, gv::kWhite,
            {kPanel.midX(), headerBottom + kHeaderHeight / 2});

    std::vector<std::string> text;
    if (reading_.ok) {
        const BooksFile::Summary& s = reading_.summary;
        text = {shownSource(source_), "Cash: " + std::to_string(s.cash),
                "Days kept: " + std::to_string(s.days) + ", the newest " + dayText(s.newest),
                "Your books now are kept aside."};
    } else {
        text = lines(reading_.refusal + ".", kLineLength);
        if (text.size() > 4) text.resize(4);
    }
    float y = kFirstLineY;
    for (const std::string& line : text) {
        addText(this, line, kTextSize, kInk, {kPanel.midX(), y});
        y -= kLineStep;
    }
    if (reading_.ok) {
        // The pair is centred on 400: Replace runs from 400 - 20 - 160 = 220 to 380, Cancel from
        // 420 to 580.
        const float left = kPanel.midX() - kButtonGap / 2 - kButtonWidth;
        addButton("Replace", kReplaceTag, {left, kButtonY, kButtonWidth, kButtonHeight}, kReplaceFace);
        addButton("Cancel", kCancelTag, {kPanel.midX() + kButtonGap / 2, kButtonY, kButtonWidth, kButtonHeight},
                  kCancelFace);
    } else {
        addButton("OK", kCancelTag, {kPanel.midX() - kButtonWidth / 2, kButtonY, kButtonWidth, kButtonHeight},
                  kCancelFace);
    }
    setKeypadEnabled(true);
    return true;
}

// The stored box includes the border, so a press on the border counts too. The label carries the
// tag by which declareTapTargets() finds the button.
void RQBooksSheet::addButton(const std::string& caption, int tag, const gv::Rect& box, gv::Color3B face) {
    quads_.push_back({box, kOutline});
    quads_.push_back({{box.minX() + kBorder, box.minY() + kBorder, box.size.width - 2 * kBorder,
                       box.size.height - 2 * kBorder},
                      face});
    if (gv::Label* label = addText(this, caption, kButtonTextSize, gv::kWhite, {box.midX(), box.midY()}))
        label->setTag(tag);
    buttons_.push_back({tag, box});
}

void RQBooksSheet::onEnter() {
    gv::Layer::onEnter();
    registerTargetedTouch(kTouchPriority, true);
}

void RQBooksSheet::draw(gv::Renderer& r, const gv::Affine& world, unsigned char parentOpacity) {
    const gv::Size& size = getContentSize();
    // Opacities run from 0 to 255, so each product is divided by 255 to stay in range. At full
    // opacity the shade gets 150; at 128 it gets 128 * 150 / 255 = 75.
    const auto opacity = static_cast<unsigned char>(parentOpacity * getOpacity() / 255);
    r.fillRect({0, 0, size.width, size.height}, world, gv::kBlack,
               static_cast<unsigned char>(opacity * kShadeOpacity / 255));
    for (const Quad& q : quads_) r.fillRect(q.rect, world, q.color, opacity);
}

int RQBooksSheet::buttonAt(gv::Vec2 worldPoint) const {
    // The boxes are in the sheet's own space, so the touch is brought there first. -1 means no
    // button and matches neither tag.
    const gv::Vec2 p = convertToNodeSpace(worldPoint);
    for (const auto& [tag, box] : buttons_)
        if (box.containsPoint(p)) return tag;
    return -1;
}

void RQBooksSheet::declareTapTargets(gv::TapTargets& targets) {
    for (const auto& [tag, box] : buttons_)
        if (gv::Node* label = getChildByTag(tag)) targets.add(label, box);
}

bool RQBooksSheet::onTouchBegan(gv::Touch* touch) {
    pressedTag_ = buttonAt(touch->getLocation());
    return true;  // nothing under the sheet is touched while it is up
}

void RQBooksSheet::onTouchEnded(gv::Touch* touch) {
    // Taken into a local and cleared before acting, since both actions remove the sheet. The test
    // for -1 is needed: a touch that begins and ends off the buttons gives -1 twice, which would
    // pass as a match and cancel.
    const int tag = pressedTag_;
    pressedTag_ = -1;
    // A press counts only when it ends on the button it began on.
    if (tag == -1 || buttonAt(touch->getLocation()) != tag) return;
    if (tag == kReplaceTag) replace();
    else cancel();
}

void RQBooksSheet::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    cancel();
}

void RQBooksSheet::cancel() { removeFromParent(); }

// Without a host, or with its replaceBooks empty, the sheet just closes. The host is called last
// and given the local copies, because the sheet's members may be gone after removeFromParent().
void RQBooksSheet::replace() {
    const ScreenHost* host = ScreenKit::host();
    // Kept while the sheet goes: the host replaces the scene it is in.
    const BooksFile::Contents contents = reading_.contents;
    const std::string source = source_;
    removeFromParent();
    if (host && host->replaceBooks) host->replaceBooks(contents, source);
}

RQBooksSheet::Snapshot RQBooksSheet::snapshot() const {
    Snapshot s;
    s.confirming = reading_.ok;
    s.source = shownSource(source_);
    s.refusal = reading_.refusal;
    s.pressedTag = pressedTag_;
    // For a refusal cash and days stay 0 and newest stays empty.
    if (reading_.ok) {
        s.cash = reading_.summary.cash;
        s.days = reading_.summary.days;
        s.newest = {reading_.summary.newest.year, reading_.summary.newest.month, reading_.summary.newest.day};
    }
    return s;
}

// Fills each line with as many words as fit. With a length of 7, "too old to read" gives "too old"
// (3 + 1 + 3 = 7) and "to read"; empty text gives no lines.
std::vector<std::string> RQBooksSheet::lines(const std::string& text, std::size_t length) {
    std::vector<std::string> out;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // The 1 is the joining space. An empty line is never pushed, so an overlong word starts
        // its own line and is kept whole.
        if (!line.empty() && line.size() + 1 + word.size() > length) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}
