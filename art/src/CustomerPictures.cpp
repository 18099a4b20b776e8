// The eight customers. Each is one character with its own face, hair and clothes, drawn in
// eleven moods: 1-4 calm (looking about, blinking), 5 arriving (waving), 6-8 impatient
// (frowning, sweating, checking the watch), 9 angry, 10-11 the wrong dish (shocked, then
// turning away). Kinds 2 and 6 are women (they get the female angry voice).
#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// Each style needs a case in hairFront; Long and Ponytail also have a part in hairBack, painted
// behind the head.
enum class Hair { Spiky, Long, Bun, BaldBeard, Curly, Cap, Ponytail, FlatTop };

// The fixed appearance of one customer, shared by its eleven frames. The accent colours the
// collar, the stripes and the ponytail's band, while the shirt colour also serves the sleeves and
// the cap.
struct Look {
    Colour skin, hair, shirt, accent;
    Hair hairStyle;
    bool glasses;
    bool tie;
    bool stripes;
};

// Indexed by kind - 1, so the order of the rows decides which customer is which. The three flags
// at the end of a row are glasses, tie and stripes: the first customer has a tie but neither of
// the others.
const Look kLooks[8] = {
    {Colour::hex(0xffd3b0), Colour::hex(0x4a2c1d), Colour::hex(0x3f88c5), P::white, Hair::Spiky, false, true, false},
    {Colour::hex(0xf6c29b), Colour::hex(0xe3a33b), Colour::hex(0xe85d75), P::white, Hair::Long, false, false, false},
    {Colour::hex(0xc98e62), Colour::hex(0x222222), Colour::hex(0x5cb85c), P::yellow, Hair::FlatTop, true, false, true},
    {Colour::hex(0xffdcc0), Colour::hex(0x9a9a9a), Colour::hex(0x7b5ea7), P::white, Hair::BaldBeard, true, false, false},
    {Colour::hex(0x8d5a3b), Colour::hex(0x1d1410), Colour::hex(0xf59a2e), P::navy, Hair::Curly, false, false, true},
    {Colour::hex(0xe8b48f), Colour::hex(0x6a3b1e), Colour::hex(0x2bb3a3), P::yellow, Hair::Bun, true, false, false},
    {Colour::hex(0xffd7b8), Colour::hex(0xb5462d), Colour::hex(0xe8473a), P::white, Hair::Cap, false, false, false},
    {Colour::hex(0xb07a55), Colour::hex(0x2e2e2e), Colour::hex(0x8e9aa6), P::red, Hair::Ponytail, false, true, false},
};

// Open, Left, Right and Wide share the default branch of eyes(), which draws a white with a pupil;
// the remaining values have cases of their own.
enum class Eyes { Open, Closed, Left, Right, Wide, Squint, Angry, Away };
enum class Mouth { Smile, Grin, Flat, Frown, Shout, Open, Wavy };

// What changes from frame to frame. eyes() and mouth() read the face fields, and customer() reads
// the flags and the head offset, so a mood can combine a face with several signs.
struct Mood {
    Eyes eyes;
    Mouth mouth;
    int brows;  // 0 relaxed, 1 worried, 2 cross, 3 raised
    // wave raises the arm on the right of the picture and watch the one on the left. steam also
    // deepens the blush on the cheeks.
    bool wave, watch, sweat, steam, shock;
    // Moves the head's centre along x, and with it the ears, hair and face; the body, arms and
    // mood signs placed from the canvas width stay where they are.
    double headTurn;  // head offset in pixels, for the look away
};

// The five flags are positional: wave, watch, sweat, steam, shock. Frame 8, for example, sets
// watch and sweat. Frame 11 is handled by the default, which would also catch a number outside 1
// to 11.
Mood moodOf(int frame) {
    switch (frame) {
    case 1: return {Eyes::Open, Mouth::Smile, 0, false, false, false, false, false, 0};
    case 2: return {Eyes::Closed, Mouth::Smile, 0, false, false, false, false, false, 0};
    case 3: return {Eyes::Left, Mouth::Smile, 0, false, false, false, false, false, -1};
    case 4: return {Eyes::Right, Mouth::Smile, 3, false, false, false, false, false, 1};
    case 5: return {Eyes::Open, Mouth::Grin, 3, true, false, false, false, false, 0};
    case 6: return {Eyes::Squint, Mouth::Flat, 1, false, false, false, false, false, 0};
    case 7: return {Eyes::Open, Mouth::Wavy, 1, false, false, true, false, false, 0};
    case 8: return {Eyes::Right, Mouth::Frown, 2, false, true, true, false, false, 0};
    case 9: return {Eyes::Angry, Mouth::Shout, 2, false, false, false, true, false, 0};
    case 10: return {Eyes::Wide, Mouth::Open, 3, false, false, false, false, true, 0};
    default: return {Eyes::Away, Mouth::Wavy, 2, false, false, true, false, false, 6};
    }
}

// Runs before the head circle is painted, so the head covers the middle of this hair and just the
// edges show. The styles not named here have nothing behind the head.
void hairBack(Canvas& c, const Look& l, double hx, double hy, double r) {
    if (l.hairStyle == Hair::Long) {
        // With r = 25 the box is 58 wide and 57.5 tall and starts 15 above the head's centre. With
        // hy = 44 it ends at 86.5, below the body's top at 70, so the hair falls over the
        // shoulders.
        c.roundRect(hx - r - 4, hy - r * 0.6, 2 * r + 8, r * 2.3, r * 0.8);
        c.fillOutlined(l.hair, P::outline, 2);
    } else if (l.hairStyle == Hair::Ponytail) {
        c.ellipse(hx + r * 0.95, hy + r * 0.2, r * 0.35, r * 0.7);
        c.fillOutlined(l.hair, P::outline, 2);
    }
}

// Runs after the head and cheeks but before the eyes and mouth, so a fringe or beard covers skin
// without hiding the features. Offsets are mostly fractions of r, measured from the head's centre,
// with negative y upward.
void hairFront(Canvas& c, const Look& l, double hx, double hy, double r) {
    cairo_t* cr = c.cr();
    switch (l.hairStyle) {
    case Hair::Spiky:
        // The points run left to right over the spikes, then back from right to left along the
        // hairline, so the forehead stays bare.
        c.polygon({hx - r, hy - r * 0.1, hx - r * 0.9, hy - r * 0.8, hx - r * 0.55, hy - r * 0.7, hx - r * 0.4, hy - r * 1.25,
                   hx - r * 0.05, hy - r * 0.85, hx + r * 0.2, hy - r * 1.3, hx + r * 0.45, hy - r * 0.85, hx + r * 0.85,
                   hy - r * 1.05, hx + r * 0.8, hy - r * 0.5, hx + r, hy - r * 0.1, hx + r * 0.75, hy - r * 0.45, hx,
                   hy - r * 0.55, hx - r * 0.75, hy - r * 0.45});
        c.fillOutlined(l.hair, P::outline, 2);
        break;
    case Hair::Long:
    case Hair::Ponytail:
        cairo_new_path(cr);
        // With y pointing down, angles from pi to 2 pi pass over the top of the head. The radius
        // is 2 more than the head's, which hides the head's outline under the hair.
        cairo_arc(cr, hx, hy, r + 2, M_PI * 1.02, M_PI * 1.98);
        // The two curves return from right to left across the forehead and meet at a parting left
        // of centre.
        cairo_curve_to(cr, hx + r * 0.6, hy - r * 0.6, hx - r * 0.1, hy - r * 0.35, hx - r * 0.3, hy - r * 0.7);
        cairo_curve_to(cr, hx - r * 0.5, hy - r * 0.3, hx - r * 0.9, hy - r * 0.4, hx - r - 2, hy);
        cairo_close_path(cr);
        c.fillOutlined(l.hair, P::outline, 2);
        if (l.hairStyle == Hair::Ponytail) {
            // The band sits where the tail from hairBack meets the head, and is painted last so
            // that it lies over both.
            c.circle(hx + r * 0.85, hy - r * 0.45, r * 0.16);
            c.fillOutlined(l.accent, P::outline, 1.5);
        }
        break;
    case Hair::Bun:
        // The knot is painted first; the hair over the skull then covers its lower edge, so it
        // appears to sit behind the crown.
        c.circle(hx, hy - r * 1.1, r * 0.42);
        c.fillOutlined(l.hair, P::outline, 2);
        cairo_new_path(cr);
        cairo_arc(cr, hx, hy, r + 1.5, M_PI * 1.05, M_PI * 1.95);
        cairo_curve_to(cr, hx + r * 0.5, hy - r * 0.45, hx - r * 0.5, hy - r * 0.45, hx - r - 1, hy - r * 0.15);
        cairo_close_path(cr);
        c.fillOutlined(l.hair, P::outline, 2);
        break;
    case Hair::BaldBeard:
        // Grey fringe at the sides and a full beard.
        c.ellipse(hx - r * 0.92, hy - r * 0.1, r * 0.2, r * 0.35);
        c.fillOutlined(l.hair, P::outline, 1.6);
        c.ellipse(hx + r * 0.92, hy - r * 0.1, r * 0.2, r * 0.35);
        c.fillOutlined(l.hair, P::outline, 1.6);
        cairo_new_path(cr);
        cairo_move_to(cr, hx - r * 0.95, hy + r * 0.05);
        // The outer curve reaches about 0.99r below the centre, close to the chin, and the inner
        // one about 0.43r. The mouth is centred near 0.45r and painted later, so it shows on top
        // of the beard.
        cairo_curve_to(cr, hx - r * 0.9, hy + r * 1.3, hx + r * 0.9, hy + r * 1.3, hx + r * 0.95, hy + r * 0.05);
        cairo_curve_to(cr, hx + r * 0.6, hy + r * 0.55, hx - r * 0.6, hy + r * 0.55, hx - r * 0.95, hy + r * 0.05);
        cairo_close_path(cr);
        c.fillOutlined(l.hair, P::outline, 2);
        c.ellipse(hx - r * 0.3, hy - r * 0.55, r * 0.25, r * 0.12);
        c.fill(P::white.withAlpha(0.5));
        break;
    case Hair::Curly:
        for (int i = 0; i < 9; ++i) {
            // Nine curls in steps of pi / 8: i = 0 lies at the left, i = 4 at the top and i = 8 at
            // the right.
            const double a = M_PI * (1.0 + i / 8.0);
            c.circle(hx + std::cos(a) * r * 0.95, hy + std::sin(a) * r * 0.95 - r * 0.15, r * 0.36);
            c.fillOutlined(l.hair, P::outline, 1.6);
        }
        // This ellipse has no outline; it joins the curls into one mass and hides the parts of
        // their outlines that it covers.
        c.ellipse(hx, hy - r * 0.6, r * 0.8, r * 0.35);
        c.fill(l.hair);
        break;
    case Hair::Cap:
        // The brim goes down first so the dome can cover its middle. The dome is a half circle
        // whose flat lower edge comes from closing the path.
        c.ellipse(hx - r * 0.1, hy - r * 0.4, r * 1.35, r * 0.2);
        c.fillOutlined(l.shirt.shade(-0.2), P::outline, 2);
        cairo_new_path(cr);
        cairo_arc(cr, hx, hy - r * 0.35, r * 1.02, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        c.fillOutlined(l.shirt.shade(-0.2), P::outline, 2);
        c.circle(hx, hy - r * 1.35, r * 0.12);
        c.fill(P::white);
        c.text("G", hx + r * 0.1, hy - r * 0.82, r * 0.6, P::white);
        // Sideburns under the cap.
        c.rect(hx - r * 0.98, hy - r * 0.35, r * 0.2, r * 0.5);
        c.fill(l.hair);
        break;
    case Hair::FlatTop:
        c.roundRect(hx - r * 0.98, hy - r * 1.35, r * 1.96, r * 0.95, r * 0.2);
        c.fillOutlined(l.hair, P::outline, 2);
        break;
    }
}

// Draws both eyes and brows, with side = -1 for the left and 1 for the right, then the glasses
// over them. The spacing follows r, 9.5 from the centre at r = 25, but the eye shapes have fixed
// sizes, so a different head radius would need those adjusted too.
void eyes(Canvas& c, const Look& l, const Mood& m, double hx, double hy, double r) {
    const double ex = r * 0.38, ey = hy - r * 0.05;
    for (int side = -1; side <= 1; side += 2) {
        const double x = hx + side * ex;
        switch (m.eyes) {
        case Eyes::Closed:
            c.line(x - 5, ey + 1, x + 5, ey + 1, P::ink, 2.2);
            break;
        case Eyes::Squint:
            c.line(x - 5, ey, x + 5, ey, P::ink, 2.6);
            break;
        case Eyes::Angry:
            c.ellipse(x, ey + 1, 4.5, 3.5);
            c.fillOutlined(P::white, P::ink, 1.5);
            c.circle(x, ey + 1.5, 2);
            c.fill(P::ink);
            break;
        case Eyes::Away:
            // Eyes shut tight in disgust: two chevrons.
            cairo_new_path(c.cr());
            cairo_move_to(c.cr(), x - 5, ey - 3);
            cairo_line_to(c.cr(), x + 4 * side * -1 + 0, ey);
            cairo_line_to(c.cr(), x - 5, ey + 3);
            c.stroke(P::ink, 2.2);
            break;
        default: {
            // A shocked eye has a larger white, 6.5 x 7.5 instead of 5 x 6, with a smaller pupil,
            // 2.2 instead of 3.
            const double rx = m.eyes == Eyes::Wide ? 6.5 : 5, ry = m.eyes == Eyes::Wide ? 7.5 : 6;
            c.ellipse(x, ey, rx, ry);
            c.fillOutlined(P::white, P::ink, 1.5);
            double px = 0;
            if (m.eyes == Eyes::Left) px = -2.5;
            if (m.eyes == Eyes::Right) px = 2.5;
            c.circle(x + px, ey + 0.5, m.eyes == Eyes::Wide ? 2.2 : 3);
            c.fill(P::ink);
            c.circle(x + px + 1, ey - 1, 1);
            c.fill(P::white);
        }
        }
        // Eyebrows.
        const double by = ey - 10;
        double inner = 0, outer = 0;
        if (m.brows == 1) { inner = -3; outer = 1; }
        if (m.brows == 2) { inner = 3; outer = -2; }
        if (m.brows == 3) { inner = -3; outer = -3; }
        // The bearded customer's grey hair is darkened more than the others', which keeps his
        // brows visible against the skin.
        const Colour browColour = l.hairStyle == Hair::BaldBeard ? l.hair.shade(-0.3) : l.hair.shade(-0.2);
        c.line(x - side * 6, by + outer, x + side * 1 - side * 6 + side * 10, by + inner, browColour, 2.6);
    }
    if (l.glasses) {
        for (int side = -1; side <= 1; side += 2) {
            c.roundRect(hx + side * ex - 8, ey - 7, 16, 14, 5);
            c.stroke(P::ink, 1.8);
        }
        // At r = 25 the lenses are centred 9.5 to each side and reach 8 inward, so the bridge
        // spans the 3 units left between them.
        c.line(hx - ex + 8, ey - 2, hx + ex - 8, ey - 2, P::ink, 1.8);
    }
}

// Each case traces and paints its own shape around my, a little below the head's centre. The arcs
// need an empty path to start from, because cairo_arc would otherwise draw a line from the current
// point.
void mouth(Canvas& c, const Mood& m, double hx, double hy, double r) {
    cairo_t* cr = c.cr();
    const double my = hy + r * 0.45;
    cairo_new_path(cr);
    switch (m.mouth) {
    case Mouth::Smile:
        // Angles from 0.2 pi to 0.8 pi pass through the bottom of the circle, since y points down,
        // and so curve upward at the ends. Frown uses 1.2 pi to 1.8 pi, the top of a circle whose
        // centre is moved below the mouth.
        cairo_arc(cr, hx, my - 5, 7, M_PI * 0.2, M_PI * 0.8);
        c.stroke(P::ink, 2.2);
        break;
    case Mouth::Grin:
        cairo_arc(cr, hx, my - 3, 8, 0, M_PI);
        // Closing the half circle gives it a straight upper lip, and the white strip of teeth is
        // then laid along that edge.
        cairo_close_path(cr);
        c.fillOutlined(Colour::hex(0x8c2d2d), P::ink, 1.8);
        c.rect(hx - 6, my - 3, 12, 3);
        c.fill(P::white);
        break;
    case Mouth::Flat:
        c.line(hx - 6, my, hx + 6, my, P::ink, 2.2);
        break;
    case Mouth::Frown:
        cairo_arc(cr, hx, my + 6, 7, M_PI * 1.2, M_PI * 1.8);
        c.stroke(P::ink, 2.2);
        break;
    case Mouth::Shout:
        c.ellipse(hx, my + 1, 8, 6.5);
        c.fillOutlined(Colour::hex(0x8c2d2d), P::ink, 1.8);
        c.rect(hx - 5, my - 5, 10, 2.5);
        c.fill(P::white);
        break;
    case Mouth::Open:
        c.ellipse(hx, my + 1, 4.5, 6);
        c.fillOutlined(Colour::hex(0x8c2d2d), P::ink, 1.8);
        break;
    case Mouth::Wavy:
        cairo_move_to(cr, hx - 8, my + 1);
        // The two curves meet at (hx, my), and their control points swing to opposite sides to
        // make the ripple.
        cairo_curve_to(cr, hx - 5, my - 3, hx - 2, my + 4, hx, my);
        cairo_curve_to(cr, hx + 2, my - 4, hx + 5, my + 3, hx + 8, my - 1);
        c.stroke(P::ink, 2.2);
        break;
    }
}

// Paints from back to front: body, neck, collar, tie, arms, back hair, ears, head, cheeks, front
// hair, eyes, nose, mouth and at last the mood signs. Each later part hides the edges of earlier
// ones, so moving a call changes what is covered.
void customer(Canvas& c, const Look& l, int frame) {
    const double w = c.width(), h = c.height();
    const Mood m = moodOf(frame);
    const double hx = w / 2 + m.headTurn, hy = 44, r = 25;
    const double bodyTop = 70;

    // Body: shoulders, shirt and arms; the lower part is hidden by the counter in the game.
    c.roundRect(w / 2 - 34, bodyTop, 68, h - bodyTop + 20, 22);
    // The body box runs 20 units past the bottom of the canvas, which puts nearly all of its
    // rounded lower corners out of sight.
    c.fillOutlined(l.shirt, P::outline, 2.4);
    if (l.stripes) {
        c.save();
        // fillOutlined has consumed the body's path, so it is traced again to serve as the clip.
        // The stripes can then be plain full-width bars, and the restore lifts the clip for what
        // follows.
        c.roundRect(w / 2 - 34, bodyTop, 68, h - bodyTop + 20, 22);
        c.clipToPath();
        for (double y = bodyTop + 14; y < h; y += 14) {
            c.rect(0, y, w, 5);
            c.fill(l.accent.withAlpha(0.8));
        }
        c.restore();
    }
    // Collar and neck.
    c.rect(w / 2 - 8, bodyTop - 8, 16, 12);
    c.fillOutlined(l.skin.shade(-0.1), P::outline, 1.8);
    c.polygon({w / 2 - 16, bodyTop - 1, w / 2, bodyTop + 12, w / 2 + 16, bodyTop - 1, w / 2 + 12, bodyTop - 4, w / 2,
               bodyTop + 5, w / 2 - 12, bodyTop - 4});
    c.fillOutlined(l.accent, P::outline, 1.6);
    if (l.tie) {
        c.polygon({w / 2 - 4, bodyTop + 8, w / 2 + 4, bodyTop + 8, w / 2 + 6, bodyTop + 38, w / 2, bodyTop + 46, w / 2 - 6,
                   bodyTop + 38});
        c.fillOutlined(P::red, P::outline, 1.6);
    }
    // Arms: down at the sides, one waving when arriving, one raised with a watch when impatient.
    for (int side = -1; side <= 1; side += 2) {
        const double sx = w / 2 + side * 30;
        // moodOf sets wave and watch in different frames, so at most one arm is raised, and the
        // hand position below can be chosen from m.wave alone.
        const bool raised = (m.wave && side == 1) || (m.watch && side == -1);
        if (raised) {
            // A waving hand goes up beside the head near the right edge; a hand with a watch comes
            // in front of the chest, just left of the centre.
            const double handX = m.wave ? w - 8 : w / 2 - 4, handY = m.wave ? 34 : 62;
            // The same line is drawn twice, 13 wide in the outline colour and 9 wide in the shirt
            // colour, leaving a border of 2 on either side.
            c.line(sx, bodyTop + 16, handX, handY, P::outline, 13);
            c.line(sx, bodyTop + 16, handX, handY, l.shirt, 9);
            if (m.watch) {
                c.circle(handX + 6, handY + 6, 5);
                c.fillOutlined(P::white, P::outline, 1.6);
                c.line(handX + 6, handY + 6, handX + 6, handY + 3, P::ink, 1.2);
            }
            c.circle(handX, handY, 7);
            c.fillOutlined(l.skin, P::outline, 1.8);
        } else {
            c.roundRect(sx - 7, bodyTop + 10, 14, 52, 7);
            c.fillOutlined(l.shirt.shade(-0.12), P::outline, 2);
        }
    }

    // Head.
    hairBack(c, l, hx, hy, r);
    // The ears lie on the head's rim and are painted before it, so their inner halves disappear
    // behind the face.
    for (int side = -1; side <= 1; side += 2) {
        c.circle(hx + side * r, hy + 2, 6);
        c.fillOutlined(l.skin.shade(-0.05), P::outline, 1.8);
    }
    c.circle(hx, hy, r);
    c.fillOutlined(l.skin, P::outline, 2.4);
    c.ellipse(hx - r * 0.55, hy + r * 0.3, 5, 3);
    c.fill(Colour::hex(0xff8a8a, m.steam ? 0.8 : 0.35));
    c.ellipse(hx + r * 0.55, hy + r * 0.3, 5, 3);
    c.fill(Colour::hex(0xff8a8a, m.steam ? 0.8 : 0.35));
    hairFront(c, l, hx, hy, r);
    eyes(c, l, m, hx, hy, r);
    c.ellipse(hx, hy + r * 0.18, 2.5, 2);
    c.fill(l.skin.shade(-0.25));
    mouth(c, m, hx, hy, r);

    // Mood signs.
    if (m.sweat) {
        c.polygon({w - 20, 18, w - 14, 30, w - 20, 34, w - 26, 30});
        c.fillOutlined(P::sky, P::outline, 1.4);
    }
    if (m.steam) {
        for (int side = -1; side <= 1; side += 2) {
            const double sx = w / 2 + side * 36;
            c.circle(sx, 18, 6);
            c.fillOutlined(P::white, P::steelDark, 1.4);
            c.circle(sx + side * 5, 9, 4);
            c.fillOutlined(P::white, P::steelDark, 1.4);
        }
        // The cross "vein" mark of a cartoon temper.
        const double vx = hx + r * 0.55, vy = hy - r * 0.75;
        // Four short strokes point along the diagonals and run from 2 to 6 units out, which leaves
        // the middle of the mark open.
        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 2 + M_PI / 4;
            c.line(vx + std::cos(a) * 2, vy + std::sin(a) * 2, vx + std::cos(a) * 6, vy + std::sin(a) * 6, P::red, 2.4);
        }
    }
    if (m.shock) {
        c.outlinedText("?!", w - 14, 14, 20, P::yellow, P::outline, 3.5);
    }
    // Tests the frame number itself, as Mood has no flag for this sign.
    if (frame == 11) {
        // Shaking the head: motion lines beside it.
        for (int k = 0; k < 3; ++k) c.line(8, 30 + k * 9, 2, 30 + k * 9, P::outline, 2);
        c.outlinedText("X", w - 12, 16, 16, P::red, P::white, 3);
    }
}

}  // namespace

// Registers 8 x 11 = 88 pictures. The name joins kind and frame without a separator, so kind 2,
// frame 10 ends in 210; names stay distinct because kind is a single digit. The painter captures
// both numbers by value and so does not depend on the loop variables.
void addCustomerPictures(PictureBook& book) {
    for (int kind = 1; kind <= 8; ++kind)
        for (int frame = 1; frame <= 11; ++frame)
            book.add("RQGameViewCustomer" + std::to_string(kind) + std::to_string(frame) + ".png",
                     [kind, frame](Canvas& c) { customer(c, kLooks[kind - 1], frame); });
}

}  // namespace gvart
