// The screens around a shift: intro, opening view with its menu and balance sheet, the
// choosing and settings background, high scores, pause menu and the earnings sheet.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// Rays from a point, the diner's sunny backdrop.
void sunburst(Canvas& c, double cx, double cy, const Colour& a, const Colour& b) {
    c.rect(0, 0, c.width(), c.height());
    c.fill(a);
    const int rays = 24;
    const double reach = c.width() * 1.5;
    for (int i = 0; i < rays; i += 2) {
        const double a0 = i * 2 * M_PI / rays, a1 = (i + 1) * 2 * M_PI / rays;
        c.polygon({cx, cy, cx + std::cos(a0) * reach, cy + std::sin(a0) * reach, cx + std::cos(a1) * reach,
                   cy + std::sin(a1) * reach});
        c.fill(b);
    }
}

void checkerFloor(Canvas& c, double top) {
    const double w = c.width(), h = c.height();
    c.rect(0, top, w, h - top);
    c.fill(P::white);
    for (double y = top; y < h; y += 30)
        for (double x = (static_cast<int>((y - top) / 30) % 2) * 30; x < w; x += 60) {
            c.rect(x, y, 30, 30);
            c.fill(P::navy.withAlpha(0.85));
        }
    c.line(0, top, w, top, P::outline, 3);
}

void logo(Canvas& c, double cx, double cy, double size) {
    c.outlinedText("Grillvane", cx, cy, size, P::yellow, P::outline, size * 0.16, Canvas::Font::SerifBoldItalic);
    c.outlinedText("Grillvane", cx, cy, size, P::yellow, P::red, size * 0.08, Canvas::Font::SerifBoldItalic);
}

void intro(Canvas& c) {
    const double w = c.width(), h = c.height();
    sunburst(c, w / 2, h * 0.42, P::orange, P::yellow.withAlpha(0.7));
    checkerFloor(c, h * 0.78);
    DrawKit::burger(c, w / 2 - 90, h * 0.42, 180, 150, 4);
    logo(c, w / 2, h * 0.2, 96);
    c.text("a fast-food counter game", w / 2, h * 0.36, 24, P::outline, Canvas::Font::SansBold);
    // The intro waits for a tap anywhere; nothing is laid over it, so the hint can sit on the
    // floor under the burger.
    const double hintW = 280, hintH = 56, hintY = h * 0.89;
    c.roundRect(w / 2 - hintW / 2 + 3, hintY - hintH / 2 + 4, hintW, hintH, hintH / 2);
    c.fill(P::ink.withAlpha(0.35));
    c.roundRect(w / 2 - hintW / 2, hintY - hintH / 2, hintW, hintH, hintH / 2);
    c.fillOutlined(P::red, P::outline, 3);
    c.outlinedText("Tap to start", w / 2, hintY, 30, P::white, P::outline, 5);
}

void openingBackground(Canvas& c) {
    const double h = c.height();
    sunburst(c, 600, 180, Colour::hex(0xffb347), Colour::hex(0xffc96b));
    checkerFloor(c, h * 0.86);
    // The logo sits above the balance sheet; the menu buttons stand on the right.
    logo(c, 290, 28, 44);
    // Food parade along the bottom, under the sheet.
    DrawKit::hotDog(c, 20, h - 60, 80, 44, {false, true, true});
    DrawKit::friesBox(c, 480, h - 66, 44, 56, true);
    DrawKit::burger(c, 120, h - 64, 64, 56, 3);
}

void menuItem(Canvas& c, const std::string& caption, const Colour& face, int icon) {
    const double w = c.width(), h = c.height();
    DrawKit::buttonFace(c, 1, 1, w - 2, h - 2, face);
    const double ix = 14, iy = 10, is = h - 22;
    // The caption centred in the room right of the icon, smaller where it would not fit there.
    const double roomLeft = ix + is + 8, roomRight = w - 10;
    double size = 24;
    while (size > 14 && c.textWidth(caption, size) > roomRight - roomLeft - 6) size -= 1;
    c.outlinedText(caption, (roomLeft + roomRight) / 2, h / 2 - 2, size, P::white, P::outline, 4);
    switch (icon) {
    case 0: c.polygon({ix + 6, iy, ix + is, iy + is / 2, ix + 6, iy + is}); c.fillOutlined(P::white, P::outline, 2); break;
    case 1: DrawKit::star(c, ix + is / 2 + 3, iy + is / 2, is / 2, P::white); break;
    case 2: c.circle(ix + is / 2 + 3, iy + is / 2, is / 2); c.fillOutlined(P::white, P::outline, 2);
            c.text("?", ix + is / 2 + 3, iy + is / 2, is * 0.8, face.shade(-0.3)); break;
    case 3: c.circle(ix + 8, iy + is / 2, 5); c.fillOutlined(P::white, P::outline, 1.6);
            c.circle(ix + is, iy + 4, 5); c.fillOutlined(P::white, P::outline, 1.6);
            c.circle(ix + is, iy + is - 4, 5); c.fillOutlined(P::white, P::outline, 1.6);
            c.line(ix + 8, iy + is / 2, ix + is, iy + 4, P::white, 2.5);
            c.line(ix + 8, iy + is / 2, ix + is, iy + is - 4, P::white, 2.5); break;
    case 5:
    case 6: {
        // A tray, and an arrow out of it (keeping the books) or into it (taking them in).
        const double left = ix, right = ix + is + 4, bottom = iy + is, mid = (left + right) / 2;
        c.polygon({left, iy + is * 0.5, left, bottom, right, bottom, right, iy + is * 0.5});
        c.stroke(P::outline, 4.5);
        c.polygon({left, iy + is * 0.5, left, bottom, right, bottom, right, iy + is * 0.5});
        c.stroke(P::white, 2.2);
        const double tip = icon == 5 ? iy - 1 : bottom - 4, base = icon == 5 ? iy + is * 0.45 : iy + is * 0.32;
        const double shaftEnd = icon == 5 ? bottom - 3 : iy - 1;
        c.line(mid, shaftEnd, mid, base, P::outline, 5.5);
        c.line(mid, shaftEnd, mid, base, P::white, 3);
        c.polygon({mid - is * 0.32, base, mid + is * 0.32, base, mid, tip});
        c.fillOutlined(P::white, P::outline, 1.5);
        break;
    }
    default:
        c.rect(ix + 2, iy + is * 0.45, 8, is * 0.55); c.fillOutlined(P::white, P::outline, 1.5);
        c.rect(ix + 11, iy + is * 0.1, 8, is * 0.9); c.fillOutlined(P::yellow, P::outline, 1.5);
        c.rect(ix + 20, iy + is * 0.3, 8, is * 0.7); c.fillOutlined(P::white, P::outline, 1.5);
    }
}

// Paper with a title and ruled rows; the figures are labels the game puts on the rows.
void balanceSheet(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(6, 8, w - 8, h - 10, 18);
    c.fill(P::ink.withAlpha(0.25));
    c.roundRect(2, 2, w - 8, h - 8, 18);
    c.fillOutlined(P::paper, P::outline, 3);
    c.roundRect(2, 2, w - 8, 48, 18);
    c.fill(P::teal);
    c.rect(2, 34, w - 8, 16);
    c.fill(P::teal);
    c.line(2, 50, w - 6, 50, P::outline, 2.5);
    c.text("Balance Sheet", 210, 26, 26, P::white);
    // The rows sit at the sheet's centre and 50 and 100 above and below (screen 140..340).
    for (int i = -2; i <= 2; ++i) {
        const double y = h / 2 - i * 50;
        c.roundRect(18, y - 20, w - 44, 40, 10);
        c.fill(i == 2 ? P::yellow.withAlpha(0.35) : (i % 2 ? P::sky.withAlpha(0.25) : P::white));
        c.line(24, y + 20, w - 30, y + 20, P::steel, 1.2);
    }
    // Close button: the touch square is centred at screen (475, 380), that is 445, 50 here.
    c.circle(445, 50, 20);
    c.fillOutlined(P::red, P::outline, 2.5);
    c.line(437, 42, 453, 58, P::white, 4);
    c.line(453, 42, 437, 58, P::white, 4);
}

// One background serves the mode, difficulty and settings screens. It carries no buttons:
// the text items draw their own plates, and the settings captions are plain labels. The
// centre is kept light for black text.
void choosingBackground(Canvas& c) {
    const double w = c.width(), h = c.height();
    sunburst(c, w / 2, h / 2, Colour::hex(0x7fcfc4), Colour::hex(0x9adbd1));
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, h * 0.62);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    c.rect(0, 0, w, h);
    cairo_set_source(c.cr(), glow);
    cairo_fill(c.cr());
    cairo_pattern_destroy(glow);
    checkerFloor(c, h * 0.9);
    DrawKit::burger(c, 16, 30, 90, 80, 1);
    DrawKit::paperCup(c, w - 84, 30, 50, 80, &P::cola, true);
}

// The plate a text item draws behind its words, cut in thirds each way by the engine: the
// corners (a third of each side) keep their size, the middle stretches. So the outline, the
// shadow and the shine must run straight through the middle third, and the curves stay in the
// corners.
void textItemPlate(Canvas& c) {
    const double w = c.width(), h = c.height();
    const double r = 15, shadowX = 3, shadowY = 3, pw = w - 4 - shadowX, ph = h - 4 - shadowY;
    c.roundRect(2 + shadowX, 2 + shadowY, pw, ph, r);
    c.fill(P::ink.withAlpha(0.3));
    c.roundRect(2, 2, pw, ph, r);
    c.fillVertical(Colour::hex(0xfff3cc), Colour::hex(0xffd98a), 2, 2 + ph, true);
    c.stroke(P::outline, 3);
    c.roundRect(9, 6, pw - 14, 11, 5.5);
    c.fill(P::white.withAlpha(0.45));
}

void backButton(Canvas& c) {
    const double w = c.width(), h = c.height();
    DrawKit::buttonFace(c, 1, 1, w - 2, h - 2, P::red);
    c.polygon({14, h / 2 - 3, 36, 12, 36, 22, w - 16, 22, w - 16, h - 28, 36, h - 28, 36, h - 18});
    c.fillOutlined(P::white, P::outline, 2.2);
}

void rankBackground(Canvas& c) {
    const double w = c.width(), h = c.height();
    sunburst(c, w / 2, -40, Colour::hex(0x6c8ebf), Colour::hex(0x7f9fcf));
    // The panel runs on past the bottom edge, under the tenth row at screen y 13.
    c.roundRect(236, 10, 558, h + 30, 24);
    c.fill(P::paper, true);
    c.stroke(P::outline, 3);
    c.outlinedText("High Scores", 515, 48, 34, P::yellow, P::outline, 5);
    // Column captions over the scores (x 400) and their times (x 619).
    c.text("Score", 400, 96, 22, P::navy);
    c.text("Time", 619, 96, 22, P::navy);
    c.line(256, 110, 774, 110, P::outline, 2);
    // Row stripes behind the rows at screen y 346, 309, ... 13 (from the top: 134, 171, ...
    // 467). A row's letters reach from 11 below its point to 10 above it, so a stripe 26 high
    // holds them and the tenth ends at the screen's bottom edge.
    for (int i = 0; i < 10; ++i) {
        const double y = h - (346 - 37 * i);
        c.roundRect(256, y - 13, 518, 26, 8);
        c.fill(i % 2 ? Colour::hex(0xd8eef6) : Colour::hex(0xfff3cc));
        c.text(std::to_string(i + 1), 282, y, 16, P::steelDark);
    }
    // A trophy at the left.
    c.polygon({70, 180, 170, 180, 160, 260, 80, 260});
    c.fillOutlined(P::gold, P::outline, 3);
    c.rect(105, 260, 30, 40);
    c.fillOutlined(P::gold.shade(-0.2), P::outline, 3);
    c.roundRect(80, 300, 80, 22, 6);
    c.fillOutlined(P::woodDark, P::outline, 3);
    DrawKit::star(c, 120, 215, 22, P::white);
}

void pausePanel(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(-20, 2, w + 18, h - 4, 24);
    c.fillVertical(P::navy.shade(0.2), P::navy, 0, h, true);
    c.stroke(P::outline, 3);
    c.text("PAUSE", w * 0.42, 16, 17, P::yellow);  // clear of the help button's top at 30
}

void pauseButton(Canvas& c, int icon, bool off) {
    const double w = c.width(), h = c.height();
    const Colour faces[] = {P::green, P::orange, P::teal, Colour::hex(0x7b5ea7), P::red, P::red, P::red};
    DrawKit::buttonFace(c, 1, 1, w - 2, h - 2, off ? Colour::hex(0x9aa5ae) : faces[icon]);
    cairo_t* cr = c.cr();
    const double cx = w / 2, cy = h / 2 - 3;
    switch (icon) {
    case 0: c.polygon({cx - 9, cy - 14, cx + 15, cy, cx - 9, cy + 14}); c.fillOutlined(P::white, P::outline, 2); break;
    case 1:
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 14, 0.6, 2 * M_PI - 0.2);
        c.stroke(P::outline, 8, true);
        c.stroke(P::white, 4.5);
        c.polygon({cx + 14, cy - 14, cx + 20, cy + 2, cx + 6, cy - 2});
        c.fillOutlined(P::white, P::outline, 1.8);
        break;
    case 2:
        c.polygon({cx - 18, cy, cx, cy - 17, cx + 18, cy, cx + 13, cy, cx + 13, cy + 15, cx - 13, cy + 15, cx - 13, cy});
        c.fillOutlined(P::white, P::outline, 2);
        c.rect(cx - 4, cy + 4, 8, 11);
        c.fill(P::teal);
        break;
    case 3: c.outlinedText("?", cx, cy + 1, 36, P::white, P::outline, 4); break;
    case 4:  // music note
        c.ellipse(cx - 8, cy + 10, 7, 5.5);
        c.fillOutlined(P::white, P::outline, 2);
        c.ellipse(cx + 10, cy + 6, 7, 5.5);
        c.fillOutlined(P::white, P::outline, 2);
        c.polygon({cx - 3, cy + 10, cx - 3, cy - 14, cx + 15, cy - 18, cx + 15, cy + 6, cx + 12, cy + 6, cx + 12, cy - 11,
                   cx, cy - 8, cx, cy + 10});
        c.fillOutlined(P::white, P::outline, 2);
        break;
    case 6:  // clear cues: the three marks of doneness
        DrawKit::donenessMark(c, cx - 15, cy + 6, 17, Doneness::Raw);
        DrawKit::donenessMark(c, cx, cy - 7, 17, Doneness::Done);
        DrawKit::donenessMark(c, cx + 15, cy + 6, 17, Doneness::Burnt);
        break;
    default:  // speaker
        c.polygon({cx - 16, cy - 6, cx - 8, cy - 6, cx + 2, cy - 15, cx + 2, cy + 15, cx - 8, cy + 6, cx - 16, cy + 6});
        c.fillOutlined(P::white, P::outline, 2);
        for (int i = 0; i < 2; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + 2, cy, 8 + i * 7, -0.8, 0.8);
            c.stroke(P::white, 3);
        }
    }
    if (off) {
        c.line(10, 10, w - 10, h - 16, P::outline, 8);
        c.line(10, 10, w - 10, h - 16, P::red, 5);
    }
}

// The settings' second page: the button to it (sliders), the volume steps and the volume bar.
void moreSettingsButton(Canvas& c) {
    const double w = c.width(), h = c.height();
    DrawKit::buttonFace(c, 1, 1, w - 2, h - 2, P::teal);
    const double knobs[] = {0.62, 0.3, 0.5};
    for (int i = 0; i < 3; ++i) {
        const double y = 14 + i * 11, x0 = 16, x1 = w - 30;
        c.line(x0, y, x1, y, P::outline, 5.5);
        c.line(x0, y, x1, y, P::white, 2.5);
        c.circle(x0 + (x1 - x0) * knobs[i], y, 4.5);
        c.fillOutlined(P::yellow, P::outline, 1.8);
    }
    c.polygon({w - 22, 16, w - 11, h / 2 - 3, w - 22, h - 22});
    c.fillOutlined(P::white, P::outline, 2);
}

void volumeStep(Canvas& c, bool up) {
    const double w = c.width(), h = c.height();
    DrawKit::buttonFace(c, 1, 1, w - 2, h - 2, P::orange);
    const double cx = w / 2, cy = h / 2 - 3, arm = w * 0.27, half = 3.2;
    if (up) c.polygon({cx - half, cy - arm, cx + half, cy - arm, cx + half, cy - half, cx + arm, cy - half, cx + arm,
                       cy + half, cx + half, cy + half, cx + half, cy + arm, cx - half, cy + arm, cx - half, cy + half,
                       cx - arm, cy + half, cx - arm, cy - half, cx - half, cy - half});
    else c.rect(cx - arm, cy - half, 2 * arm, 2 * half);
    c.fillOutlined(P::white, P::outline, 2);
}

// The bar: ten steps of 10 %, the level drawn over the track from the left by the game.
constexpr int kVolumeSteps = 10;

void volumeTrack(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(1.5, 1.5, w - 3, h - 3, h / 2 - 1.5);
    c.fillOutlined(P::ink.withAlpha(0.8), P::outline, 2.4);
    for (int i = 1; i < kVolumeSteps; ++i) {
        const double x = 8 + (w - 16) * i / kVolumeSteps;
        c.line(x, 6, x, h - 6, P::white.withAlpha(0.35), 1.2);
    }
}

void volumeLevel(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Inside the track's rounded ends.
    const double left = 8, span = w - 16;
    for (int i = 0; i < kVolumeSteps; ++i) {
        const double x0 = left + span * i / kVolumeSteps + 1, x1 = left + span * (i + 1) / kVolumeSteps - 1;
        const double rise = 0.35 + 0.65 * (i + 1) / kVolumeSteps;  // louder steps stand taller
        const double top = 4 + (h - 8) * (1 - rise);
        c.roundRect(x0, top, x1 - x0, h - 4 - top, 2.5);
        c.fillVertical(P::yellow.shade(0.3), P::orange, top, h - 4, true);
        c.stroke(P::outline, 1.2);
    }
}

// The earnings sheet. The layer stands centred and is moved 20 down, so a figure's point (x, y)
// of the layer is (x - 100, 460 - y) in this 600 x 440 picture. The touch areas (210, 25, 150,
// 130) and (420, 25, 150, 130) are fixed on the screen, where the sheet spans y 0..440, so a
// screen point (x, y) is (x - 100, 440 - y) here. The buttons fill the areas from their bottom
// edge up to y 97, under the lowest plates.
//
// Each figure is a 24-point label the game writes starting at its point, centred on it
// vertically (27 high), up to five characters wide (65). Each stands on a plate of its own that
// holds it with room to spare, its icon just left of it and its caption: beside the icon in the
// waste column, whose rows are only 47 apart, above both in the other two (68 and 60 apart).
// The plates keep clear of one another, of the headings and of the other columns.
void earningsSheet(Canvas& c) {
    const double w = c.width(), h = c.height();
    auto px = [](double x) { return x - 100; };
    auto py = [](double y) { return 460 - y; };
    auto screenY = [](double y) { return 440 - y; };
    c.roundRect(4, 6, w - 6, h - 8, 22);
    c.fill(P::ink.withAlpha(0.3));
    c.roundRect(2, 2, w - 6, h - 6, 22);
    c.fillOutlined(P::paper, P::outline, 3);
    c.roundRect(2, 2, w - 6, 46, 22);
    c.fill(P::red);
    c.rect(2, 30, w - 6, 18);
    c.fill(P::red);
    c.line(2, 48, w - 4, 48, P::outline, 2.5);
    c.outlinedText("Shift Over!", w / 2, 25, 28, P::yellow, P::outline, 4.5);

    const double figureRoom = 74, iconW = 34, iconH = 26, iconGap = 6;
    const double captionSize = 16;
    const Canvas::Font bold = Canvas::Font::SansBold;
    struct Column {
        double figureX, left, right;
    };
    const Column waste{250, 112, 250 + figureRoom};
    const Column sales{410, 410 - iconW - iconGap - 8, 410 + figureRoom};
    const Column more{575, 575 - iconW - iconGap - 8, 575 + figureRoom};

    // Headings over their columns, each underlined on its own: waste, then the sales of both
    // columns to the right.
    const double headingY = py(399), ruleY = py(387);
    c.text("Waste", px((waste.left + waste.right) / 2), headingY, 18, P::redDark, bold);
    c.line(px(waste.left), ruleY, px(waste.right), ruleY, P::steel, 1.5);
    c.text("Sales", px((sales.left + more.right) / 2), headingY, 18, P::tealDark, bold);
    c.line(px(sales.left), ruleY, px(more.right), ruleY, P::steel, 1.5);

    using Icon = std::function<void(double x, double y, double w, double h)>;
    const auto wasteRow = [&](double y, const std::string& caption, const Icon& icon) {
        c.roundRect(px(waste.left), py(y) - 19, waste.right - waste.left, 38, 9);
        c.fill(P::red.withAlpha(0.13));
        const double iconX = px(waste.left) + 6;
        icon(iconX, py(y) - iconH / 2, iconW - 2, iconH);
        c.text(caption, iconX + iconW + 4 + c.textWidth(caption, captionSize, bold) / 2, py(y), captionSize,
               P::redDark.shade(-0.1), bold);
    };
    const auto salesRow = [&](const Column& col, double y, const std::string& caption, const Icon& icon) {
        c.roundRect(px(col.left), py(y) - 35, col.right - col.left, 53, 9);
        c.fill(P::sky.withAlpha(0.3));
        icon(px(col.figureX) - iconGap - iconW, py(y) - iconH / 2, iconW, iconH);
        c.text(caption, px(col.left) + 6 + c.textWidth(caption, captionSize, bold) / 2, py(y) - 25, captionSize,
               P::tealDark.shade(-0.2), bold);
    };

    wasteRow(355, "top bun", [&](double x, double y, double iw, double ih) { DrawKit::bunTop(c, x, y + 2, iw, ih - 4); });
    wasteRow(308, "cheese", [&](double x, double y, double iw, double ih) { DrawKit::cheese(c, x, y + 4, iw, ih - 8); });
    wasteRow(261, "lettuce", [&](double x, double y, double iw, double ih) { DrawKit::lettuce(c, x, y + 4, iw, ih - 8); });
    wasteRow(214, "bottom bun", [&](double x, double y, double iw, double ih) { DrawKit::bunBottom(c, x, y + 6, iw, ih - 10); });
    wasteRow(167, "steak", [&](double x, double y, double iw, double ih) {
        DrawKit::patty(c, x, y + 3, iw, ih - 6, Doneness::Done, Doneness::Done, true);
    });
    salesRow(sales, 345, "burgers", [&](double x, double y, double iw, double ih) { DrawKit::burger(c, x, y, iw, ih, 2); });
    salesRow(sales, 277, "fries", [&](double x, double y, double iw, double ih) { DrawKit::friesBox(c, x + 8, y, iw - 16, ih, true); });
    salesRow(sales, 209, "drinks", [&](double x, double y, double iw, double ih) {
        DrawKit::paperCup(c, x + 10, y, iw - 20, ih, &P::cola, true);
    });
    salesRow(sales, 141, "cake", [&](double x, double y, double iw, double ih) { DrawKit::cakeSlice(c, x, y, iw, ih); });
    salesRow(more, 345, "ice cream", [&](double x, double y, double iw, double ih) { DrawKit::iceCream(c, x + 6, y, iw - 12, ih); });
    salesRow(more, 274, "pudding", [&](double x, double y, double iw, double ih) { DrawKit::pudding(c, x + 4, y, iw - 8, ih); });
    salesRow(more, 214, "hot dogs", [&](double x, double y, double iw, double ih) {
        DrawKit::hotDog(c, x, y + 2, iw, ih - 4, {false, true, true});
    });

    // The net result: a golden plate of the same shape with an outline and a shadow, a coin for
    // its icon.
    const double netY = py(154), netLeft = px(more.left), netW = more.right - more.left;
    c.roundRect(netLeft + 2, netY - 33, netW, 53, 10);
    c.fill(P::ink.withAlpha(0.25));
    c.roundRect(netLeft, netY - 35, netW, 53, 10);
    c.fillOutlined(P::gold.shade(0.35), P::outline, 2.5);
    DrawKit::coin(c, px(more.figureX) - iconGap - iconW / 2, netY, 12);
    c.text("NET", netLeft + 7 + c.textWidth("NET", captionSize, bold) / 2, netY - 25, captionSize, P::outline, bold);

    // Buttons in the lower part of the touch areas.
    const double areaBottom = 25, buttonTop = 97, buttonH = buttonTop - areaBottom;
    const struct {
        double x;
        const char* text;
        Colour face;
    } buttons[] = {{210, "Next", P::green}, {420, "Again", P::orange}};
    for (const auto& b : buttons) {
        const double bx = px(b.x), by = screenY(buttonTop);
        c.save();
        c.translate(bx, by);
        DrawKit::buttonFace(c, 0, 0, 150, buttonH, b.face);
        c.restore();
        c.outlinedText(b.text, bx + 75, by + buttonH / 2 - 4, 30, P::white, P::outline, 4.5, bold);
    }
}

}  // namespace

void addScreenPictures(PictureBook& book) {
    book.add("HelloWorld.png", intro);
    book.add("RQOpeningViewBk.png", openingBackground);
    const struct {
        const char* name;
        const char* caption;
        Colour face;
        int icon;
    } items[] = {{"RQOpeningViewMenuStart.png", "Start", P::green, 0},
                 {"RQOpeningViewMenuSetting.png", "Settings", P::teal, 1},
                 {"RQOpeningViewMenuHelp.png", "How to Play", Colour::hex(0x7b5ea7), 2},
                 {"RQOpeningViewMenuShare.png", "Share", Colour::hex(0x3f88c5), 3},
                 {"RQOpeningViewMenuRank.png", "High Scores", P::red, 4},
                 {"RQOpeningViewMenuExport.png", "Export", P::orange, 5},
                 {"RQOpeningViewMenuImport.png", "Import", P::orange, 6}};
    for (const auto& it : items)
        book.add(it.name, [it](Canvas& c) { menuItem(c, it.caption, it.face, it.icon); });
    book.add("RQBalanceSheet.png", balanceSheet);
    book.add("RQPlaceChoosingViewBk.png", choosingBackground);
    book.add("RQTextItemPlate.png", textItemPlate);
    book.add("RQBack.png", backButton);
    book.add("RQRankBk.png", rankBackground);
    book.add("RQGameMenuBk.png", pausePanel);
    book.add("RQGameMenuContinue.png", [](Canvas& c) { pauseButton(c, 0, false); });
    book.add("RQGameMenuReplay.png", [](Canvas& c) { pauseButton(c, 1, false); });
    book.add("RQGameMenuHome.png", [](Canvas& c) { pauseButton(c, 2, false); });
    book.add("RQGameMenuHelp.png", [](Canvas& c) { pauseButton(c, 3, false); });
    book.add("RQGameMenuMusic.png", [](Canvas& c) { pauseButton(c, 4, false); });
    book.add("RQGameMenuNoMusic.png", [](Canvas& c) { pauseButton(c, 4, true); });
    book.add("RQGameMenuEffect.png", [](Canvas& c) { pauseButton(c, 5, false); });
    book.add("RQGameMenuNoEffect.png", [](Canvas& c) { pauseButton(c, 5, true); });
    book.add("RQGameOverLayerBk.png", earningsSheet);
    book.add("RQSettingsMore.png", moreSettingsButton);
    book.add("RQVolumeDown.png", [](Canvas& c) { volumeStep(c, false); });
    book.add("RQVolumeUp.png", [](Canvas& c) { volumeStep(c, true); });
    book.add("RQVolumeTrack.png", volumeTrack);
    book.add("RQVolumeLevel.png", volumeLevel);
    book.add("RQClearCuesOn.png", [](Canvas& c) { pauseButton(c, 6, false); });
    book.add("RQClearCuesOff.png", [](Canvas& c) { pauseButton(c, 6, true); });
}

}  // namespace gvart
