// The drink station: four machines, the cup stack, cups and mugs, the pouring streams.
#include <cmath>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// A clear cup, so a filling bar that reveals the full cup reads as the drink rising.
void clearCup(Canvas& c, const Colour* drink) {
    const double w = c.width(), h = c.height();
    const double top = 3, bottom = h - 2;
    auto edgeX = [&](double y, bool left) {
        const double t = (y - top) / (bottom - top);
        const double inset = w * (0.06 + 0.14 * t);
        return left ? inset : w - inset;
    };
    if (drink) {
        const double level = top + 5;
        c.polygon({edgeX(level, true) + 1, level, edgeX(level, false) - 1, level, edgeX(bottom, false) - 1, bottom - 1,
                   edgeX(bottom, true) + 1, bottom - 1});
        c.fillVertical(drink->shade(0.15), drink->shade(-0.15), level, bottom);
        for (int i = 0; i < 4; ++i) {
            c.circle(w * (0.35 + 0.12 * (i % 3)), h * (0.4 + 0.13 * i), 1.6);
            c.fill(P::white.withAlpha(0.6));
        }
        c.line(w * 0.6, level + 2, w * 0.72, 0.5, P::red, 3);
    }
    c.polygon({edgeX(top, true), top, edgeX(top, false), top, edgeX(bottom, false), bottom, edgeX(bottom, true), bottom});
    c.fill(Colour::hex(0xdff3fb, drink ? 0.12 : 0.35), true);
    c.stroke(P::outline, 2);
    c.line(w * 0.24, top + 6, w * 0.3, bottom - 6, P::white.withAlpha(0.8), 2.2);
    c.line(edgeX(top, true) - 1, top, edgeX(top, false) + 1, top, P::outline, 2.6);
}

// One stack of cups nested upside down in the box (x, y, w, h): the rims repeat down the stack.
void cupStack(Canvas& c, double x, double y, double w, double h) {
    c.polygon({x + w * 0.2, y, x + w * 0.8, y, x + w, y + h, x, y + h});
    c.fillOutlined(P::white, P::outline, 2.0);
    for (double ry = y + 9; ry < y + h - 3; ry += 8) {
        const double inset = w * 0.2 * (1 - (ry - y) / h);
        c.line(x + inset + 1, ry, x + w - inset - 1, ry, P::steelDark, 1.2);
        c.rect(x + inset + 2, ry + 2, w - 2 * inset - 4, 3);
        c.fill(P::teal.withAlpha(0.8));
    }
}

// Three stacks on a steel shelf fixed across the milk machine's middle; the gaps between them
// show the machine behind. The mug under the milk spout stands just below the shelf.
void cupShelf(Canvas& c) {
    const double w = c.width(), h = c.height();
    const double shelfTop = h - 10;
    const double stackW = (w - 24) / 3;
    for (int i = 0; i < 3; ++i) cupStack(c, 6 + i * (stackW + 6), 3, stackW, shelfTop - 3);
    c.roundRect(1, shelfTop, w - 2, 8, 3);
    c.fillVertical(P::steel.shade(0.3), P::steelDark, shelfTop, shelfTop + 8, true);
    c.stroke(P::outline, 1.8);
}

void machineBody(Canvas& c, double spoutFromTop, const Colour& accent, double recessBottom) {
    const double w = c.width(), h = c.height();
    c.roundRect(3, 3, w - 6, h - 6, 14);
    c.fillVertical(accent.shade(0.25), accent.shade(-0.1), 0, h, true);
    c.stroke(P::outline, 2.6);
    // The recess the cup stands in, with a drip tray.
    c.roundRect(w * 0.18, spoutFromTop - 4, w * 0.64, recessBottom - spoutFromTop + 4, 10);
    c.fillOutlined(P::ironDark, P::outline, 2);
    c.roundRect(w * 0.14, recessBottom - 6, w * 0.72, 10, 4);
    c.fillOutlined(P::steel, P::outline, 1.8);
    for (double gx = w * 0.2; gx < w * 0.8; gx += 7) c.line(gx, recessBottom - 3, gx, recessBottom + 1, P::steelDark, 1.2);
    // Spout.
    c.roundRect(w / 2 - 8, spoutFromTop - 12, 16, 14, 4);
    c.fillOutlined(P::steel, P::outline, 1.8);
}

void label(Canvas& c, double cy, const std::string& text, const Colour& fill) {
    const double w = c.width();
    c.roundRect(w * 0.12, cy - 11, w * 0.76, 22, 8);
    c.fillOutlined(fill, P::outline, 1.8);
    double size = 14;
    while (size > 8 && c.textWidth(text, size) > w * 0.7) size -= 1;
    c.text(text, w / 2, cy, size, P::white);
}

void coffeeMachine(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Mug at screen y 55 (its top at 75), stream at 61..101: spout at ~100 from the top of a 203 picture.
    machineBody(c, h - 101, Colour::hex(0x8c5a3a), h - 30);
    c.roundRect(w * 0.3, 10, w * 0.4, 34, 8);
    c.fillOutlined(Colour::hex(0x3b2418), P::outline, 2);
    for (int i = 0; i < 7; ++i) {
        c.ellipse(w * (0.36 + 0.045 * i), 20 + (i % 2) * 10, 3.5, 2.4);
        c.fill(Colour::hex(0x9a6a44));
    }
    label(c, 62, "COFFEE", P::coffee);
    c.circle(w * 0.85, 62, 6);
    c.fillOutlined(P::green, P::outline, 1.4);
}

// The cup shelf (drink station) covers this machine from 40 in from its left edge, 38.5 to 78.5
// from its top; what shows is the head with the label, the left column with the frother's dial
// (where the tutorial taps, 20 in and 80 down) and the mug bay under the shelf.
void milkMachine(Canvas& c) {
    const double w = c.width(), h = c.height();
    const Colour body = Colour::hex(0x7fb8d8);
    const double shelfTop = 38.5, shelfBottom = 78.5;
    // The spout hides behind the shelf; the milk stream starts at the shelf's lower edge.
    machineBody(c, shelfBottom + 1, body, h - 30);
    // The niche the shelf is fixed in, over the mug bay; the spout comes out of its floor.
    const double bayTop = shelfBottom - 3;
    c.roundRect(36, shelfTop - 4, w - 42, bayTop - shelfTop + 4, 6);
    c.fillOutlined(body.shade(-0.35), P::outline, 1.8);
    c.roundRect(w / 2 - 8, bayTop - 8, 16, 14, 4);
    c.fillOutlined(P::steel, P::outline, 1.8);
    // Head: a milk bottle and the label.
    c.roundRect(10, 7, 22, 27, 6);
    c.fillOutlined(P::white, P::outline, 2);
    c.rect(12, 15, 18, 8);
    c.fill(P::sky.shade(-0.2));
    c.roundRect(46, 8, w - 60, 24, 8);
    c.fillOutlined(Colour::hex(0x4f8fb8), P::outline, 1.8);
    c.text("MILK", 46 + (w - 60) / 2, 20, 16, P::white);
    // Frother dial on the left column.
    c.circle(20, 80, 11);
    c.fillOutlined(P::steel.shade(0.3), P::outline, 1.8);
    c.line(20, 80, 20, 72, P::outline, 2.2);
    c.circle(20, 108, 5);
    c.fillOutlined(P::green, P::outline, 1.4);
}

void fountain(Canvas& c, const Colour& drink, const std::string& name, bool tank) {
    const double w = c.width(), h = c.height();
    // Paper cup at screen y 55 (top at 81): nozzle at ~105 from the top of a 190 picture.
    machineBody(c, h - 84, tank ? Colour::hex(0xf2a03a) : Colour::hex(0xd9483b), h - 26);
    if (tank) {
        // A clear tank of juice with an orange slice.
        c.roundRect(w * 0.16, 10, w * 0.68, 54, 10);
        c.fillOutlined(Colour::hex(0xeaf6fb, 0.9), P::outline, 2);
        c.roundRect(w * 0.16 + 3, 26, w * 0.68 - 6, 35, 8);
        c.fill(drink);
        c.circle(w * 0.5, 42, 10);
        c.fillOutlined(P::orange.shade(0.2), P::outline, 1.4);
        for (int i = 0; i < 6; ++i) c.line(w * 0.5, 42, w * 0.5 + 8 * std::cos(i * M_PI / 3), 42 + 8 * std::sin(i * M_PI / 3), P::white, 1);
    } else {
        // A cola sign with a wave.
        c.roundRect(w * 0.14, 12, w * 0.72, 50, 10);
        c.fillOutlined(P::white, P::outline, 2);
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.18, 42);
        cairo_curve_to(cr, w * 0.35, 28, w * 0.6, 56, w * 0.82, 36);
        c.stroke(P::red, 5);
        for (int i = 0; i < 4; ++i) {
            c.circle(w * (0.3 + 0.13 * i), 24 + 3 * (i % 2), 2.5);
            c.stroke(P::sky.shade(-0.3), 1.2);
        }
    }
    label(c, 80, name, tank ? P::orange.shade(-0.2) : P::redDark);
}

// A stream from `top` rows down; above that the picture stays clear.
void stream(Canvas& c, const Colour& liquid, double top = 0) {
    const double w = c.width(), h = c.height();
    // Thin at the spout (top), wider where it lands in the mug.
    c.polygon({w * 0.38, top, w * 0.62, top, w * 0.7, h * 0.8, w * 0.3, h * 0.8});
    c.fill(liquid);
    c.ellipse(w / 2, h * 0.84, w * 0.48, h * 0.12);
    c.fill(liquid.shade(0.15));
    c.line(w * 0.47, top + 2, w * 0.47, h * 0.7, P::white.withAlpha(0.5), 1.2);
}

}  // namespace

void addDrinkPictures(PictureBook& book) {
    book.add("RQCoffeeContainer.png", coffeeMachine);
    book.add("RQMilkContainer.png", milkMachine);
    book.add("RQSodaContainer.png", [](Canvas& c) { fountain(c, P::cola, "SODA", false); });
    book.add("RQJuiceContainer.png", [](Canvas& c) { fountain(c, P::juice, "JUICE", true); });
    book.add("RQCups.png", cupShelf);
    book.add("RQSelectedCups.png", [](Canvas& c) { DrawKit::selectionRing(c); });
    book.add("RQEmptyCup.png", [](Canvas& c) { clearCup(c, nullptr); });
    book.add("RQFullJuiceCup.png", [](Canvas& c) { clearCup(c, &P::juice); });
    book.add("RQFullSodaCup.png", [](Canvas& c) { clearCup(c, &P::cola); });
    book.add("RQSelectedCup1.png", [](Canvas& c) { DrawKit::selectionRing(c); });
    book.add("RQSelectedCup.png", [](Canvas& c) { DrawKit::selectionRing(c); });
    book.add("RQEmptyCoffeeCup.png", [](Canvas& c) { DrawKit::mug(c, 2, 1, c.width() - 3, c.height() - 2, 0); });
    book.add("RQFullCoffeeCup.png", [](Canvas& c) { DrawKit::mug(c, 2, 1, c.width() - 3, c.height() - 2, 1); });
    book.add("RQFullCoffeeWithMilkCup.png", [](Canvas& c) { DrawKit::mug(c, 2, 1, c.width() - 3, c.height() - 2, 2); });
    book.add("RQMakeCoffeeProgressPic.png", [](Canvas& c) { stream(c, P::coffee); });
    // The milk bar stands at y 81 (61..101); the cup shelf in front of the milk machine ends at
    // 81.5, so the stream shows from 20 rows down.
    book.add("RQMakeCoffeeWithMilkProgressPic.png", [](Canvas& c) { stream(c, P::milkFoam.shade(0.5), 20); });
    book.add("milktishi.png", [](Canvas& c) {
        const double w = c.width(), h = c.height();
        DrawKit::bubble(c, 1, 1, w - 2, h - 2, Colour::hex(0x4f8fb8), true);
        c.text("Add milk!", w / 2 + 12, h * 0.3, 17, P::white);
        c.text("then serve", w / 2 + 12, h * 0.58, 12, P::white);
        c.roundRect(10, 10, 18, 30, 5);
        c.fillOutlined(P::white, P::outline, 1.6);
        c.rect(12, 20, 14, 8);
        c.fill(P::sky.shade(-0.2));
    });
}

}  // namespace gvart
