#pragma once

namespace gv {

// Sine, cosine and tangent that give the same float in every build of the game. The C
// libraries of the desktop and of the page round a few angles differently in the last bit,
// and a scripted shift must end in the same dump line on both. Worked out in double by plain
// additions and multiplications (the file is compiled without fused multiply-add), then
// rounded once to float: nearly always the float nearest the true value.
class Trig {
public:
    static float sin(float radians);
    static float cos(float radians);
    static float tan(float radians);
};

}  // namespace gv
