// The tutorial's pointing hand, tap ring and blinking arrow.
#include <cmath>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

void finger(Canvas& c) {
    const double w = c.width(), h = c.height();
    const Colour skin = Colour::hex(0xffd3b0);
    const Colour skinLine = Colour::hex(0x8a4b2a);
    c.save();
    // The fingertip is the picture's top-left corner: the hand points up and to the left.
    c.translate(4, 4);
    // Turning after the translate makes the fingertip the pivot, so it stays in the corner; the
    // hand below repeats this angle to stay in line with the finger.
    c.rotate(-0.55);
    c.roundRect(-6, -2, 14, 46, 7);
    c.fillOutlined(skin, skinLine, 2.2);
    c.roundRect(-6, 0, 14, 12, 6);
    c.fill(Colour::hex(0xffe9d9));
    c.restore();
    c.save();
    c.translate(w * 0.55, h * 0.62);
    c.rotate(-0.55);
    c.roundRect(-20, -16, 40, 42, 14);
    c.fillOutlined(skin, skinLine, 2.2);
    // The finger creases start at the hand's top edge, at x -10, -1 and 8.
    for (int i = 0; i < 3; ++i) c.line(-10 + i * 9, -16, -10 + i * 9, -4, skinLine, 1.6);
    c.roundRect(-16, 22, 32, 14, 4);
    c.fillOutlined(P::teal, P::outline, 2);
    c.restore();
    (void)w;
}

void tapRing(Canvas& c) {
    const double r = c.width() / 2.0;
    // The inset of 4 holds the 7-wide stroke, which reaches 3.5 beyond the circle.
    c.circle(r, r, r - 4);
    // White goes first: the 4-wide orange covers its middle and leaves a 1.5 rim on each side.
    c.stroke(P::white.withAlpha(0.6), 7, true);
    c.stroke(P::orange, 4);
    c.circle(r, r, r * 0.55);
    c.stroke(P::orange.withAlpha(0.6), 2.5);
}

void arrowDown(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Corners are x, y pairs, clockwise from the shaft's top left; at 40 x 60 the shaft spans x 12
    // to 28, the head starts at y 30 and the tip is (20, 58).
    c.polygon({w * 0.3, 2, w * 0.7, 2, w * 0.7, h * 0.5, w - 2, h * 0.5, w / 2, h - 2, 2, h * 0.5, w * 0.3, h * 0.5});
    c.fillVertical(P::yellow, P::orange, 0, h, true);
    c.stroke(P::outline, 2.4);
}

}  // namespace

void addTutorialPictures(PictureBook& book) {
    book.add("RQFinger.png", finger);
    book.add("RQCircle.png", tapRing);
    book.add("RQArrow.png", arrowDown);
}

}  // namespace gvart
