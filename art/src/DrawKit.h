#pragma once
// Shapes several painters share: the foods (drawn into any box, so the same bun serves as a
// shelf item, a burger layer and a bubble icon), selection rings and small decorations.
// Boxes are (x, y, w, h) from the top-left corner.
#include <functional>
#include <vector>

#include "Canvas.h"

namespace gvart {

enum class Doneness { Raw, Done, Burnt };

struct HotDogToppings {
    bool lettuce = false, tomato = false, mustard = false;
};

class DrawKit {
public:
    static double line(double boxHeight) { return boxHeight < 50 ? 1.6 : 2.4; }

    static void bunTop(Canvas& c, double x, double y, double w, double h);
    static void bunBottom(Canvas& c, double x, double y, double w, double h);
    // A patty in three-quarter view: the top face shows the side facing up, the rim the side
    // facing down (on the grill, the one cooking).
    static void patty(Canvas& c, double x, double y, double w, double h, Doneness top, Doneness rim,
                      bool grillMarks);
    static void lettuce(Canvas& c, double x, double y, double w, double h);
    static void cheese(Canvas& c, double x, double y, double w, double h);
    static void tomatoSlices(Canvas& c, double x, double y, double w, double h, int slices);
    static void burger(Canvas& c, double x, double y, double w, double h, int recipe);
    static void hotDogBun(Canvas& c, double x, double y, double w, double h);
    static void sausage(Canvas& c, double x, double y, double w, double h, double shine, bool cooked);
    static void mustardZigzag(Canvas& c, double x, double y, double w, double h);
    static void hotDog(Canvas& c, double x, double y, double w, double h, HotDogToppings t);
    static void friesBox(Canvas& c, double x, double y, double w, double h, bool filled);
    static void friesHeap(Canvas& c, double x, double y, double w, double h, bool fried);
    static void paperCup(Canvas& c, double x, double y, double w, double h, const Colour* drink, bool lid);
    static void mug(Canvas& c, double x, double y, double w, double h, int content);  // 0 empty, 1 black, 2 milk
    static void cakeSlice(Canvas& c, double x, double y, double w, double h);
    static void iceCream(Canvas& c, double x, double y, double w, double h);
    static void pudding(Canvas& c, double x, double y, double w, double h);
    static void plate(Canvas& c, double cx, double cy, double rx, double ry);
    static void coin(Canvas& c, double cx, double cy, double r);
    static void heart(Canvas& c, double cx, double cy, double size, const Colour& fill);
    static void star(Canvas& c, double cx, double cy, double r, const Colour& fill);

    // Glowing yellow outline hugging the whole picture: the selection marker look.
    static void selectionRing(Canvas& c, bool roundShape = false);
    // The clear cues' outline over a selection ring of the same picture size: a black line
    // with white dashes along the ring, which reads on any colour and in grey.
    static void selectionOutline(Canvas& c, bool roundShape = false);
    // That outline around a shape of several parts, each a path: `reach` wide outside them
    // (nothing inside), the dashes in its inner part.
    static void outlineAround(Canvas& c, const std::vector<std::function<void()>>& parts, double reach);
    // The clear cues' mark of a doneness in a box `size` across centred on (cx, cy), each a
    // shape and a symbol of its own and far apart in grey: raw a white disc with a clock,
    // done a green square with a tick, burnt a black triangle with a flame; each with a white
    // rim and a dark edge, so its shape shows on any food.
    static void donenessMark(Canvas& c, double cx, double cy, double size, Doneness d);
    // A rounded speech or hint bubble; the tail points down to the right, toward the speaker.
    static void bubble(Canvas& c, double x, double y, double w, double h, const Colour& fill, bool tail);
    // A rounded button face with a soft bottom edge.
    static void buttonFace(Canvas& c, double x, double y, double w, double h, const Colour& face);
};

}  // namespace gvart
