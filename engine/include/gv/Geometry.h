#pragma once
// Plain value types of the design space: origin bottom-left, y up, units are design points.
#include "gv/Affine.h"
#include "gv/Color3B.h"
#include "gv/Rect.h"
#include "gv/Size.h"
#include "gv/Vec2.h"
