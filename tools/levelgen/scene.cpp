/*
 * Composes random stages for a theme, draws them with cairo and judges whether a composition holds
 * together. A Scene is plain data: a theme index, a background with its own seed, and a list of
 * items that may name another item in the list as their support. ComposeScene fills that list by
 * trying random places and rejecting crowded ones, DrawOrder sorts it from back to front, and
 * RenderScene paints the background and then the items. CheckComposition applies its own, slightly
 * looser rules to a finished scene, so a composed stage can still be turned down there. Bands,
 * bounds and silhouettes are worked out by shared helpers, which keeps placing, drawing and
 * checking in agreement about where things are.
 */
#include "tools/levelgen/scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>

namespace levelgen {
namespace {

using namespace art;
using namespace art::palette;

// Held as doubles, so that fractions such as W / 3 are not cut to whole numbers.
constexpr double W = kPictureWidth;
constexpr double H = kPictureHeight;

// The puffs and the bar go into one path that is filled once. Filled one by one at this opacity,
// their overlaps would show as denser patches. Each new sub-path keeps cairo from joining one
// circle to the next with a straight line.
void Cloud(cairo_t* cr, double x, double y, double s, Rgb colour = Rgb{1, 1, 1}) {
  cairo_new_path(cr);
  cairo_arc(cr, x - 28 * s, y, 20 * s, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y - 14 * s, 26 * s, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + 28 * s, y, 20 * s, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  PathRoundRect(cr, x - 48 * s, y - 6 * s, 96 * s, 26 * s, 13 * s);
  SetColour(cr, colour, 0.92);
  cairo_fill(cr);
}

// The value top is the height of the curve's control points, not of the summit: the curve climbs
// three quarters of the way from the foot to it. With the foot at 500 and top at 100, the summit
// lies at 200. The foot is 10 below the picture, so its outline stays out of sight.
void Hill(cairo_t* cr, double cx, double top, double halfWidth, Rgb colour) {
  cairo_move_to(cr, cx - halfWidth, H + 10);
  cairo_curve_to(cr, cx - halfWidth * 0.5, top, cx + halfWidth * 0.5, top, cx + halfWidth, H + 10);
  cairo_close_path(cr);
  FillOutlined(cr, colour, 4);
}

// A soft light in flat rings, fading outwards as a smooth glow would. Rings
// suit the picture-book style, and a smooth gradient costs a lossless picture
// many kilobytes (an evening lamp alone took a third of a level's bundle).
void Glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
  constexpr int kRings = 5;
  // Ring k (0 innermost) shows alpha * (1 - (k + 0.5) / kRings) in all; the
  // discs are laid largest first, each adding what the rings inside lack.
  const auto shown = [alpha](int k) { return k >= kRings ? 0.0 : alpha * (1 - (k + 0.5) / kRings); };
  for (int k = kRings - 1; k >= 0; --k) {
    PathEllipse(cr, x, y, r * (k + 1) / kRings, r * (k + 1) / kRings);
    // The opacity that brings the total from what the larger discs already show up to shown(k).
    // With alpha 0.8, ring 4 shows 0.08 and ring 3 shows 0.24, so disc 3 is laid at 1 - 0.76 /
    // 0.92, about 0.17. The divisor stays above zero for any alpha up to 1.
    SetColour(cr, c, 1 - (1 - shown(k)) / (1 - shown(k + 1)));
    cairo_fill(cr);
  }
}

void Sun(cairo_t* cr, double x, double y, Rgb colour = kYellow) {
  Glow(cr, x, y, 90, Rgb{1, 0.97, 0.75}, 0.8);
  PathEllipse(cr, x, y, 34, 34);
  FillOutlined(cr, colour, 4);
}

void Moon(cairo_t* cr, double x, double y) {
  Glow(cr, x, y, 80, Rgb{1, 1, 0.85}, 0.35);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 32, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, x + 16, y - 8, 26, 2 * M_PI, 0);
  FillOutlined(cr, Hex(0xfff1a8), 4);
}

void Stars(cairo_t* cr, Rng& rng, double bottom, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = rng.Uniform(0, W), y = rng.Uniform(0, bottom);
    if (rng.Chance(0.2)) {
      PathStar(cr, x, y, 6, 2.5, 4, 0);
    } else {
      PathEllipse(cr, x, y, 1.6, 1.6);
    }
    SetColour(cr, Rgb{1, 1, 0.85}, rng.Uniform(0.5, 1));
    cairo_fill(cr);
  }
}

// A row of soft, outline-free tree tops far away, behind everything else.
void FarTrees(cairo_t* cr, Rng& rng, double horizon, Rgb colour) {
  // Starts left of the picture and runs past its right edge, so neither side shows a gap. The
  // crowns reach half a radius below the horizon, where the ground painted later covers them.
  for (double x = -20; x < W + 20; x += rng.Uniform(34, 60)) {
    const double r = rng.Uniform(20, 34);
    PathEllipse(cr, x, horizon - r * 0.5, r, r);
    SetColour(cr, colour);
    cairo_fill(cr);
  }
}

// The look of one of a theme's backgrounds.
struct Weather {
  Rgb skyTop, skyBottom, far, ground;
  // The light in the sky; Sky chooses its shape and height from this, and kNone leaves it out.
  enum { kSun, kLowSun, kMoon, kNone } light = kSun;
  bool stars = false, snow = false, rain = false;
  bool clouds = true;  // off where clouds are things of the stage: a painted one looks the same
  Rgb cloud{1, 1, 1};
};

// Starts from a fair-weather sky and the land's own colours, then changes what the named
// background needs. A name without a branch, such as "day", keeps the starting values. Autumn and
// snow replace the far colour outright, while evening, night and rain work from the land's colour,
// so lands still differ under them.
Weather OutdoorWeather(const std::string& background, Rgb far, Rgb ground) {
  Weather w{Hex(0x7cc8f8), Hex(0xd8f1ff), far, ground};
  if (background == "evening") {
    w.skyTop = Hex(0xf08a7e);
    w.skyBottom = Hex(0xffd9a0);
    w.light = Weather::kLowSun;
    w.far = Mix(far, Hex(0xf08a7e), 0.25);
    w.ground = Mix(ground, Hex(0xe0a070), 0.2);
    w.cloud = Hex(0xffe6d8);
  } else if (background == "night") {
    w.skyTop = Hex(0x1d2456);
    w.skyBottom = Hex(0x4a5a9c);
    w.light = Weather::kMoon;
    w.stars = true;
    w.far = Darker(far, 0.45);
    w.ground = Darker(ground, 0.35);
    w.cloud = Hex(0x8f9bd0);
  } else if (background == "autumn") {
    w.skyTop = Hex(0x8fc8ee);
    w.skyBottom = Hex(0xfff0d4);
    w.far = Hex(0xe8a04a);
    w.ground = Mix(ground, Hex(0xd8b060), 0.5);
  } else if (background == "snowy") {
    w.skyTop = Hex(0xa9c4e6);
    w.skyBottom = Hex(0xeef4fb);
    w.light = Weather::kNone;
    w.snow = true;
    w.far = Hex(0xdde8f4);
    w.ground = Hex(0xf6f9ff);
  } else if (background == "rainy") {
    w.skyTop = Hex(0x8d9bb5);
    w.skyBottom = Hex(0xd3dae6);
    w.light = Weather::kNone;
    w.rain = true;
    w.far = Mix(far, Hex(0x8d9bb5), 0.3);
    w.ground = Mix(ground, Hex(0x8d9bb5), 0.2);
    w.cloud = Hex(0xc3cad8);
  }
  return w;
}

// Paints from back to front: sky, stars, sun or moon, then clouds, which may therefore drift
// across the light.
void Sky(cairo_t* cr, Rng& rng, const Weather& w, double hz) {
  FillSky(cr, 0, 0, W, H, w.skyTop, w.skyBottom);
  if (w.stars) Stars(cr, rng, hz * 0.8, 60);
  // Drawn from the generator even when the weather has no light, so the draws that follow do not
  // depend on the kind of light.
  const double lightX = rng.Chance(0.5) ? 70 : W - 70;
  switch (w.light) {
    case Weather::kSun:
      Sun(cr, lightX, 66);
      break;
    case Weather::kLowSun:
      Sun(cr, lightX, hz - 70, kOrange);
      break;
    case Weather::kMoon:
      Moon(cr, lightX, 70);
      break;
    case Weather::kNone:
      break;
  }
  // The cloud switch is part of the loop condition: without it no cloud is painted and no random
  // numbers are used here.
  for (int i = 0; w.clouds && i < (w.rain ? 5 : 3); ++i)
    Cloud(cr, rng.Uniform(60, W - 60), rng.Uniform(40, hz * 0.5), rng.Uniform(0.7, 1.1), w.cloud);
}

// Snow and rain belong to the background: they are painted over the land but before the items,
// which therefore hide them.
void Falling(cairo_t* cr, Rng& rng, const Weather& w) {
  if (w.snow) {
    for (int i = 0; i < 40; ++i) {
      const double r = rng.Uniform(3, 5);
      PathEllipse(cr, rng.Uniform(0, W), rng.Uniform(0, H), r, r);
      SetColour(cr, Rgb{1, 1, 1});
      cairo_fill(cr);
    }
  }
  if (w.rain) {
    // The streaks are gathered in one path and stroked together after the loop.
    for (int i = 0; i < 30; ++i) {
      const double x = rng.Uniform(0, W), y = rng.Uniform(0, H);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - 4, y + 14);
    }
    SetColour(cr, Hex(0xdbe6f5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void Ground(cairo_t* cr, Rng& rng, double hz, Rgb ground) {
  // The rectangle reaches beyond the sides and the bottom of the picture, so of its outline just
  // the horizon edge is seen.
  cairo_rectangle(cr, -10, hz, W + 20, H);
  FillOutlined(cr, ground, 4);
  for (int i = 0; i < 24; ++i) {
    // The specks keep 12 below the horizon so they do not touch its outline.
    const double x = rng.Uniform(0, W), y = rng.Uniform(hz + 12, H - 6);
    PathEllipse(cr, x, y, 5, 2.5);
    SetColour(cr, Darker(ground, 0.12));
    cairo_fill(cr);
  }
}

// The ground comes last because the hills have their feet below the picture and the tree tops dip
// under the horizon; it covers the lower part of both.
void Outdoor(cairo_t* cr, Rng& rng, double hz, const Weather& w, bool hills = true) {
  Sky(cr, rng, w, hz);
  if (hills) {
    for (int i = 0; i < 3; ++i)
      Hill(cr, rng.Uniform(0, W), hz - rng.Uniform(40, 90), rng.Uniform(220, 380), w.far);
    FarTrees(cr, rng, hz + 4, Mix(w.far, w.skyBottom, 0.35));
  }
  Ground(cr, rng, hz, w.ground);
}

// The path starts at the top left and runs clockwise. It is kept after the fill so that the same
// shape can be outlined.
void WaterBand(cairo_t* cr, double top, double bottom, Rgb upper, Rgb lower, bool wavyBottom) {
  cairo_new_path(cr);
  cairo_move_to(cr, -10, top);
  cairo_line_to(cr, W + 10, top);
  cairo_line_to(cr, W + 10, bottom);
  if (wavyBottom) {
    // Each step is one S-shaped wave 60 wide, going right to left. The loop ends at least 20 left
    // of the picture, so the line that closes the path stays out of sight.
    for (double x = W + 10; x > -20; x -= 60)
      cairo_curve_to(cr, x - 15, bottom + 12, x - 45, bottom - 12, x - 60, bottom);
  } else {
    cairo_line_to(cr, -10, bottom);
  }
  cairo_close_path(cr);
  cairo_pattern_t* sea = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(sea, 0, upper.r, upper.g, upper.b);
  cairo_pattern_add_color_stop_rgb(sea, 1, lower.r, lower.g, lower.b);
  cairo_set_source(cr, sea);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern once it is the source, so ours can be
  // released here.
  cairo_pattern_destroy(sea);
  SetColour(cr, kOutline);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// Inside: a wall down to the horizon, a skirting board, a floor.
void Indoor(cairo_t* cr, Rng& rng, double hz, Rgb wall, Rgb floor, int wallPattern, bool evening) {
  // Wall and floor are tinted before anything is painted, so the skirting board and the floor
  // lines, whose colours are derived from them, follow the evening light too.
  if (evening) {
    wall = Mix(wall, Hex(0x6a5a8c), 0.28);
    floor = Mix(floor, Hex(0x6a5a8c), 0.22);
  }
  FillSky(cr, 0, 0, W, hz, Lighter(wall, 0.08), wall);
  if (wallPattern == 1) {  // tiles
    // Tiles of 42 in steps of 48 leave joints of 6. The last row may run below the horizon; the
    // floor is painted afterwards and covers it.
    for (double x = 0; x < W; x += 48)
      for (double y = 0; y < hz; y += 48) {
        PathRoundRect(cr, x + 3, y + 3, 42, 42, 8);
        SetColour(cr, Rgb{1, 1, 1}, 0.35);
        cairo_fill(cr);
      }
  } else if (wallPattern == 2) {  // stripes
    for (double x = 0; x < W; x += 64) {
      cairo_rectangle(cr, x, 0, 28, hz);
      SetColour(cr, Rgb{1, 1, 1}, 0.25);
      cairo_fill(cr);
    }
  } else if (wallPattern == 3) {  // little dots
    for (double x = 20; x < W; x += 56)
      for (double y = 20; y < hz; y += 56) {
        // Every second row is shifted by 28, half a step: y = 20 gives row 0 and no shift, y = 76
        // gives row 1 and a shift.
        PathEllipse(cr, x + (static_cast<int>(y / 56) % 2) * 28, y, 5, 5);
        SetColour(cr, Rgb{1, 1, 1}, 0.4);
        cairo_fill(cr);
      }
  }
  if (evening) Glow(cr, rng.Uniform(200, W - 200), hz * 0.3, 260, Hex(0xfff0b0), 0.35);
  cairo_rectangle(cr, -10, hz, W + 20, H);
  FillOutlined(cr, floor, 5);
  // The skirting board stands on the horizon line and is painted after the floor, so it covers the
  // upper half of the floor's outline.
  cairo_rectangle(cr, -10, hz - 14, W + 20, 14);
  FillOutlined(cr, Darker(wall, 0.25), 4);
  // Short lines in two staggered rows suggest floorboards. They form one path with a single
  // stroke, and the random start moves the whole pattern sideways.
  for (double x = 30 + rng.Uniform(0, 40); x < W; x += 140) {
    cairo_move_to(cr, x, hz + 40);
    cairo_line_to(cr, x + 60, hz + 40);
    cairo_move_to(cr, x - 50, hz + 150);
    cairo_line_to(cr, x + 30, hz + 150);
  }
  SetColour(cr, Darker(floor, 0.16));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// Paints the part of the stage that holds no items. Indoor, space and underwater themes are
// finished in their own blocks and return early, so the land table, the water band and the weather
// further down concern outdoor themes alone.
void Background(cairo_t* cr, const Scene& scene) {
  // A fresh generator from the scene's own seed: painting the same scene again repeats the same
  // clouds, hills and specks. RenderSceneRegion depends on this to match the picture around its
  // region. Adding or removing a draw changes the backgrounds of existing seeds.
  Rng rng(scene.backgroundSeed);
  const Theme& theme = Themes()[scene.theme];
  const Bands bands = StageBands(theme);
  const double hz = bands.horizon;
  const std::string& n = theme.name;
  // The remainder keeps a background number beyond the theme's list within it; with two
  // backgrounds, number 5 means entry 1.
  const std::string& bg = theme.backgrounds[scene.background % theme.backgrounds.size()];
  const bool evening = bg == "evening";
  if (theme.setting == Setting::kIndoor) {
    struct Room {
      const char* name;
      uint32_t wall, floor;
      int pattern;
    };
    static const Room rooms[] = {{"kitchen", 0xffe2c0, 0xe0a872, 1},
                                 {"toyRoom", 0xc8e4ff, 0xf3c98b, 3},
                                 {"bathroom", 0xcdeef0, 0xdad6f0, 1},
                                 {"classroom", 0xfff0c8, 0xd9a06a, 0},
                                 {"bakery", 0xfbd5dc, 0xc98f62, 2}};
    // A theme name without a row of its own gets the first room. Rows are matched by name, so
    // renaming an indoor theme means renaming its row too.
    Room room = rooms[0];
    for (const Room& r : rooms)
      if (n == r.name) room = r;
    Indoor(cr, rng, hz, Hex(room.wall), Hex(room.floor), room.pattern, evening);
    if (n == "classroom") {  // the board is part of the wall
      PathRoundRect(cr, W / 2 - 150, 40, 300, 150, 10);
      FillOutlined(cr, Hex(0xb77b4e), 5);
      PathRoundRect(cr, W / 2 - 136, 54, 272, 122, 6);
      FillOutlined(cr, Hex(0x2f6b57), 4);
      cairo_move_to(cr, W / 2 - 100, 100);
      cairo_curve_to(cr, W / 2 - 60, 80, W / 2 - 40, 130, W / 2, 100);
      SetColour(cr, Rgb{1, 1, 1}, 0.8);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
    return;
  }
  if (theme.setting == Setting::kSpace) {
    const bool blue = bg == "blue";
    FillSky(cr, 0, 0, W, H, blue ? Hex(0x10204a) : Hex(0x231a4f), blue ? Hex(0x2f5a9c) : Hex(0x4b3a8c));
    // Stars may fall as low as the horizon, because the ground painted later rises above it and
    // covers the lowest.
    Stars(cr, rng, hz, 80);
    PathEllipse(cr, blue ? 110 : 700, 90, 46, 46);
    FillOutlined(cr, blue ? Hex(0x7fd0ff) : Hex(0xfff1a8), 4);
    cairo_move_to(cr, -10, H + 10);
    cairo_line_to(cr, -10, hz);
    // The ground swells gently: with control points 30 above the horizon, its middle rises 22.5
    // above it.
    cairo_curve_to(cr, W * 0.3, hz - 30, W * 0.7, hz - 30, W + 10, hz);
    cairo_line_to(cr, W + 10, H + 10);
    cairo_close_path(cr);
    const Rgb ground = blue ? Hex(0xc9c2b0) : Hex(0xb8b0d8);
    FillOutlined(cr, ground, 4);
    for (int i = 0; i < 8; ++i) {
      PathEllipse(cr, rng.Uniform(40, W - 40), rng.Uniform(hz + 40, H - 20), rng.Uniform(10, 22),
                  rng.Uniform(5, 9));
      SetColour(cr, Darker(ground, 0.15));
      cairo_fill(cr);
    }
    return;
  }
  if (theme.setting == Setting::kUnderwater) {
    const bool deep = bg == "deep";
    FillSky(cr, 0, 0, W, H, deep ? Hex(0x2a7fc4) : Hex(0x3fb5e6), deep ? Hex(0x143e7e) : Hex(0x1f6fb8));
    // Slanting shafts of light: each is a parallelogram 60 wide whose lower end lies 80 to the
    // right of its upper end. They end at the horizon, where the sand painted later hides the cut.
    for (int i = 0; i < 5; ++i) {
      cairo_move_to(cr, rng.Uniform(0, W), 0);
      cairo_rel_line_to(cr, 60, 0);
      cairo_rel_line_to(cr, 80, hz);
      cairo_rel_line_to(cr, -60, 0);
      cairo_close_path(cr);
      SetColour(cr, Rgb{1, 1, 1}, 0.06);
      cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i) {
      const double r = rng.Uniform(4, 9);
      PathEllipse(cr, rng.Uniform(0, W), rng.Uniform(0, hz), r, r);
      SetColour(cr, Rgb{1, 1, 1}, 0.5);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, -10, hz);
    // Low dunes, each 140 wide and 18 high at the crest. The last one ends beyond the right edge,
    // so no flat piece shows there.
    for (double x = -10; x < W + 20; x += 140)
      cairo_curve_to(cr, x + 40, hz - 24, x + 100, hz - 24, x + 140, hz);
    cairo_line_to(cr, W + 20, H + 10);
    cairo_line_to(cr, -10, H + 10);
    cairo_close_path(cr);
    FillOutlined(cr, deep ? Hex(0xd9bc7c) : Hex(0xf4d58d), 4);
    return;
  }
  struct Land {
    const char* name;
    uint32_t far, ground;
    bool hills;
  };
  static const Land lands[] = {
      {"garden", 0x9fdc7c, 0x8fd46a, true},     {"farm", 0xc6e07a, 0xb5d86a, true},
      {"seaside", 0x9fdc7c, 0xffe3a3, false},   {"forest", 0x5fb86a, 0x7ec862, true},
      {"street", 0xc9d6ea, 0x8a8697, false},    {"pond", 0x9fdc7c, 0x92d06c, true},
      {"snowyDay", 0xdde8f4, 0xf6f9ff, true},   {"nightGarden", 0x6fae66, 0x7ec862, true},
      {"playground", 0xa8dc84, 0x9ad072, true}, {"station", 0xc9d6ea, 0xcfc7b8, false},
      {"market", 0xc6e07a, 0xe8d3a8, false},
  };
  // A theme without a row, such as "zoo", takes the first row, the garden's colours and hills.
  Land land = lands[0];
  for (const Land& l : lands)
    if (n == l.name) land = l;
  Weather w = OutdoorWeather(bg, Hex(land.far), Hex(land.ground));
  // A theme that lists "cloud" among its kinds gets no painted clouds, so each cloud seen there is
  // an item.
  w.clouds = std::find(theme.kinds.begin(), theme.kinds.end(), "cloud") == theme.kinds.end();
  Outdoor(cr, rng, hz, w, land.hills);
  if (n == "farm" || n == "playground") {
    // Fence posts reach 12 below the horizon so they seem to stand in the ground; the rail is laid
    // over them afterwards.
    for (double x = 10; x < W; x += 44) {
      PathRoundRect(cr, x, hz - 44, 14, 56, 5);
      FillOutlined(cr, n == "farm" ? kWhite : Hex(0xf7a046), 3);
    }
    PathRoundRect(cr, -10, hz - 30, W + 20, 10, 4);
    FillOutlined(cr, n == "farm" ? kWhite : Hex(0xf7a046), 3);
  } else if (n == "street" || n == "market") {
    // The fronts are 90 wide and the step is at least 90, so neighbours do not run into each
    // other. Each wall goes 10 below the horizon, to be covered by the second call to Ground.
    for (double x = -20; x < W; x += rng.Uniform(90, 130)) {
      const double h = rng.Uniform(110, 190);
      PathRoundRect(cr, x, hz - h, 90, h + 10, 8);
      FillOutlined(cr, Mix(Hex(0xc9d6ea), n == "market" ? kOrange : kPurple, rng.Uniform(0, 0.3)), 4);
      // Rows of windows are added from the top while they clear the foot of the wall. A front 110
      // high gets two rows, at 90 and 46 above the horizon; one 190 high gets three.
      for (double wy = hz - h + 20; wy < hz - 40; wy += 44) {
        PathRoundRect(cr, x + 16, wy, 22, 24, 4);
        PathRoundRect(cr, x + 52, wy, 22, 24, 4);
        SetColour(cr, evening || bg == "night" ? Hex(0xffe08a) : Hex(0xbfe8ff));
        cairo_fill(cr);
      }
    }
    // The ground is painted a second time to hide the feet of the buildings. It also draws a new
    // set of specks over the first.
    Ground(cr, rng, hz, w.ground);
    if (n == "street") {
      for (double x = 20; x < W; x += 120) {
        PathRoundRect(cr, x, hz + 150, 60, 10, 5);
        SetColour(cr, Rgb{1, 1, 1}, 0.9);
        cairo_fill(cr);
      }
    }
  } else if (n == "station") {
    PathRoundRect(cr, -10, hz - 150, W + 20, 24, 6);  // the platform roof
    FillOutlined(cr, Hex(0xf25c54), 4);
    // The posts start 2 above the roof's lower edge, so no gap opens between them.
    for (double x = 40; x < W; x += 190) {
      PathRoundRect(cr, x, hz - 128, 12, 128, 3);
      FillOutlined(cr, Hex(0x8a8697), 3);
    }
    cairo_rectangle(cr, -10, H - 60, W + 20, 70);  // the rails at the front
    FillOutlined(cr, Hex(0x8a8697), 4);
    for (double x = 0; x < W; x += 40) {
      PathRoundRect(cr, x, H - 56, 22, 50, 3);
      SetColour(cr, Hex(0x9c6b45));
      cairo_fill(cr);
    }
    // The rails are stroked after the sleepers, so they lie on top of them.
    for (double y : {H - 44.0, H - 20.0}) {
      cairo_move_to(cr, -10, y);
      cairo_line_to(cr, W + 10, y);
    }
    SetColour(cr, Hex(0x4a4458));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }
  // Water is painted after the land and its scenery, so it covers whatever reaches into its band.
  if (bands.HasWater()) {
    if (n == "seaside") {
      WaterBand(cr, bands.waterTop, bands.waterBottom, Hex(0x3e9edb), Hex(0x73d4e6), true);
    } else {  // a pond lies in the grass
      cairo_save(cr);
      cairo_translate(cr, W / 2, (bands.waterTop + bands.waterBottom) / 2);
      // A unit circle under this scale becomes an ellipse that reaches past both sides of the
      // picture and 14 above and below the water band.
      cairo_scale(cr, W * 0.55, (bands.waterBottom - bands.waterTop) / 2 + 14);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // The scale is undone before the stroke, or the outline would be stretched with the ellipse.
      // The path survives, since cairo does not keep it in the saved state.
      cairo_restore(cr);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, bands.waterTop, 0, bands.waterBottom);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.33, 0.68, 0.9);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.82, 0.92);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      SetColour(cr, kOutline);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
  }
  Falling(cr, rng, w);
}

}  // namespace

// The list is built on the first call and then shared, so references into it stay valid. Scenes
// hold an index into it, so inserting or moving an entry changes which theme an index means.
// Horizon and water limits are fractions of the picture's height. Each name under kinds must be
// one that KindIndex knows, because the result is used directly as an index into ObjectKinds().
const std::vector<Theme>& Themes() {
  using S = Setting;
  const std::vector<std::string> dayEvening = {"day", "evening"};
  static const std::vector<Theme> themes = {
      {"garden",
       {"house", "roundTree", "flower", "tulip", "mushroom", "cat", "butterfly", "snail", "ladybug", "bee",
        "cloud", "sunflower", "rabbit"},
       0.55,
       S::kOutdoor,
       0,
       0,
       dayEvening},
      {"farm",
       {"house", "roundTree", "pig", "duck", "chick", "cow", "sheep", "carrot", "pumpkin", "bird", "basket",
        "dog", "tractor", "butterfly"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"day", "autumn"}},
      {"seaside",
       {"parasol", "bucket", "crab", "starfish", "shell", "sandcastle", "kite", "bird", "sailboat", "boat",
        "balloon", "umbrella", "ball"},
       0.5,
       S::kOutdoor,
       0.34,
       0.5,
       dayEvening},
      {"forest",
       {"pineTree", "roundTree", "mushroom", "snail", "owl", "butterfly", "fox", "squirrel", "hedgehog",
        "bear", "bird", "basket"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"day", "autumn"}},
      {"street",
       {"house", "car", "bus", "trafficLight", "policeCar", "fireEngine", "van", "truck", "dog", "cat",
        "balloon", "bird", "plane"},
       0.6,
       S::kOutdoor,
       0,
       0,
       {"day", "rainy"}},
      {"kitchen",
       {"table", "shelf", "clock", "frame", "window", "cake", "cup", "teapot", "apple", "carrot", "orange",
        "tomato", "pear", "cat", "lamp"},
       0.5,
       S::kIndoor,
       0,
       0,
       dayEvening},
      {"space",
       {"rocket", "planet", "star", "ufo", "robot", "plane", "hotAirBalloon"},
       0.72,
       S::kSpace,
       0,
       0,
       {"purple", "blue"}},
      {"underwater",
       {"fish", "octopus", "crab", "starfish", "shell", "seaweed", "jellyfish", "turtle"},
       0.7,
       S::kUnderwater,
       0,
       0,
       {"bright", "deep"}},
      {"pond",
       {"duck", "lilyPad", "boat", "frog", "flower", "tulip", "butterfly", "bee", "mushroom", "rabbit",
        "turtle", "sailboat"},
       0.45,
       S::kOutdoor,
       0.6,
       0.78,
       dayEvening},
      {"snowyDay",
       {"snowman", "pineTree", "house", "penguin", "dog", "cloud", "hat", "present", "rabbit", "fox", "sheep",
        "bird"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"snowy", "night"}},
      {"nightGarden",
       {"house", "roundTree", "flower", "mushroom", "cat", "owl", "star", "hedgehog", "mouse", "pumpkin",
        "snail", "cloud"},
       0.55,
       S::kOutdoor,
       0,
       0,
       {"night", "evening"}},
      {"toyRoom",
       {"shelf", "table", "window", "frame", "clock", "tshirt", "teddy", "robot", "ball", "blocks", "drum",
        "present", "backpack", "panda", "monkey", "balloon"},
       0.5,
       S::kIndoor,
       0,
       0,
       dayEvening},
      {"bathroom",
       {"shelf", "window", "clock", "frame", "tshirt", "duck", "bucket", "cup", "frog", "penguin", "hat",
        "lamp", "umbrella"},
       0.5,
       S::kIndoor,
       0,
       0,
       dayEvening},
      {"classroom",
       {"table", "shelf", "clock", "frame", "window", "teddy", "apple", "ball", "backpack", "blocks",
        "cactus", "globe", "drum"},
       0.5,
       S::kIndoor,
       0,
       0,
       dayEvening},
      {"playground",
       {"ball", "kite", "balloon", "dog", "slide", "sunflower", "bucket", "umbrella", "cloud", "backpack",
        "squirrel", "ladybug"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"day", "autumn"}},
      {"bakery",
       {"counter", "shelf", "clock", "frame", "window", "cake", "cupcake", "donut", "iceCream", "cup",
        "teapot", "basket", "cat"},
       0.5,
       S::kIndoor,
       0,
       0,
       dayEvening},
      {"station",
       {"train", "tram", "bus", "car", "trafficLight", "suitcase", "umbrella", "dog", "backpack", "plane",
        "hotAirBalloon", "hat"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"day", "rainy"}},
      {"market",
       {"counter", "basket", "orange", "pear", "tomato", "melon", "plum", "carrot", "pumpkin", "apple",
        "cactus", "mouse", "kite", "truck", "balloon"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"day", "evening"}},
      {"zoo",
       {"lion", "elephant", "tiger", "monkey", "hippo", "koala", "panda", "penguin", "pineTree", "cloud",
        "hotAirBalloon", "bee", "bird", "balloon"},
       0.5,
       S::kOutdoor,
       0,
       0,
       {"day", "rainy"}},
  };
  return themes;
}

// Gives -1 for an unknown name. ComposeScene and the drawing methods index the list without a
// test, so a caller has to rule that out first; CheckComposition reports it as a failure.
int ThemeIndex(const std::string& name) {
  for (size_t i = 0; i < Themes().size(); ++i)
    if (Themes()[i].name == name) return static_cast<int>(i);
  return -1;
}

// Turns the theme's fractions into picture coordinates, with y growing downwards. For the seaside
// the water runs from 0.34 to 0.5 of the height and so ends exactly at the horizon; the pond's
// starts below its horizon.
Bands StageBands(const Theme& theme) {
  Bands b;
  b.horizon = theme.horizon * H;
  b.waterTop = theme.waterTop * H;
  b.waterBottom = theme.waterBottom * H;
  return b;
}

// Grows evenly from kFarScale at the horizon to 1 at the bottom edge, so a thing standing halfway
// down the ground gets the mean of the two. Values outside are clamped. The horizon must lie above
// the bottom edge, or the division has no meaning.
double DepthScale(const Bands& bands, double baseY) {
  const double t = std::clamp((baseY - bands.horizon) / (H - bands.horizon), 0.0, 1.0);
  return kFarScale + (1 - kFarScale) * t;
}

// Boxes that just touch share nothing and give 0. Two boxes of 10 by 10 at the same height, one
// shifted 6 to the right, share 4 by 10, which is 40.
double OverlapArea(const BoxF& a, const BoxF& b) {
  const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return (w > 0 && h > 0) ? w * h : 0;
}

// An item's x is the middle of its foot and its y is the foot itself, so the box extends upwards.
// Height 100 and aspect 0.5 at (200, 300) give a box 50 wide from x = 175 and y = 200. Outlines
// can stick out a little, so callers that need the painted extent add padding.
BoxF ItemBounds(const Item& item) {
  const ObjectKind& k = ObjectKinds()[item.kind];
  const double w = item.height * k.aspect;
  return {item.x - w / 2, item.y - item.height, w, item.height};
}

// A thing standing on another item counts as a table thing, whatever place its kind has by itself.
Place ItemPlace(const Item& item) {
  return item.support >= 0 ? Place::kTable : ObjectKinds()[item.kind].place;
}

namespace {

// Kinds are drawn in units where 100 is the full height, with the origin at the foot. The context
// is moved and scaled to suit; a negative x scale mirrors a flipped item about its own x.
void DrawItem(cairo_t* cr, const Item& item) {
  const ObjectKind& kind = ObjectKinds()[item.kind];
  const double scale = item.height / 100.0;
  const double outlinePx = 2.5 + item.height / 100.0;
  cairo_save(cr);
  cairo_translate(cr, item.x, item.y);
  cairo_scale(cr, item.flipped ? -scale : scale, scale);
  cairo_new_path(cr);
  // The outline width is divided by the scale because the scale is applied to the pen again. At
  // height 200 the scale is 2 and the outline 4.5 pixels, so 2.25 units are passed. Outlines thus
  // thicken far more slowly than the items grow.
  kind.draw(cr, Look{kind.colours[item.colour % kind.colours.size()], outlinePx / scale, item.detail});
  cairo_restore(cr);
}

// The pixels an item covers, drawn alone: its silhouette in its own box.
struct Silhouette {
  // The box is in whole picture pixels and may begin at negative coordinates.
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint8_t> on;
  long area = 0;
  // Takes picture coordinates; anything outside the box counts as not covered.
  bool At(int x, int y) const {
    x -= x0;
    y -= y0;
    return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y) * w + x];
  }
};

// Draws the item by itself on a surface that holds just opacity, so its colours do not matter, and
// counts the covered pixels.
Silhouette SilhouetteOf(const Item& item) {
  const BoxF b = ItemBounds(item);
  Silhouette s;
  // Leaves room for outlines and parts that reach beyond the nominal box; what falls outside the
  // mask would be missing from the overlap tests.
  const double pad = 4 + item.height * 0.05;
  s.x0 = static_cast<int>(std::floor(b.x - pad));
  s.y0 = static_cast<int>(std::floor(b.y - pad));
  s.w = static_cast<int>(std::ceil(b.w + 2 * pad));
  s.h = static_cast<int>(std::ceil(b.h + 2 * pad));
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, s.w, s.h);
  cairo_t* cr = cairo_create(mask);
  cairo_translate(cr, -s.x0, -s.y0);
  DrawItem(cr, item);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  // Rows may be longer than the width because of alignment, so they are stepped by the stride.
  const int stride = cairo_image_surface_get_stride(mask);
  s.on.assign(static_cast<size_t>(s.w) * s.h, 0);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      // A pixel counts when it is more than about half opaque, which leaves out the faint edge of
      // the smoothing.
      const bool set = data[y * stride + x] > 128;
      s.on[static_cast<size_t>(y) * s.w + x] = set;
      s.area += set;
    }
  cairo_surface_destroy(mask);
  return s;
}

// The same items are looked at again and again while a stage is composed and
// changed: their silhouettes are drawn once. Only how an item is drawn counts.
using SilhouetteRef = std::shared_ptr<const Silhouette>;
// The key has to hold whatever changes the drawn shape or its position; a new Detail field that
// DrawItem's result depends on must be added, or an old silhouette would be returned. The support
// and the hidden flag are left out because they do not affect the drawing. Each thread has its own
// cache, so no lock is needed.
SilhouetteRef CachedSilhouette(const Item& item) {
  using Key = std::tuple<int, double, double, double, int, bool, bool, Pattern, Face, int>;
  thread_local std::map<Key, SilhouetteRef> cache;
  const Key key{item.kind,
                item.x,
                item.y,
                item.height,
                item.colour,
                item.flipped,
                item.detail.partOff,
                item.detail.pattern,
                item.detail.face,
                item.detail.count};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // The cache is simply emptied when full. Silhouettes still in use survive, because their holders
  // share ownership.
  if (cache.size() >= 512) cache.clear();
  SilhouetteRef shape = std::make_shared<const Silhouette>(SilhouetteOf(item));
  cache.emplace(key, shape);
  return shape;
}

// Visits just the rectangle common to both boxes. When they do not meet, a loop has nothing to run
// over and the result is 0.
long SharedPixels(const Silhouette& a, const Silhouette& b) {
  const int x0 = std::max(a.x0, b.x0), x1 = std::min(a.x0 + a.w, b.x0 + b.w);
  const int y0 = std::max(a.y0, b.y0), y1 = std::min(a.y0 + a.h, b.y0 + b.h);
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.At(x, y) && b.At(x, y);
  return n;
}

}  // namespace

namespace {

// The band a place means in this theme: 0 the upper band, 1 the ground, 2 the
// water at the surface; -1 when the theme has no room for it.
int BandOf(const Theme& theme, Place place) {
  const bool water = StageBands(theme).HasWater();
  switch (place) {
    case Place::kSky:
    case Place::kWall:
      return 0;
    case Place::kWater:
      // Under water the whole upper band is water, so swimming things share band 0 with whatever
      // else belongs there.
      if (theme.setting == Setting::kUnderwater) return 0;
      return water ? 2 : -1;
    case Place::kGround:
    case Place::kTable:
      return 1;
  }
  return -1;
}

// A pond lies in the ground band: nothing stands in it.
bool InPond(const Bands& bands, double y) {
  // The water of a pond begins below the horizon, while that of the sea begins above it; that
  // tells the two apart. The bank is widened by 6 above and 16 below, measured at the foot of the
  // item.
  return bands.HasWater() && bands.waterTop > bands.horizon && y > bands.waterTop - 6 &&
         y < bands.waterBottom + 16;
}

const char* UpperBandName(const Theme& theme) {
  switch (theme.setting) {
    case Setting::kIndoor:
      return "wall";
    case Setting::kUnderwater:
      return "water";
    default:
      return "sky";
  }
}

Detail RandomDetail(const ObjectKind& kind, Rng& rng) {
  Detail d;
  const DetailSpec& s = kind.details;
  if (s.part) d.partOff = rng.Chance(0.15);
  // Half of the items get pattern 0, and patterns 1 and 2 get a quarter each.
  if (s.pattern) d.pattern = static_cast<Pattern>(rng.Chance(0.5) ? 0 : rng.Int(1, 2));
  if (s.face) d.face = rng.Chance(0.75) ? Face::kHappy : static_cast<Face>(rng.Int(1, 3));
  if (s.HasCount()) d.count = rng.Int(s.countMin, s.countMax);
  return d;
}

// Whether the item would cover another thing, or be covered, by more than the
// margin of the smaller one's silhouette; things on a table may touch it.
bool Crowded(const Scene& scene, const Item& item, int ignore) {
  const BoxF box = ItemBounds(item);
  SilhouetteRef mine;
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const Item& other = scene.items[i];
    if (other.hidden || (ignore >= 0 && (static_cast<int>(i) == ignore || other.support == ignore))) continue;
    if (item.support == static_cast<int>(i)) continue;
    const BoxF ob = ItemBounds(other);
    const double shared = OverlapArea(box, ob);
    if (shared <= 0) continue;
    // Boxes that share more than half of the smaller one are refused without looking at pixels.
    // For boxes of 100 by 100 and 40 by 40 the limit is 800.
    if (shared > 0.5 * std::min(box.Area(), ob.Area())) return true;
    if (!mine) mine = CachedSilhouette(item);
    const SilhouetteRef theirs = CachedSilhouette(other);
    // Stricter than CheckComposition, which allows the full margin: stopping at 0.6 of it leaves a
    // composed stage some slack.
    if (SharedPixels(*mine, *theirs) > 0.6 * kOverlapMargin * std::min(mine->area, theirs->area)) return true;
  }
  return false;
}

// The supports of the scene with room for a thing this wide on top.
std::vector<int> SupportsFor(const Scene& scene, double width) {
  std::vector<int> out;
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const Item& s = scene.items[i];
    const ObjectKind& k = ObjectKinds()[s.kind];
    // The supportSpan is the usable share of the width, and 8 are kept spare. A table 200 wide
    // with a span of 0.8 offers 160, so it accepts things narrower than 152.
    if (!s.hidden && k.IsSupport() && ItemBounds(s).w * k.supportSpan > width + 8)
      out.push_back(static_cast<int>(i));
  }
  return out;
}

// Places an item of this kind; `wantSupport` puts a small thing on a table or shelf.
bool PlaceKind(const Scene& scene, const CompositionRules& rules, Rng& rng, int kindIndex, bool wantSupport,
               Item& out, double boost = 1) {
  const Theme& theme = Themes()[scene.theme];
  const Bands bands = StageBands(theme);
  const ObjectKind& kind = ObjectKinds()[kindIndex];
  const int band = BandOf(theme, kind.place);
  if (band < 0) return false;
  for (int attempt = 0; attempt < 30; ++attempt) {
    Item item;
    item.kind = kindIndex;
    item.colour = rng.Int(0, static_cast<int>(kind.colours.size()) - 1);
    item.flipped = kind.asymmetric && rng.Chance(0.5);
    item.detail = RandomDetail(kind, rng);
    double base = rng.Uniform(rules.minHeight, rules.maxHeight) * kind.sizeFactor * boost;
    // Brought near, but a big animal does not fill the stage: its picture would not fit its bundle.
    if (boost > 1) base = std::min(base, rules.maxHeight * 1.25 * std::max(1.0, kind.sizeFactor));
    if (wantSupport) {
      // The final size depends on the support chosen, so this width is an estimate; the exact fit
      // is tested further down through half.
      const std::vector<int> supports = SupportsFor(scene, base * 0.7 * kind.aspect);
      if (supports.empty()) return false;
      const int si = supports[rng.Int(0, static_cast<int>(supports.size()) - 1)];
      const Item& s = scene.items[si];
      const ObjectKind& sk = ObjectKinds()[s.kind];
      // How large the support is compared with the largest of its kind. A table far away is small,
      // and what stands on it shrinks with it, though not below kFarScale.
      const double scale = s.height / (rules.maxHeight * sk.sizeFactor);
      // A wall shelf stands high and small: what is on it is not made smaller again.
      const double onTop = sk.place == Place::kWall ? 0.95 : 0.75;
      item.height = base * onTop * std::clamp(scale, kFarScale, 1.0);
      const double w = item.height * kind.aspect;
      // How far the thing may move from the middle of its support without passing the usable edge.
      // A table 200 wide with a span of 0.8 and a thing 60 wide give 80 - 30 = 50. A negative
      // value means it does not fit, and a new proposal is made.
      const double half = ItemBounds(s).w * sk.supportSpan / 2 - w / 2;
      if (half < 0) continue;
      item.support = si;
      // The same height CheckComposition works out for the top of the support; the two must stay
      // in step.
      item.y = s.y - s.height * sk.supportTop;
      item.x = s.x + rng.Uniform(-half, half);
    } else if (band == 1) {
      // Boosted items stand in the nearer half of the ground, where DepthScale also makes them
      // larger.
      item.y = rng.Uniform(boost > 1 ? (bands.horizon + H) / 2 : bands.horizon + 6, H - 6);
      if (InPond(bands, item.y)) continue;
      item.height = base * DepthScale(bands, item.y);
    } else if (band == 2) {
      item.y = rng.Uniform(bands.waterTop + 12, bands.waterBottom - 2);
      item.height = base * 0.8;
    } else {
      // In the upper band y is still the foot, so the item needs its full height plus 8 above it.
      // If that does not fit above the horizon it is shrunk once to 0.7, and if it is still too
      // tall the proposal is dropped.
      item.height = base * 0.85;
      const double lo = item.height + 8, hi = bands.horizon - 6;
      if (hi < lo) {
        item.height *= 0.7;
        if (bands.horizon - 6 < item.height + 8) continue;
      }
      item.y = rng.Uniform(item.height + 8, bands.horizon - 6);
      // A wall support gets a second draw that keeps it in the lower part of the wall, leaving
      // space above for things to stand on.
      if (kind.place == Place::kWall && kind.IsSupport())
        item.y = rng.Uniform(bands.horizon * 0.55, bands.horizon - 20);
    }
    const double w = item.height * kind.aspect;
    // Must come before x is drawn: with the width limited, the range for x cannot turn inside out.
    if (w > W * 0.55) continue;
    if (!wantSupport) item.x = rng.Uniform(w / 2 + 8, W - w / 2 - 8);
    if (item.y - item.height < 4) continue;
    // The costliest test comes last, since it may have to draw silhouettes.
    if (Crowded(scene, item, -1)) continue;
    out = item;
    return true;
  }
  return false;
}

// The x of a new thing: of a few tries, the one farthest from what stands there.
void Spread(const Scene& scene, Item& item, Rng& rng) {
  if (item.support >= 0) return;
  const double w = ItemBounds(item).w;
  // Starting below zero lets the first uncrowded try win whatever its gap. The first try is the
  // present x, which also remains if the other tries are crowded or no better.
  double best = item.x, bestGap = -1;
  for (int t = 0; t < 5; ++t) {
    const double x = t == 0 ? item.x : rng.Uniform(w / 2 + 8, W - w / 2 - 8);
    // The gap is the sideways distance to the nearest visible item's middle. With items at 100 and
    // 500, x = 300 has a gap of 200 and x = 420 one of 80. In an empty scene the tries are equal
    // and the first stays.
    double gap = 1e9;
    for (const Item& o : scene.items)
      if (!o.hidden) gap = std::min(gap, std::abs(o.x - x));
    if (gap > bestGap) {
      Item moved = item;
      moved.x = x;
      if (!Crowded(scene, moved, -1)) {
        best = x;
        bestGap = gap;
      }
    }
  }
  item.x = best;
}

std::vector<int> KindsOf(const Theme& theme) {
  std::vector<int> out;
  for (const std::string& name : theme.kinds) out.push_back(KindIndex(name));
  return out;
}

// Whether the stage has as many of this kind as it should: a few of a ground
// kind, one of each kind in the sky or on the wall unless that band is most
// of the stage (space).
bool Enough(const Scene& scene, const CompositionRules& rules, int k) {
  const Theme& theme = Themes()[scene.theme];
  const std::vector<int> kinds = KindsOf(theme);
  int upperKinds = 0;
  // Furniture such as a wall shelf is left out of this count, though kinds.size() includes it.
  for (int kind : kinds)
    upperKinds += !ObjectKinds()[kind].IsSupport() && BandOf(theme, ObjectKinds()[kind].place) == 0;
  int same = 0;
  for (const Item& other : scene.items) same += (other.kind == k && !other.hidden);
  // With 13 kinds of which 4 belong to the upper band, 8 is less than 13 and each of the 4 appears
  // once. With 6 of 7 up there the rule is off.
  const bool once =
      BandOf(theme, ObjectKinds()[k].place) == 0 && 2 * upperKinds < static_cast<int>(kinds.size());
  // Whole-number division: 15 objects over 13 kinds allow 3 of a kind, 10 objects allow 2. Hidden
  // items are not counted.
  return same >= (once ? 1 : 2 + rules.objectCount / static_cast<int>(kinds.size()));
}

}  // namespace

// Picks a random kind up to 40 times, skipping those the stage has enough of, and leaves the
// placing to PlaceKind. It returns false if no pick could be placed, which a full stage can cause.
bool PlaceItem(const Scene& scene, const CompositionRules& rules, Rng& rng, Item& out) {
  const Theme& theme = Themes()[scene.theme];
  const std::vector<int> kinds = KindsOf(theme);
  for (int attempt = 0; attempt < 40; ++attempt) {
    const int k = kinds[rng.Int(0, static_cast<int>(kinds.size()) - 1)];
    const ObjectKind& kind = ObjectKinds()[k];
    if (kind.IsSupport()) continue;  // furniture comes first, once
    if (Enough(scene, rules, k)) continue;
    // The width of 10 just asks whether a support has any room at all; PlaceKind tests the real
    // width. The order of the tests means the chance is drawn for small things alone.
    const bool onSupport = kind.smallThing && rng.Chance(0.5) && !SupportsFor(scene, 10).empty();
    if (PlaceKind(scene, rules, rng, k, onSupport, out)) return true;
  }
  return false;
}

// Builds the stage in passes, from the things others depend on to free filling. Items are appended
// and never removed or reordered, since supports are stored as indices into the list. Whatever
// finds no room is left out without notice, so the result may be short of items and should go
// through CheckComposition. The same rules and generator state repeat the same choices.
Scene ComposeScene(int themeIndex, const CompositionRules& rules, Rng& rng) {
  Scene scene;
  scene.theme = themeIndex;
  const Theme& theme = Themes()[themeIndex];
  scene.background = rng.Int(0, static_cast<int>(theme.backgrounds.size()) - 1);
  scene.backgroundSeed = rng.Next();
  const std::vector<int> kinds = KindsOf(theme);
  // Furniture first: small things need it to stand on.
  for (int k : kinds) {
    if (!ObjectKinds()[k].IsSupport()) continue;
    Item item;
    // Each kind of furniture gets one call; a piece that finds no room is missing from this stage.
    if (PlaceKind(scene, rules, rng, k, false, item)) scene.items.push_back(item);
  }
  // Then the things whose parts may change, large and near.
  std::vector<int> featured;
  for (int k : kinds)
    if (ObjectKinds()[k].HasDetails() && !ObjectKinds()[k].IsSupport()) featured.push_back(k);
  // Tries are limited to four for each feature wanted, so a crowded stage ends with fewer features
  // instead of looping on.
  for (int t = 0, placed = 0; t < rules.features * 4 && placed < rules.features && !featured.empty(); ++t) {
    Item item;
    const int k = featured[rng.Int(0, static_cast<int>(featured.size()) - 1)];
    if (!Enough(scene, rules, k) && PlaceKind(scene, rules, rng, k, false, item, rules.featureBoost)) {
      Spread(scene, item, rng);
      scene.items.push_back(item);
      ++placed;
    }
  }
  // Then one thing for every band and every table, so none stays empty.
  std::vector<bool> bandFilled(3, false);
  // Furniture and features count as well: a table fills the ground band and a wall shelf the upper
  // one.
  for (const Item& item : scene.items) {
    const int band = BandOf(theme, ObjectKinds()[item.kind].place);
    if (band >= 0) bandFilled[band] = true;
  }
  const bool water = StageBands(theme).HasWater();
  for (int band = 0; band < 3; ++band) {
    if (bandFilled[band] || (band == 2 && !water)) continue;
    std::vector<int> fits;
    for (int k : kinds)
      if (!ObjectKinds()[k].IsSupport() && BandOf(theme, ObjectKinds()[k].place) == band) fits.push_back(k);
    for (int t = 0; t < 10 && !fits.empty(); ++t) {
      Item item;
      if (PlaceKind(scene, rules, rng, fits[rng.Int(0, static_cast<int>(fits.size()) - 1)], false, item)) {
        scene.items.push_back(item);
        break;
      }
    }
  }
  // The count n is taken before the loop adds things, so just the items present now are looked at
  // as supports. They are reached by index, because appending may move the list in memory.
  for (size_t s = 0, n = scene.items.size(); s < n; ++s) {
    if (!ObjectKinds()[scene.items[s].kind].IsSupport()) continue;
    std::vector<int> small;
    for (int k : kinds)
      if (ObjectKinds()[k].smallThing) small.push_back(k);
    for (int t = 0, placed = 0; t < 12 && placed < 2 && !small.empty(); ++t) {
      Item item;
      // PlaceKind chooses the support itself, so a thing that landed on another one is dropped and
      // tried again. Each support gets at most two things here, in at most 12 tries.
      if (PlaceKind(scene, rules, rng, small[rng.Int(0, static_cast<int>(small.size()) - 1)], true, item) &&
          item.support == static_cast<int>(s)) {
        scene.items.push_back(item);
        ++placed;
      }
    }
  }
  // Fills up to the wanted number, with three tries for each object. If the earlier passes already
  // reached it, nothing is added.
  for (int i = 0; i < rules.objectCount * 3 && static_cast<int>(scene.items.size()) < rules.objectCount;
       ++i) {
    Item item;
    if (PlaceItem(scene, rules, rng, item)) {
      Spread(scene, item, rng);
      scene.items.push_back(item);
    }
  }
  return scene;
}

std::vector<int> DrawOrder(const Scene& scene) {
  const Theme& theme = Themes()[scene.theme];
  std::vector<int> order;
  for (size_t i = 0; i < scene.items.size(); ++i)
    if (!scene.items[i].hidden) order.push_back(static_cast<int>(i));
  const auto key = [&](int i) {
    const Item& item = scene.items[i];
    // A thing on a support is sorted by the support's layer and foot, not its own; by its own
    // higher foot it would be painted first and then covered by the table.
    const Item& standsOn = item.support >= 0 ? scene.items[item.support] : item;
    const int band = BandOf(theme, ObjectKinds()[standsOn.kind].place);
    // The upper band is behind everything; the water band lies at the horizon.
    const int layer = band == 0 ? 0 : 1;
    // Compared from left to right: layer, foot of what stands on the ground, support before its
    // things, own foot. A table at 500, a cup on it at 400 and a dog at 450 give the order dog,
    // table, cup.
    return std::tuple(layer, standsOn.y, item.support >= 0 ? 1 : 0, item.y);
  };
  // A stable sort keeps items with equal keys in list order, so repeated renderings stack them
  // alike.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  return order;
}

Surface RenderScene(const Scene& scene) {
  Surface surface(kPictureWidth, kPictureHeight);
  cairo_t* cr = surface.Cr();
  Background(cr, scene);
  for (int i : DrawOrder(scene)) DrawItem(cr, scene.items[i]);
  // Cairo may hold back drawing; flushing makes the pixels complete for code that reads them
  // directly.
  cairo_surface_flush(surface.Raw());
  return surface;
}

// Copies an earlier picture and repaints one region from the scene. The result equals a full
// rendering just when the two scenes look the same outside the region, which is for the caller to
// ensure. A region wholly outside the picture gives a plain copy.
Surface RenderSceneRegion(const Scene& scene, const Surface& from, const BoxF& region) {
  Surface surface(kPictureWidth, kPictureHeight);
  cairo_t* cr = surface.Cr();
  cairo_set_source_surface(cr, from.Raw(), 0, 0);
  // Copies the pixels as they are, opacity included, in place of blending them. The normal
  // operator has to be set again afterwards, because the scene contains translucent paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Whole pixels, so what is drawn inside is what a whole picture would hold there.
  const double x0 = std::floor(std::max(0.0, region.x)), y0 = std::floor(std::max(0.0, region.y));
  const double x1 = std::ceil(std::min(W, region.x + region.w)),
               y1 = std::ceil(std::min(H, region.y + region.h));
  if (x1 > x0 && y1 > y0) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    // The whole background runs again under the clip. Parts outside cannot be skipped, as each
    // takes random numbers that those after it depend on.
    Background(cr, scene);
    const BoxF clip{x0, y0, x1 - x0, y1 - y0};
    for (int i : DrawOrder(scene)) {
      const Item& item = scene.items[i];
      const BoxF b = ItemBounds(item);
      // An item can paint a little beyond its nominal box, so the box is widened before deciding
      // to skip it; too small a pad would cut off outlines at the region's edge.
      const double pad = 6 + item.height * 0.1;
      if (OverlapArea({b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad}, clip) > 0) DrawItem(cr, item);
    }
    cairo_restore(cr);
  }
  cairo_surface_flush(surface.Raw());
  return surface;
}

// Returns the first rule broken, worded for a reader, or a default result when none is. Hidden
// items are passed over throughout. The tests run from single items to empty bands and thirds and
// last to overlaps, which need silhouettes.
CompositionResult CheckComposition(const Scene& scene) {
  const auto fail = [](std::string why) { return CompositionResult{false, std::move(why)}; };
  if (scene.theme < 0 || scene.theme >= static_cast<int>(Themes().size())) return fail("no such theme");
  const Theme& theme = Themes()[scene.theme];
  const Bands bands = StageBands(theme);
  const int n = static_cast<int>(scene.items.size());
  std::vector<int> inBand(3, 0);
  std::vector<int> inThird(3, 0);
  for (int i = 0; i < n; ++i) {
    const Item& item = scene.items[i];
    if (item.hidden) continue;
    // Has to come before the kind is looked up, since ObjectKinds() is indexed directly below.
    if (item.kind < 0 || item.kind >= static_cast<int>(ObjectKinds().size())) return fail("an unknown kind");
    const ObjectKind& kind = ObjectKinds()[item.kind];
    const std::string what = "the " + kind.name;
    const BoxF b = ItemBounds(item);
    if (b.x < -1 || b.x + b.w > W + 1 || b.y < -1 || item.y > H + 1)
      return fail(what + " leaves the picture");
    // The clamp keeps an item whose x equals W in the right third, where the division alone would
    // give 3.
    ++inThird[std::clamp(static_cast<int>(item.x / (W / 3)), 0, 2)];
    if (item.support >= 0) {
      // The range is tested first, so the lookups after it stay within the list.
      if (item.support >= n || scene.items[item.support].hidden ||
          !ObjectKinds()[scene.items[item.support].kind].IsSupport())
        return fail(what + " stands on nothing");
      const Item& s = scene.items[item.support];
      const ObjectKind& sk = ObjectKinds()[s.kind];
      const BoxF sb = ItemBounds(s);
      const double top = s.y - s.height * sk.supportTop;
      const double half = sb.w * sk.supportSpan / 2;
      // Allows 3 pixels of height and 1 of width, so that rounding does not fail a well placed
      // thing.
      if (std::abs(item.y - top) > 3 || b.x < s.x - half - 1 || b.x + b.w > s.x + half + 1)
        return fail(what + " is not standing on the " + sk.name);
      // Things on supports count towards the thirds but not towards the bands; there the support
      // counts for itself.
      continue;
    }
    const int band = BandOf(theme, kind.place);
    if (band < 0) return fail(what + " has no place in the " + theme.name);
    ++inBand[band];
    if (band == 1 && (item.y < bands.horizon || item.y > H + 1))
      return fail(what + " is not standing on the ground");
    if (band == 1 && InPond(bands, item.y)) return fail(what + " stands in the pond");
    if (band == 2 && (item.y < bands.waterTop || item.y > bands.waterBottom + 1))
      return fail(what + " is not in the water");
    if (band == 0 && item.y > bands.horizon + 1)
      return fail(what + " is outside the " + UpperBandName(theme));
  }
  if (inBand[0] == 0) return fail(std::string("the ") + UpperBandName(theme) + " is empty");
  if (inBand[1] == 0)
    return fail(theme.setting == Setting::kIndoor ? "the floor is empty" : "the ground is empty");
  if (bands.HasWater() && inBand[2] == 0) return fail("the water is empty");
  const char* thirds[] = {"left", "middle", "right"};
  for (int t = 0; t < 3; ++t)
    if (inThird[t] == 0) return fail(std::string("the ") + thirds[t] + " of the picture is empty");
  std::vector<SilhouetteRef> shapes(n);
  for (int i = 0; i < n; ++i)
    if (!scene.items[i].hidden) shapes[i] = CachedSilhouette(scene.items[i]);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      const Item& a = scene.items[i];
      const Item& c = scene.items[j];
      // Hidden items have no silhouette in shapes, so they must be skipped before it is used. A
      // thing and its own support may overlap freely, but two things on the same table are still
      // compared.
      if (a.hidden || c.hidden || a.support == j || c.support == i) continue;
      if (OverlapArea(ItemBounds(a), ItemBounds(c)) <= 0) continue;
      const long shared = SharedPixels(*shapes[i], *shapes[j]);
      // The shared pixels are measured against the smaller silhouette, so a small thing mostly
      // hidden behind a large one fails even though the large one barely loses anything.
      if (shared > kOverlapMargin * std::min(shapes[i]->area, shapes[j]->area))
        return fail("the " + ObjectKinds()[c.kind].name + " and the " + ObjectKinds()[a.kind].name +
                    " overlap");
    }
  }
  return {};
}

}  // namespace levelgen
