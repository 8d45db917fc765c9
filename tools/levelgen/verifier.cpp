/*
 * Checks a picture pair in stages and stops at the first failure: box geometry, then stray pixels
 * outside the boxes, then how much of each box changed, then how the change looks in each view.
 * The order matters, because the size and bounds checks at the start are what let the later loops
 * index raw pixel rows without clipping. The pixel helpers read cairo's memory directly, so each
 * public function that uses them flushes both surfaces first. The tap-area functions work on boxes
 * alone and never touch pixels.
 */
#include "tools/levelgen/verifier.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace levelgen {
namespace {

// Takes the largest gap among the four bytes, not their sum: 0xff102030 against 0xff105030 gives
// 0x50 - 0x20 = 48. The top byte is compared like the others.
int ChannelDelta(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst,
                     std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  }
  return worst;
}

// The stride is in bytes and may include padding, so the offset is added before the cast to 32-bit
// pixels. There is no range check: y must be a row of the picture.
const uint32_t* Row(const art::Surface& s, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s.Raw());
  return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s.Raw()));
}

VerifyResult Fail(std::string error, std::string view = "") {
  return {false, std::move(error), std::move(view)};
}

std::string Describe(const BoxPx& b) {
  return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + ", " +
         std::to_string(b.h) + "]";
}

}  // namespace

// Does not clip, so the box must lie inside both pictures; VerifyPair has checked that before it
// calls.
double ChangedShare(const art::Surface& left, const art::Surface& right, const BoxPx& box, int delta) {
  cairo_surface_flush(left.Raw());
  cairo_surface_flush(right.Raw());
  long changed = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    const uint32_t* a = Row(left, y);
    const uint32_t* b = Row(right, y);
    // A gap of exactly delta counts here, while DiffBounds counts only gaps above its tolerance.
    for (int x = box.x; x < box.x + box.w; ++x) changed += ChannelDelta(a[x], b[x]) >= delta;
  }
  const long area = static_cast<long>(box.w) * box.h;
  return area > 0 ? static_cast<double>(changed) / area : 0.0;
}

BoxPx DiffBounds(const art::Surface& left, const art::Surface& right) {
  return DiffBounds(left, right, {0, 0, left.Width(), left.Height()});
}

BoxPx DiffBounds(const art::Surface& left, const art::Surface& right, const BoxPx& within, int tolerance) {
  cairo_surface_flush(left.Raw());
  cairo_surface_flush(right.Raw());
  // Every level attempt looks at many pixels of many pairs: no calls in the loop.
  const int xa = std::max(0, within.x), ya = std::max(0, within.y);
  const int xb = std::min(left.Width(), within.x + within.w),
            yb = std::min(left.Height(), within.y + within.h);
  // The minima start at the far edge and the maxima at -1, so the first hit sets all four, and x1
  // still at -1 means nothing differed.
  int x0 = xb, y0 = yb, x1 = -1, y1 = -1;
  for (int y = ya; y < yb; ++y) {
    const uint32_t* a = Row(left, y);
    const uint32_t* b = Row(right, y);
    for (int x = xa; x < xb; ++x) {
      // With zero tolerance the inequality alone decides and ChannelDelta is skipped.
      if (a[x] != b[x] && (tolerance == 0 || ChannelDelta(a[x], b[x]) > tolerance)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  // The bounds are inclusive, hence the + 1: a single pixel at (7, 3) gives {7, 3, 1, 1}.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool TapAreasResolve(const BoxPx& a, const BoxPx& b, int minTapPx) {
  // Doubled coordinates keep the centres whole.
  const auto grown = [minTapPx](const BoxPx& r) {
    // For x = 10, w = 4 and minTapPx = 10 the doubled span is 14 to 34, that is 7 to 17 in pixels.
    const int w = std::max(r.w, minTapPx), h = std::max(r.h, minTapPx);
    return std::array<long, 4>{2L * r.x + r.w - w, 2L * r.y + r.h - h, 2L * r.x + r.w + w,
                               2L * r.y + r.h + h};
  };
  const auto ga = grown(a), gb = grown(b);
  if (ga[2] <= gb[0] || gb[2] <= ga[0] || ga[3] <= gb[1] || gb[3] <= ga[1]) return true;
  // The points nearer one centre form a half-plane: a box lies in it when its corners do.
  const auto ownSide = [](const BoxPx& own, const BoxPx& other) {
    // Take {0, 0, 10, 10} and {12, 0, 2, 10} with minTapPx 8. The wide box's right corners are at
    // doubled x 20, 10 from its own centre but 6 from the other's, so they fail. The narrow box
    // passes, which is why both directions are tested.
    const long cx = 2L * own.x + own.w, cy = 2L * own.y + own.h;
    const long ox = 2L * other.x + other.w, oy = 2L * other.y + other.h;
    for (long x : {2L * own.x, 2L * (own.x + own.w)})
      for (long y : {2L * own.y, 2L * (own.y + own.h)}) {
        const long dOwn = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        const long dOther = (x - ox) * (x - ox) + (y - oy) * (y - oy);
        if (dOwn >= dOther) return false;
      }
    return true;
  };
  return ownSide(a, b) && ownSide(b, a);
}

bool TapAreaInside(const BoxPx& box, int minTapPx, int width, int height) {
  // Doubled coordinates keep the centre whole.
  const long w = std::max(box.w, minTapPx), h = std::max(box.h, minTapPx);
  const long cx = 2L * box.x + box.w, cy = 2L * box.y + box.h;
  return cx - w >= 0 && cy - h >= 0 && cx + w <= 2L * width && cy + h <= 2L * height;
}

VerifyResult VerifyPair(const art::Surface& left, const art::Surface& right, const std::vector<BoxPx>& boxes,
                        const VerifyRules& rules) {
  const int w = left.Width(), h = left.Height();
  if (!left.Valid() || !right.Valid() || w != right.Width() || h != right.Height()) {
    return Fail("the two pictures differ in size");
  }
  if (boxes.empty()) return Fail("no differences");
  for (size_t i = 0; i < boxes.size(); ++i) {
    const BoxPx& b = boxes[i];
    if (b.x < 0 || b.y < 0 || b.x + b.w > w || b.y + b.h > h)
      return Fail("box " + Describe(b) + " leaves the picture");
    if (b.w < rules.minBoxPx || b.h < rules.minBoxPx) {
      return Fail("box " + Describe(b) + " is smaller than " + std::to_string(rules.minBoxPx) + " px");
    }
    if (rules.minTapPx > 0 && !TapAreaInside(b, rules.minTapPx, w, h))
      return Fail("box " + Describe(b) + " is too near the edge: its tap area leaves the picture");
    // Looking only at earlier boxes compares each pair once. Boxes that merely share an edge do
    // not overlap.
    for (size_t j = 0; j < i; ++j) {
      const BoxPx& o = boxes[j];
      if (b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h) {
        return Fail("boxes " + Describe(o) + " and " + Describe(b) + " overlap");
      }
      if (rules.minTapPx > 0 && !TapAreasResolve(o, b, rules.minTapPx)) {
        return Fail("boxes " + Describe(o) + " and " + Describe(b) + " are too close for their tap areas");
      }
    }
  }
  cairo_surface_flush(left.Raw());
  cairo_surface_flush(right.Raw());
  for (int y = 0; y < h; ++y) {
    const uint32_t* a = Row(left, y);
    const uint32_t* r = Row(right, y);
    for (int x = 0; x < w; ++x) {
      // Equal pixels leave before the search through the boxes, which keeps the full scan cheap.
      // Any bit of difference counts here, without tolerance.
      if (a[x] == r[x]) continue;
      const bool marked = std::any_of(boxes.begin(), boxes.end(), [x, y](const BoxPx& b) {
        return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
      });
      if (!marked) {
        return Fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs outside every box");
      }
    }
  }
  for (const BoxPx& b : boxes) {
    const double share = ChangedShare(left, right, b, rules.visibleDelta);
    if (share < rules.minVisibleShare) {
      return Fail("box " + Describe(b) + " changes only " + std::to_string(share) + " of its pixels");
    }
  }
  // Built once for all boxes and views, so that colours judged for one box are reused for the
  // next. It comes last because it copies both pictures.
  PairViews views(left, right);
  for (View view : kViews) {
    for (const BoxPx& b : boxes) {
      const SeenChange seen = views.See(b, view);
      if (!seen.Passes()) {
        return Fail("box " + Describe(b) + " is seen clearly on only " + std::to_string(seen.clearShare) +
                        " of its change in " + ViewName(view) + " view, and no outline moved",
                    ViewName(view));
      }
    }
  }
  return {};
}

}  // namespace levelgen
