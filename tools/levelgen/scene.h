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

enum class Setting { kOutdoor, kIndoor, kUnderwater, kSpace };

struct Theme {
  std::string name;
  std::vector<std::string> kinds;
  double horizon;  // share of the height where the ground (or floor) starts
  Setting setting = Setting::kOutdoor;
  // A band of water at the surface (seaside, pond), as shares of the height; 0, 0 when none.
  double waterTop = 0, waterBottom = 0;
  std::vector<std::string> backgrounds;  // time of day, season or weather
};

const std::vector<Theme>& Themes();
int ThemeIndex(const std::string& name);

// The stage's bands, in pixels: the upper band (sky, wall or open water) runs
// from the top to the horizon, the ground from the horizon to the bottom.
struct Bands {
  double horizon = 0;
  double waterTop = 0, waterBottom = 0;  // equal when the theme has no water band
  bool HasWater() const { return waterBottom > waterTop; }
};
Bands StageBands(const Theme& theme);

struct Item {
  int kind = 0;
  double x = 0, y = 0;  // bottom centre, pixels
  double height = 0;    // pixels
  int colour = 0;       // index into the kind's colours
  bool flipped = false;
  bool hidden = false;  // a "missing" difference keeps the item but does not draw it
  int support = -1;     // the table or shelf it stands on, an index into the scene's items
  Detail detail;
};

struct BoxF {
  double x = 0, y = 0, w = 0, h = 0;
  double Area() const { return w * h; }
};
double OverlapArea(const BoxF& a, const BoxF& b);

BoxF ItemBounds(const Item& item);
// Where the item belongs: its kind's place, or the table top when it stands on one.
Place ItemPlace(const Item& item);

struct Scene {
  int theme = 0;
  int background = 0;  // which of the theme's backgrounds
  uint64_t backgroundSeed = 0;
  std::vector<Item> items;  // drawn in DrawOrder, not in this order
};

struct CompositionRules {
  int objectCount;
  double minHeight, maxHeight;  // pixels at the front of the ground, before the kind's size factor
  // Things with parts to change, placed near the front and larger, so a change
  // of a part is as big as the group's smallest difference.
  int features = 0;
  double featureBoost = 1;
};

// How much smaller a ground thing at the horizon is than one at the bottom edge.
inline constexpr double kFarScale = 0.62;
double DepthScale(const Bands& bands, double baseY);

// Composes a stage: the theme's furniture first, something in every band,
// ground things standing at their depth and scaled by it, small things on
// tables and shelves, nothing overlapping unless it stands on the other.
Scene ComposeScene(int theme, const CompositionRules& rules, art::Rng& rng);
// A new object of the theme placed where it fits the stage as composed.
bool PlaceItem(const Scene& scene, const CompositionRules& rules, art::Rng& rng, Item& out);

// Far to near: the upper band first, then by the depth of where each stands
// (a thing on a table at its table's depth, just after the table).
std::vector<int> DrawOrder(const Scene& scene);

art::Surface RenderScene(const Scene& scene);
// The picture `from` with only the pixels inside the box drawn again from the scene.
art::Surface RenderSceneRegion(const Scene& scene, const art::Surface& from, const BoxF& region);

// The stage rules a scene must keep, checked from the scene's own description.
struct CompositionResult {
  bool ok = true;
  std::string error;
};
// Overlap allowed between two things, as a share of the smaller one's silhouette.
inline constexpr double kOverlapMargin = 0.08;
CompositionResult CheckComposition(const Scene& scene);

}  // namespace levelgen
