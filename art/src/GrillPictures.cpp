// The grill station: shelf, ingredients, assembly plates, the two grills, trays and steaks.
#include <cmath>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// A shelf plate seen from the front; the ingredient sits on its upper half.
void shelfPlate(Canvas& c, const Colour& rim) {
    const double w = c.width(), h = c.height();
    c.ellipse(w / 2, h * 0.64, w / 2 - 2, h * 0.3);
    c.fillOutlined(rim, P::outline, 2.0);
    c.ellipse(w / 2, h * 0.58, w / 2 - 2, h * 0.3);
    c.fillOutlined(P::white, P::outline, 2.0);
    c.ellipse(w / 2, h * 0.58, w * 0.33, h * 0.18);
    c.stroke(rim.shade(0.4), 1.6);
}

// A steak with room above for its smoke and the same room below, so the patty stays centred
// on its grill place. A burnt one smokes, and carries a red sign across its middle, where the
// game writes "OVER" in white over the steak's centre.
void steakPicture(Canvas& c, Doneness top, Doneness rim, bool marks) {
    const double w = c.width(), h = c.height();
    const double pattyTop = h / 2 - 18, pattyH = 36;
    DrawKit::patty(c, 2, pattyTop, w - 4, pattyH, top, rim, marks);
    if (top != Doneness::Burnt && rim != Doneness::Burnt) return;
    cairo_t* cr = c.cr();
    // Embers glowing at both ends, where the sign leaves the crust in view.
    for (const double ex : {8.0, w - 8.0}) {
        c.ellipse(ex, h / 2, 5, 9);
        c.fill(Colour::hex(0xff5a1f, 0.85));
        c.ellipse(ex, h / 2, 2.2, 5);
        c.fill(Colour::hex(0xffd040));
    }
    // Thick grey smoke curling up out of the steak to the top of the picture.
    const double plumes[] = {0.14, 0.5, 0.86};
    for (int i = 0; i < 3; ++i) {
        const double sx = w * plumes[i], sway = (i % 2 ? -1 : 1) * 5.0;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, pattyTop + 6);
        cairo_curve_to(cr, sx + sway, pattyTop - 2, sx - sway, pattyTop - 8, sx + sway * 0.6, 1.5);
        c.stroke(Colour::hex(0x505050, 0.55), 5.0, true);
        c.stroke(Colour::hex(0xb8b8b8, 0.9), 2.2);
    }
    // The sign: a red plate with a white rim, wide enough for the word.
    const double signW = 62, signH = 21;
    c.roundRect(w / 2 - signW / 2, h / 2 - signH / 2, signW, signH, 6);
    c.fillOutlined(P::red, P::ink, 3.0);
    c.roundRect(w / 2 - signW / 2 + 2.5, h / 2 - signH / 2 + 2.5, signW - 5, signH - 5, 4);
    c.stroke(P::white, 1.4);
}

void grill(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Steel body with a dark cooking plate and the two steak places.
    c.roundRect(2, 2, w - 4, h - 4, 12);
    c.fillVertical(P::steel, P::steelDark, 0, h, true);
    c.stroke(P::outline, 2.5);
    c.roundRect(9, 12, w - 18, h - 38, 8);
    c.fillOutlined(P::ironDark, P::outline, 2);
    for (double gy = 22; gy < h - 30; gy += 9) c.line(14, gy, w - 14, gy, P::iron, 3);
    // Glow of the places (screen y 152 and 68 are 68 and 152 from the top of a 220 picture).
    for (double py : {h - 152, h - 68}) {
        c.ellipse(w / 2, py, w * 0.4, 20);
        c.fill(Colour::hex(0xff7a2f, 0.22));
    }
    // Control knobs.
    for (int i = 0; i < 2; ++i) {
        c.circle(w * (0.3 + 0.4 * i), h - 13, 6);
        c.fillOutlined(P::red, P::outline, 1.6);
    }
}

void sausageGrill(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(2, 2, w - 4, h - 4, 12);
    c.fillVertical(P::steel, P::steelDark, 0, h, true);
    c.stroke(P::outline, 2.5);
    c.roundRect(8, 14, w - 16, h - 34, 8);
    c.fillOutlined(Colour::hex(0x5a2a18), P::outline, 2);
    // Rollers under the five sausage places (30 apart around the centre).
    for (int k = -2; k <= 2; ++k) {
        const double ry = h / 2 + k * 30 + 10;
        c.roundRect(12, ry - 4, w - 24, 8, 4);
        c.fillVertical(P::steel.shade(0.4), P::steelDark, ry - 4, ry + 4, true);
        c.stroke(P::outline, 1.2);
    }
    c.roundRect(w * 0.25, h - 16, w * 0.5, 9, 4);
    c.fillOutlined(P::yellow, P::outline, 1.5);
}

void tray(Canvas& c, bool back, bool sausages) {
    const double w = c.width(), h = c.height();
    if (back) {
        // The tray's back wall and shadow; the front is the container picture over it.
        c.roundRect(3, 6, w - 6, h - 10, 10);
        c.fillOutlined(P::steelDark, P::outline, 2.4);
        c.roundRect(9, 12, w - 18, h - 30, 6);
        c.fill(P::ironDark.withAlpha(0.6));
        return;
    }
    if (sausages) {
        for (int i = 0; i < 4; ++i)
            DrawKit::sausage(c, 12, 18 + i * 13, w - 24, 14, 0.2 + 0.15 * i, false);
    } else {
        for (int i = 0; i < 3; ++i)
            DrawKit::patty(c, 12, 12 + i * 15, w - 24, 26, Doneness::Raw, Doneness::Raw, false);
    }
    // Front lip with a label.
    c.roundRect(3, h * 0.6, w - 6, h * 0.4 - 4, 9);
    c.fillVertical(P::steel.shade(0.2), P::steelDark, h * 0.6, h, true);
    c.stroke(P::outline, 2.4);
    c.roundRect(w * 0.18, h * 0.68, w * 0.64, h * 0.2, 5);
    c.fillOutlined(sausages ? P::sausage : P::rawMeat, P::outline, 1.5);
    c.text(sausages ? "SAUSAGE" : "BEEF", w / 2, h * 0.78, 11, P::white);
}

// The mustard bottle stands on the counter at (112, 270), under the leftmost customer's order
// bubble, whose outline comes down to 31 rows from the top of this picture there. So the bottle
// keeps to the rows below kBottleTop: a squat squeeze bottle, its selection glow included. The
// picture keeps its full height, which is the container's tap area.
constexpr double kBottleTop = 39;

// The bottle's three parts, at (dx, dy) in the picture: nozzle, cap and body (each a path).
enum class BottlePart { Nozzle, Cap, Body };
void bottlePath(Canvas& c, BottlePart part, double dx, double dy) {
    const double top = kBottleTop + dy;
    switch (part) {
    case BottlePart::Nozzle:
        c.polygon({dx + 22.5, top, dx + 27.5, top, dx + 30, top + 7, dx + 20, top + 7});
        break;
    case BottlePart::Cap: c.roundRect(dx + 15, top + 6, 20, 8, 2.5); break;
    case BottlePart::Body: c.roundRect(dx + 4, top + 13, 42, 79 - kBottleTop - 13, 10); break;
    }
}

void mustardBottle(Canvas& c) {
    bottlePath(c, BottlePart::Nozzle, 0, 0);
    c.fillOutlined(P::redDark, P::outline, 2);
    bottlePath(c, BottlePart::Cap, 0, 0);
    c.fillOutlined(P::red, P::outline, 2);
    const double bodyTop = kBottleTop + 13;
    bottlePath(c, BottlePart::Body, 0, 0);
    c.fillVertical(P::mustard.shade(0.2), P::mustard.shade(-0.15), bodyTop, 79, true);
    c.stroke(P::outline, 2.2);
    c.roundRect(9, bodyTop + 4, 8, 3, 1.5);  // shine on the shoulder
    c.fill(P::white.withAlpha(0.6));
    c.roundRect(10, bodyTop + 9, 30, 12, 4);
    c.fillOutlined(P::white, P::outline, 1.4);
    DrawKit::mustardZigzag(c, 12, bodyTop + 12, 26, 6);
}

// The selection glow around the bottle's own outline rather than the picture's edge, so it too
// stays under the bubble: the outer half of a wide stroke around each part.
void mustardBottleSelected(Canvas& c) {
    cairo_t* cr = c.cr();
    const double dx = (c.width() - 50) / 2.0, dy = (c.height() - 80) / 2.0;
    const BottlePart parts[] = {BottlePart::Nozzle, BottlePart::Cap, BottlePart::Body};
    const struct {
        Colour colour;
        double reach;
    } glows[] = {{P::highlight.withAlpha(0.35), 4.0}, {P::highlight, 2.6}, {Colour::hex(0xffffff, 0.9), 1.0}};
    for (const auto& g : glows) {
        cairo_push_group(cr);
        for (BottlePart part : parts) {
            bottlePath(c, part, dx, dy);
            c.stroke(g.colour.withAlpha(1), 2 * g.reach);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (BottlePart part : parts) {
            bottlePath(c, part, dx, dy);
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, g.colour.a);
    }
}

// Its clear cues' outline hugs the bottle the same way.
void mustardBottleOutline(Canvas& c) {
    const double dx = (c.width() - 50) / 2.0, dy = (c.height() - 80) / 2.0;
    std::vector<std::function<void()>> parts;
    for (BottlePart part : {BottlePart::Nozzle, BottlePart::Cap, BottlePart::Body})
        parts.push_back([&c, part, dx, dy] { bottlePath(c, part, dx, dy); });
    DrawKit::outlineAround(c, parts, 2.8);
}

void hint(Canvas& c, const std::string& line1, const std::string& line2, const Colour& fill) {
    const double w = c.width(), h = c.height();
    DrawKit::bubble(c, 1, 1, w - 2, h - 2, fill, true);
    c.text(line1, w / 2, h * 0.28, 15, P::white);
    c.text(line2, w / 2, h * 0.58, 12, P::white);
}

}  // namespace

void addGrillPictures(PictureBook& book) {
    book.add("RQHamburgLayerSaucer.png", [](Canvas& c) { shelfPlate(c, P::teal); });
    book.add("RQHamburgLayerSaucer1.png", [](Canvas& c) { shelfPlate(c, Colour::hex(0xf28fb0)); });
    book.add("RQTomato.png", [](Canvas& c) { DrawKit::tomatoSlices(c, 1, 2, c.width() - 2, c.height() - 4, 3); });
    book.add("RQHotDogBread.png", [](Canvas& c) { DrawKit::hotDogBun(c, 2, 6, c.width() - 4, c.height() - 7); });
    book.add("RQHamburgLayerBreadBelow.png", [](Canvas& c) { DrawKit::bunBottom(c, 1, 1, c.width() - 2, c.height() - 2); });
    book.add("RQHamburgLayerLettuce.png", [](Canvas& c) { DrawKit::lettuce(c, 1, 1, c.width() - 2, c.height() - 2); });
    book.add("RQHamburgLayerCheese.png", [](Canvas& c) { DrawKit::cheese(c, 1, 1, c.width() - 2, c.height() - 2); });
    book.add("RQHamburgLayerBreadUpside.png", [](Canvas& c) { DrawKit::bunTop(c, 1, 1, c.width() - 2, c.height() - 2); });
    for (const char* n : {"RQHamburgLayerBreadBelowSelected.png", "RQHamburgLayerLettuceSelected.png",
                          "RQHamburgLayerCheeseSelected.png", "RQHamburgLayerBreadUpsideSelected.png",
                          "RQHotDogBreadSelected.png", "RQHotDogTomatoSelected.png",
                          "RQHamburgLayerSelectedSteakContainer.png", "RQHotStoveSelected.png", "RQSteakSelected.png",
                          "RQHamburgSaucerSelected.png"})
        book.add(n, [](Canvas& c) { DrawKit::selectionRing(c); });

    book.add("RQHamburgSaucer.png", [](Canvas& c) {
        const double w = c.width(), h = c.height();
        // A wooden board with the plate; the burger stacks up from the picture's centre.
        c.roundRect(4, h * 0.42, w - 8, h * 0.5, 10);
        c.fillOutlined(P::wood, P::outline, 2.2);
        c.line(12, h * 0.62, w - 12, h * 0.62, P::woodDark, 1.5);
        c.line(12, h * 0.76, w - 12, h * 0.76, P::woodDark, 1.5);
        DrawKit::plate(c, w / 2, h * 0.56, w * 0.44, h * 0.16);
    });
    book.add("RQHamburgLayerStove.png", grill);
    book.add("RQHamburgLayerStove 2.png", sausageGrill);
    book.add("RQHamburgLayerSteakContainerBk.png", [](Canvas& c) { tray(c, true, false); });
    book.add("RQHamburgLayerSteakContainer.png", [](Canvas& c) { tray(c, false, false); });
    book.add("RQHamburgLayerSausageContainerBk.png", [](Canvas& c) { tray(c, true, true); });
    book.add("RQHamburgLayerSausageContainer.png", [](Canvas& c) { tray(c, false, true); });
    book.add("RQSaladContainer.png", mustardBottle);
    book.add("RQSaladContainerSelected.png", mustardBottleSelected);
    book.add("RQSaladContainerSelectedOutline.png", mustardBottleOutline);

    using D = Doneness;
    // Before the flip the raw side is up and the rim shows the side cooking below; after it
    // the first side is up (with grill marks) and the rim is the second side.
    const struct {
        const char* name;
        D top, rim;
        bool marks;
    } steaks[] = {
        {"RQSteak1.png", D::Raw, D::Raw, false},     {"RQSteak2.png", D::Done, D::Done, false},
        {"RQSteak3.png", D::Burnt, D::Burnt, false}, {"RQSteak4.png", D::Done, D::Raw, true},
        {"RQSteak5.png", D::Done, D::Done, true},    {"RQSteak6.png", D::Done, D::Burnt, true},
        {"RQSteak7.png", D::Burnt, D::Raw, true},    {"RQSteak8.png", D::Burnt, D::Done, true},
        {"RQSteak9.png", D::Burnt, D::Burnt, true},
    };
    for (const auto& s : steaks) book.add(s.name, [s](Canvas& c) { steakPicture(c, s.top, s.rim, s.marks); });

    const struct {
        const char* name;
        Colour colour;
    } bars[] = {{"RQGameViewProgressRipe.png", P::green}, {"RQGameViewProgressBurn.png", P::red}};
    for (const auto& b : bars)
        book.add(b.name, [col = b.colour](Canvas& c) {
            c.roundRect(0, 0, c.width(), c.height(), c.height() / 2);
            c.fillVertical(col.shade(0.35), col.shade(-0.1), 0, c.height());
        });
    book.add("RQGameViewProgressBk.png", [](Canvas& c) {
        c.roundRect(1, 1, c.width() - 2, c.height() - 2, c.height() / 2);
        c.fillOutlined(P::ink.withAlpha(0.75), P::white, 1.5);
    });
    book.add("rare.png", [](Canvas& c) { hint(c, "Still raw!", "Cook it 8 s", P::rawMeatDark); });
    book.add("overdonetishi.png", [](Canvas& c) { hint(c, "Burnt!", "Take it off sooner", P::ink); });

    for (int f = 1; f <= 8; ++f)
        book.add("RQSausage" + std::to_string(f) + ".png", [f](Canvas& c) {
            // The shine runs along the sausage and back as it turns on the rollers.
            const double phase = (f - 1) / 8.0;
            const double shine = 0.5 + 0.45 * std::sin(phase * 2 * M_PI);
            DrawKit::sausage(c, 2, 2 + (f % 2), c.width() - 4, c.height() - 5, shine, true);
        });
    // Hot-dog items all stand at the plate's centre, so each draws at its own height in one box.
    book.add("RQHotDogSausage.png", [](Canvas& c) { DrawKit::sausage(c, 0, 9, c.width(), 13, 0.3, true); });
    book.add("RQHotDogLettuce.png", [](Canvas& c) { DrawKit::lettuce(c, 10, 3, c.width() - 20, 11); });
    book.add("RQHotDogTomato.png", [](Canvas& c) { DrawKit::tomatoSlices(c, 12, 1, c.width() - 24, 12, 3); });
    book.add("RQHotDogSalad.png", [](Canvas& c) { DrawKit::mustardZigzag(c, 8, 9, c.width() - 16, 7); });
    book.add("progressTimerHp.png", [](Canvas& c) {
        const double r = c.width() / 2.0;
        c.circle(r, r, r - 1);
        c.fill(P::orange);
        c.circle(r, r, r * 0.55);
        c.fill(P::white.withAlpha(0.85));
    });
}

}  // namespace gvart
