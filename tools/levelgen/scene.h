#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/kit.h"
#include "tools/levelgen/objects.h"

namespace levelgen {

inline constexpr int kPictureWidth = 832;   // 6.5 world units at 128 px per unit
inline constexpr int kPictureHeight = 672;  // 5.25 world units
inline constexpr int kPixelsPerUnit = 128;
// How many pixels per world unit the smallest supported screen, a 2340 x 1080
// phone, gives the pictures: the level camera shows 10 world units over the
// screen's 1080 rows, so a 6.5 x 5.25 unit picture covers 702 x 567 px. Change
// it with the level scene's layout, e.g. if wide screens get larger pictures.
inline constexpr int kPhonePixelsPerUnit = 1080 / 10;

struct Theme {
  std::string name;
  std::vector<std::string> kinds;
  double horizon;  // share of the height where the ground starts
};

const std::vector<Theme>& Themes();

struct Item {
  int kind = 0;
  double x = 0, y = 0;  // bottom centre, pixels
  double height = 0;    // pixels
  int colour = 0;       // index into the kind's colours
  bool flipped = false;
  bool hidden = false;  // a "missing" difference keeps the item but does not draw it
};

struct BoxF {
  double x = 0, y = 0, w = 0, h = 0;
  double Area() const { return w * h; }
};
double OverlapArea(const BoxF& a, const BoxF& b);

BoxF ItemBounds(const Item& item);

struct Scene {
  int theme = 0;
  uint64_t backgroundSeed = 0;
  std::vector<Item> items;  // drawn in depth order, not in this order
};

struct CompositionRules {
  int objectCount;
  double minHeight, maxHeight;  // pixels, before the kind's size factor
};

// Places objects of the theme at random but tidy places: mostly apart, ground
// things on the ground; nearer things are drawn last.
Scene ComposeScene(int theme, const CompositionRules& rules, art::Rng& rng);
// A new object of the theme placed where it does not cover the given boxes.
bool PlaceItem(const Scene& scene, const CompositionRules& rules, art::Rng& rng, Item& out);

art::Surface RenderScene(const Scene& scene);

}  // namespace levelgen
