// The dishes as a customer orders them (bubble icons, 44 x 38), and the dessert markers.
#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

void drinkIcon(Canvas& c, const Colour& drink, int kind) {
    const double w = c.width(), h = c.height();
    if (kind == 3) {
        DrawKit::mug(c, w * 0.14, h * 0.12, w * 0.78, h * 0.84, 2);
        return;
    }
    DrawKit::paperCup(c, w * 0.24, h * 0.04, w * 0.52, h * 0.94, &drink, true);
    if (kind == 2) {
        // An orange slice on the rim tells juice from cola at a glance.
        c.circle(w * 0.28, h * 0.22, h * 0.17);
        c.fillOutlined(P::orange, P::outline, 1.3);
        c.circle(w * 0.28, h * 0.22, h * 0.1);
        c.fill(Colour::hex(0xffd08a));
    } else {
        // Bubbles for the soda.
        for (int i = 0; i < 3; ++i) {
            c.circle(w * (0.2 - 0.04 * i), h * (0.5 - 0.15 * i), 1.8 + i * 0.4);
            c.stroke(P::sky.shade(-0.3), 1.1);
        }
    }
}

}  // namespace

void addDishPictures(PictureBook& book) {
    const char* burgers[] = {"RQNormalHamburg.png", "RQLettuceHamburg.png", "RQCheeseHamburg.png", "RQDoubleHamburg.png"};
    for (int i = 0; i < 4; ++i)
        book.add(burgers[i], [i](Canvas& c) { DrawKit::burger(c, 2, 1, c.width() - 4, c.height() - 2, i + 1); });
    book.add("RQDrinkSoda.png", [](Canvas& c) { drinkIcon(c, P::cola, 1); });
    book.add("RQDrinkJuice.png", [](Canvas& c) { drinkIcon(c, P::juice, 2); });
    book.add("RQDrinkCoffee.png", [](Canvas& c) { drinkIcon(c, P::coffee, 3); });
    book.add("RQChips.png", [](Canvas& c) { DrawKit::friesBox(c, 7, 1, c.width() - 14, c.height() - 2, true); });
    book.add("RQHamburgLayerDessert1.png", [](Canvas& c) { DrawKit::cakeSlice(c, 3, 2, c.width() - 6, c.height() - 4); });
    book.add("RQHamburgLayerDessert2.png", [](Canvas& c) { DrawKit::iceCream(c, 8, 1, c.width() - 16, c.height() - 2); });
    book.add("RQHamburgLayerDessert3.png", [](Canvas& c) { DrawKit::pudding(c, 5, 2, c.width() - 10, c.height() - 4); });
    const HotDogToppings dogs[] = {{false, false, true}, {true, false, true}, {false, true, true}};
    const char* dogNames[] = {"RQHotDog1.png", "RQHotDog2.png", "RQHotDog3.png"};
    for (int i = 0; i < 3; ++i)
        book.add(dogNames[i], [t = dogs[i]](Canvas& c) { DrawKit::hotDog(c, 1, 4, c.width() - 2, c.height() - 6, t); });
    for (const char* n : {"RQDessert1Selected.png", "RQDessert2Selected.png", "RQDessert3Selected.png"})
        book.add(n, [](Canvas& c) { DrawKit::selectionRing(c, true); });
}

}  // namespace gvart
