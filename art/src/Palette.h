/*
 * Holds the shared colours as inline constants, so including the header in many sources still
 * gives one object for each colour. A source that includes it may build its own namespace-scope
 * constants from these, as the icon's ink is shaded from the outline, because they are initialised
 * first. Changing a value recolours every picture that uses it, the icon included.
 */
#pragma once
// One palette for every screen: warm diner colours with a dark brown outline.
#include "Canvas.h"

namespace gvart::Palette {

inline const Colour outline = Colour::hex(0x4a2c1d);
// Also laid translucent under panels as their drop shadow, for example at alpha 0.3 beneath the
// earnings sheet.
inline const Colour ink = Colour::hex(0x2b2b2b);
inline const Colour white = Colour::hex(0xffffff);
inline const Colour cream = Colour::hex(0xfff4e0);
inline const Colour paper = Colour::hex(0xfffaf0);
inline const Colour wall = Colour::hex(0xf7e1bd);
inline const Colour wallStripe = Colour::hex(0xf0cf9c);
inline const Colour red = Colour::hex(0xe8473a);
inline const Colour redDark = Colour::hex(0xb53127);
inline const Colour orange = Colour::hex(0xf59a2e);
inline const Colour yellow = Colour::hex(0xffd23f);
inline const Colour mustard = Colour::hex(0xf2c21b);
inline const Colour green = Colour::hex(0x5cb85c);
inline const Colour lettuce = Colour::hex(0x74c44b);
inline const Colour lettuceDark = Colour::hex(0x3f8f2c);
inline const Colour teal = Colour::hex(0x2bb3a3);
inline const Colour tealDark = Colour::hex(0x1c7f74);
inline const Colour sky = Colour::hex(0xa8dcf2);
inline const Colour navy = Colour::hex(0x2e4057);
inline const Colour bun = Colour::hex(0xeaa550);
inline const Colour bunDark = Colour::hex(0xc47a2c);
inline const Colour sesame = Colour::hex(0xfff1cf);
inline const Colour cheese = Colour::hex(0xffc62e);
inline const Colour tomato = Colour::hex(0xe5392f);
// The three meat faces darken in every channel from raw through done to burnt, and each has a
// darker partner; keep that order so the stages stay distinct.
inline const Colour rawMeat = Colour::hex(0xe07a86);
inline const Colour rawMeatDark = Colour::hex(0xb9505e);
inline const Colour doneMeat = Colour::hex(0x8b4a25);
inline const Colour doneMeatDark = Colour::hex(0x5e2f15);
inline const Colour burntMeat = Colour::hex(0x2e2420);
inline const Colour burntMeatDark = Colour::hex(0x141010);
inline const Colour sausage = Colour::hex(0xd0603a);
inline const Colour sausageDark = Colour::hex(0x9c3e22);
inline const Colour fries = Colour::hex(0xffcf4a);
inline const Colour friesRaw = Colour::hex(0xf4e6b8);
inline const Colour steel = Colour::hex(0xc3ccd5);
inline const Colour steelDark = Colour::hex(0x7d8a97);
inline const Colour iron = Colour::hex(0x434a52);
inline const Colour ironDark = Colour::hex(0x262b30);
inline const Colour wood = Colour::hex(0xc98d52);
inline const Colour woodDark = Colour::hex(0x9a6433);
// The paper cups take this colour by address, so it has to stay an object that lives as long as
// the program.
inline const Colour cola = Colour::hex(0x5a2a17);
inline const Colour juice = Colour::hex(0xffa21f);
inline const Colour coffee = Colour::hex(0x6b3e22);
inline const Colour milkFoam = Colour::hex(0xf3e3c8);
inline const Colour highlight = Colour::hex(0xfff36b);
inline const Colour gold = Colour::hex(0xffcc33);

}  // namespace gvart::Palette
