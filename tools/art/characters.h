#pragma once

#include "tools/art/kit.h"

namespace art {

enum class Animal { kCat, kBear, kPig };

// Draws a happy animal standing on (footX, footY); phase 0..1 runs one jump with
// waving arms, so evenly spaced phases make a looping animation.
void DrawCharacter(cairo_t* cr, Animal animal, double footX, double footY, double scale, double phase);

}  // namespace art
