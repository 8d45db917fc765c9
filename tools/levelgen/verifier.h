#pragma once

// Checks a picture pair against its list of difference boxes, so that no level
// ships with a difference a child cannot see or one the game does not know about.

#include <string>
#include <vector>

#include "tools/art/kit.h"

namespace levelgen {

struct BoxPx {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const BoxPx&) const = default;
};

struct VerifyRules {
  int minBoxPx = 1;            // each side of every box
  double minVisibleShare = 0;  // share of a box's pixels that must change clearly
  int visibleDelta = 48;       // channel difference (0..255) that counts as clearly changed
};

struct VerifyResult {
  bool ok = true;
  std::string error;
};

// The share of pixels in the box whose colour differs by at least `delta`.
double ChangedShare(const art::Surface& left, const art::Surface& right, const BoxPx& box, int delta);
// The bounding box of every pixel that differs at all; w == 0 when none does.
BoxPx DiffBounds(const art::Surface& left, const art::Surface& right);

VerifyResult VerifyPair(const art::Surface& left, const art::Surface& right, const std::vector<BoxPx>& boxes,
                        const VerifyRules& rules);

}  // namespace levelgen
