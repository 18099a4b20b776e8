// The dishes as a customer orders them (bubble icons, 44 x 36), and the dessert markers.
#include <cmath>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// A drink is told by its container at a glance: cola in a red cup with a straw, juice in a
// yellow cup with an orange slice on the rim, coffee in a white mug with steam.
void drinkIcon(Canvas& c, int kind) {
    // Sizes are fractions of the canvas: at 44 x 36 the cup is about 21 wide and starts near x =
    // 11. Kind 3 is handed to the shared mug and returns early; kind 2 is juice, and any other
    // value gives cola.
    const double w = c.width(), h = c.height();
    if (kind == 3) {
        // Content 2 makes DrawKit::mug draw a foam-topped drink with steam.
        DrawKit::mug(c, w * 0.12, h * 0.1, w * 0.8, h * 0.88, 2);
        return;
    }
    const bool juice = kind == 2;
    const double x = w * 0.26, y = h * 0.14, cw = w * 0.48, ch = h * 0.84;
    const Colour body = juice ? P::yellow : P::red;
    // The sides taper, with the foot set in by 16% of the cup's width on each side.
    c.polygon({x, y + ch * 0.1, x + cw, y + ch * 0.1, x + cw * 0.84, y + ch, x + cw * 0.16, y + ch});
    c.fillOutlined(body, P::outline, DrawKit::line(h));
    c.polygon({x + cw * 0.08, y + ch * 0.42, x + cw * 0.92, y + ch * 0.42, x + cw * 0.88, y + ch * 0.6,
               x + cw * 0.12, y + ch * 0.6});
    c.fill(P::white);
    // The drink seen over the rim.
    c.ellipse(x + cw / 2, y + ch * 0.1, cw * 0.5, ch * 0.08);
    // Painted after the cup so that the drink covers the straight upper edge and makes it look
    // round.
    c.fillOutlined(juice ? P::juice : P::cola, P::outline, 1.2);
    if (juice) {
        c.circle(x + cw * 0.98, y + ch * 0.08, h * 0.2);
        c.fillOutlined(P::orange, P::outline, 1.3);
        c.circle(x + cw * 0.98, y + ch * 0.08, h * 0.13);
        c.fill(Colour::hex(0xffd08a));
        // Four diameters, pi / 4 apart, divide the slice into eight segments.
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 4;
            c.line(x + cw * 0.98 - std::cos(a) * h * 0.12, y + ch * 0.08 - std::sin(a) * h * 0.12,
                   x + cw * 0.98 + std::cos(a) * h * 0.12, y + ch * 0.08 + std::sin(a) * h * 0.12, P::orange, 0.8);
        }
    } else {
        // The dark line is 3.6 wide and the white one 2.0, which leaves a border of 0.8 on each
        // side of the straw.
        c.line(x + cw * 0.58, y + ch * 0.1, x + cw * 0.82, 0.5, P::outline, 3.6);
        c.line(x + cw * 0.58, y + ch * 0.1, x + cw * 0.82, 0.5, P::white, 2.0);
        for (int i = 0; i < 3; ++i) {
            // The bubbles grow from 1.6 to 2.4 in radius as they rise and drift slightly right.
            c.circle(w * (0.14 + 0.03 * i), h * (0.62 - 0.17 * i), 1.6 + i * 0.4);
            c.stroke(P::cola, 1.1);
        }
    }
}

}  // namespace

// Registers one painter per file name. The boxes are mostly set in from the canvas edge so that
// outlines centred on a shape's border have room.
void addDishPictures(PictureBook& book) {
    // Order matters: index + 1 is the recipe number given to DrawKit::burger, where 2 adds the
    // leaf, 3 the cheese and 4 a leaf with a second patty.
    const char* burgers[] = {"RQNormalHamburg.png", "RQLettuceHamburg.png", "RQCheeseHamburg.png", "RQDoubleHamburg.png"};
    for (int i = 0; i < 4; ++i)
        book.add(burgers[i], [i](Canvas& c) { DrawKit::burger(c, 0.5, 0.5, c.width() - 1, c.height() - 1, i + 1); });
    book.add("RQDrinkSoda.png", [](Canvas& c) { drinkIcon(c, 1); });
    book.add("RQDrinkJuice.png", [](Canvas& c) { drinkIcon(c, 2); });
    book.add("RQDrinkCoffee.png", [](Canvas& c) { drinkIcon(c, 3); });
    book.add("RQChips.png", [](Canvas& c) { DrawKit::friesBox(c, 7, 1, c.width() - 14, c.height() - 2, true); });
    book.add("RQHamburgLayerDessert1.png", [](Canvas& c) { DrawKit::cakeSlice(c, 3, 2, c.width() - 6, c.height() - 4); });
    book.add("RQHamburgLayerDessert2.png", [](Canvas& c) { DrawKit::iceCream(c, 8, 1, c.width() - 16, c.height() - 2); });
    book.add("RQHamburgLayerDessert3.png", [](Canvas& c) { DrawKit::pudding(c, 5, 2, c.width() - 10, c.height() - 4); });
    // A local array, so each painter stores its own copy of its toppings as t. The names below
    // must stay in the same order.
    const HotDogToppings dogs[] = {{false, false, true}, {true, false, true}, {false, true, true}};
    const char* dogNames[] = {"RQHotDog1.png", "RQHotDog2.png", "RQHotDog3.png"};
    for (int i = 0; i < 3; ++i)
        book.add(dogNames[i], [t = dogs[i]](Canvas& c) { DrawKit::hotDog(c, 1, 1, c.width() - 2, c.height() - 2, t); });
    // The three markers look alike, so one painter serves all three names.
    for (const char* n : {"RQDessert1Selected.png", "RQDessert2Selected.png", "RQDessert3Selected.png"})
        book.add(n, [](Canvas& c) { DrawKit::selectionRing(c, true); });
}

}  // namespace gvart
