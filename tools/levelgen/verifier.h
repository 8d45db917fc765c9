#pragma once

// Checks a picture pair against its list of difference boxes, so that no level
// ships with a difference a child cannot see or one the game does not know about.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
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
  // The game's smallest tap area per side, in picture pixels; 0 checks nothing.
  // A tap inside two enlarged areas goes to the nearer box centre, so close
  // boxes must each lie wholly on their own side of that rule.
  int minTapPx = 0;
};

// Whether taps on two differences always reach the right one: their tap areas
// (each box grown round its centre to minTapPx) do not overlap, or every point
// of each box is nearer its own centre than the other's.
bool TapAreasResolve(const BoxPx& a, const BoxPx& b, int minTapPx);
// Whether the box's tap area (grown round its centre to minTapPx) stays inside
// a picture this large, so a tap that finds it lands on the picture.
bool TapAreaInside(const BoxPx& box, int minTapPx, int width, int height);

// The ways a child may see a pair: with normal vision, with each of the three
// colour-vision deficiencies at full severity, and on the smallest phone.
enum class View { kNormal, kProtanopia, kDeuteranopia, kTritanopia, kPhone };
inline constexpr std::array<View, 5> kViews{View::kNormal, View::kProtanopia, View::kDeuteranopia,
                                            View::kTritanopia, View::kPhone};
const char* ViewName(View view);

struct VerifyResult {
  bool ok = true;
  std::string error;
  std::string view;  // the view a difference could not be seen in; empty for other failures
};

// CIELAB lightness (0..100) of a colour, and the CIEDE2000 distance between two
// flat colours as seen in a view (kPhone sees like kNormal).
double Lightness(art::Rgb c);
double SeenDistance(art::Rgb a, art::Rgb b, View view);

// The picture as seen in the view: simulated colours, or downscaled to the phone's pixels.
art::Surface SeeAs(const art::Surface& picture, View view);

// How a box's change looks in a view, as shares of its changed pixels (those a
// normal eye tells apart at all).
struct SeenChange {
  double clearShare = 0;    // still clearly different in colour
  double outlineShare = 0;  // different in lightness alone as much as ink and paper
  // Seen when most of it is clearly different or an outline moved.
  bool Passes() const;
};

// A pair made ready to be looked at in every view: read once, and colours
// already judged are not judged again (the pictures are mostly flat colours).
class PairViews {
 public:
  PairViews(const art::Surface& left, const art::Surface& right);
  // The box is in the pictures' own pixels.
  SeenChange See(const BoxPx& box, View view);
  // The left picture's pixels (0xRRGGBB) as shown in the view.
  std::vector<uint32_t> Shown(View view) const;
  // A side of the picture, in pixels, as the phone shows it.
  static int PhoneSize(int sourcePx);

 private:
  struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xRRGGBB
  };
  static Pixels Read(const art::Surface& s);
  static Pixels OnPhone(const Pixels& p, const BoxPx& part);
  Pixels left_, right_;
  std::array<std::unordered_map<uint32_t, std::array<double, 3>>, kViews.size()> lab_;
  std::array<std::unordered_map<uint64_t, uint8_t>, kViews.size()> judged_;
  const std::array<double, 3>& LabIn(uint32_t pixel, View view);
};

// The share of pixels in the box whose colour differs by at least `delta`.
double ChangedShare(const art::Surface& left, const art::Surface& right, const BoxPx& box, int delta);
// The bounding box of every pixel that differs at all; w == 0 when none does.
BoxPx DiffBounds(const art::Surface& left, const art::Surface& right);
// The same, looking only inside `within` (clipped to the picture), and
// counting only pixels whose channels differ by more than `tolerance`.
BoxPx DiffBounds(const art::Surface& left, const art::Surface& right, const BoxPx& within, int tolerance = 0);

VerifyResult VerifyPair(const art::Surface& left, const art::Surface& right, const std::vector<BoxPx>& boxes,
                        const VerifyRules& rules);

}  // namespace levelgen
