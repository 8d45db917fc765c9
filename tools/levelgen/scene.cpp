#include "tools/levelgen/scene.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

using namespace art;
using namespace art::palette;

constexpr double W = kPictureWidth;
constexpr double H = kPictureHeight;

void Cloud(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  cairo_arc(cr, x - 28 * s, y, 20 * s, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y - 14 * s, 26 * s, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + 28 * s, y, 20 * s, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  PathRoundRect(cr, x - 48 * s, y - 6 * s, 96 * s, 26 * s, 13 * s);
  SetColour(cr, Rgb{1, 1, 1}, 0.92);
  cairo_fill(cr);
}

void Hill(cairo_t* cr, double cx, double top, double halfWidth, Rgb colour) {
  cairo_move_to(cr, cx - halfWidth, H + 10);
  cairo_curve_to(cr, cx - halfWidth * 0.5, top, cx + halfWidth * 0.5, top, cx + halfWidth, H + 10);
  cairo_close_path(cr);
  FillOutlined(cr, colour, 4);
}

void Sun(cairo_t* cr, double x, double y) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, 90);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.75, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.97, 0.75, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  PathEllipse(cr, x, y, 34, 34);
  FillOutlined(cr, kYellow, 4);
}

// A row of soft, outline-free tree tops far away, behind everything else.
void FarTrees(cairo_t* cr, Rng& rng, double horizon, Rgb colour) {
  for (double x = -20; x < W + 20; x += rng.Uniform(34, 60)) {
    const double r = rng.Uniform(20, 34);
    PathEllipse(cr, x, horizon - r * 0.5, r, r);
    SetColour(cr, colour);
    cairo_fill(cr);
  }
}

void Outdoor(cairo_t* cr, Rng& rng, double horizon, Rgb skyTop, Rgb skyBottom, Rgb far, Rgb ground) {
  FillSky(cr, 0, 0, W, H, skyTop, skyBottom);
  Sun(cr, rng.Chance(0.5) ? 70 : W - 70, 66);
  for (int i = 0; i < 3; ++i)
    Cloud(cr, rng.Uniform(60, W - 60), rng.Uniform(40, horizon * H * 0.5), rng.Uniform(0.7, 1.1));
  for (int i = 0; i < 3; ++i) {
    Hill(cr, rng.Uniform(0, W), horizon * H - rng.Uniform(40, 90), rng.Uniform(220, 380), far);
  }
  FarTrees(cr, rng, horizon * H + 4, Mix(far, skyBottom, 0.35));
  cairo_rectangle(cr, -10, horizon * H, W + 20, H);
  FillOutlined(cr, ground, 4);
  for (int i = 0; i < 40; ++i) {
    const double x = rng.Uniform(0, W), y = rng.Uniform(horizon * H + 12, H - 6);
    PathEllipse(cr, x, y, 5, 2.5);
    SetColour(cr, Darker(ground, 0.12));
    cairo_fill(cr);
  }
}

void Background(cairo_t* cr, const Scene& scene) {
  Rng rng(scene.backgroundSeed);
  const Theme& theme = Themes()[scene.theme];
  const double hz = theme.horizon * H;
  const std::string& n = theme.name;
  if (n == "garden") {
    Outdoor(cr, rng, theme.horizon, Hex(0x7cc8f8), Hex(0xd8f1ff), Hex(0x9fdc7c), Hex(0x8fd46a));
  } else if (n == "farm") {
    Outdoor(cr, rng, theme.horizon, Hex(0x8fd3ff), Hex(0xfff1c9), Hex(0xc6e07a), Hex(0xb5d86a));
    for (double x = 10; x < W; x += 44) {
      PathRoundRect(cr, x, hz - 44, 14, 56, 5);
      FillOutlined(cr, kWhite, 3);
    }
    PathRoundRect(cr, -10, hz - 30, W + 20, 10, 4);
    FillOutlined(cr, kWhite, 3);
  } else if (n == "forest") {
    Outdoor(cr, rng, theme.horizon, Hex(0x9ad8e8), Hex(0xe3f7e0), Hex(0x5fb86a), Hex(0x7ec862));
  } else if (n == "beach") {
    FillSky(cr, 0, 0, W, H, Hex(0x6ec6f5), Hex(0xd2f0ff));
    Sun(cr, W - 80, 64);
    for (int i = 0; i < 2; ++i) Cloud(cr, rng.Uniform(80, W - 80), rng.Uniform(40, 110), 0.9);
    cairo_rectangle(cr, -10, hz - 110, W + 20, 120);
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, hz - 110, 0, hz);
    cairo_pattern_add_color_stop_rgb(sea, 0, 0.24, 0.62, 0.86);
    cairo_pattern_add_color_stop_rgb(sea, 1, 0.45, 0.83, 0.9);
    cairo_set_source(cr, sea);
    cairo_fill(cr);
    cairo_pattern_destroy(sea);
    cairo_move_to(cr, -10, hz);
    for (double x = -10; x < W + 20; x += 60)
      cairo_curve_to(cr, x + 15, hz - 12, x + 45, hz + 12, x + 60, hz);
    cairo_line_to(cr, W + 20, H + 10);
    cairo_line_to(cr, -10, H + 10);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xffe3a3), 4);
  } else if (n == "street") {
    FillSky(cr, 0, 0, W, H, Hex(0x86cdf9), Hex(0xe6f6ff));
    for (int i = 0; i < 2; ++i) Cloud(cr, rng.Uniform(80, W - 80), rng.Uniform(40, 120), 0.9);
    for (double x = -20; x < W; x += rng.Uniform(90, 130)) {
      const double h = rng.Uniform(110, 190);
      PathRoundRect(cr, x, hz - h, 90, h + 10, 8);
      FillOutlined(cr, Mix(Hex(0xc9d6ea), kPurple, rng.Uniform(0, 0.3)), 4);
    }
    cairo_rectangle(cr, -10, hz, W + 20, 40);
    FillOutlined(cr, Hex(0xd9d2c5), 4);
    cairo_rectangle(cr, -10, hz + 40, W + 20, H);
    FillOutlined(cr, Hex(0x8a8697), 4);
    for (double x = 20; x < W; x += 120) {
      PathRoundRect(cr, x, hz + 150, 60, 10, 5);
      SetColour(cr, Rgb{1, 1, 1}, 0.9);
      cairo_fill(cr);
    }
  } else if (n == "kitchen") {
    FillSky(cr, 0, 0, W, H, Hex(0xfff4da), Hex(0xffe2c0));
    for (double x = 0; x < W; x += 48) {
      for (double y = 0; y < hz; y += 48) {
        PathRoundRect(cr, x + 3, y + 3, 42, 42, 8);
        SetColour(cr, Hex(0xffffff), 0.4);
        cairo_fill(cr);
      }
    }
    PathRoundRect(cr, 560, 40, 200, 140, 14);
    FillOutlined(cr, Hex(0xa6dcff), 5);
    cairo_move_to(cr, 660, 40);
    cairo_line_to(cr, 660, 180);
    StrokeOutline(cr, 5);
    cairo_rectangle(cr, -10, hz, W + 20, H);
    FillOutlined(cr, Hex(0xe0a872), 5);
    for (double x = 60; x < W; x += 140) {
      cairo_move_to(cr, x, hz + 30);
      cairo_line_to(cr, x + 60, hz + 30);
    }
    SetColour(cr, Darker(Hex(0xe0a872), 0.2));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  } else if (n == "space") {
    FillSky(cr, 0, 0, W, H, Hex(0x231a4f), Hex(0x4b3a8c));
    for (int i = 0; i < 70; ++i) {
      PathEllipse(cr, rng.Uniform(0, W), rng.Uniform(0, hz), 1.5, 1.5);
      SetColour(cr, Rgb{1, 1, 0.85}, rng.Uniform(0.5, 1));
      cairo_fill(cr);
    }
    PathEllipse(cr, 700, 90, 46, 46);
    FillOutlined(cr, Hex(0xfff1a8), 4);
    cairo_move_to(cr, -10, H + 10);
    cairo_curve_to(cr, W * 0.3, hz - 40, W * 0.7, hz - 40, W + 10, H + 10);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xb8b0d8), 4);
    for (int i = 0; i < 8; ++i) {
      PathEllipse(cr, rng.Uniform(40, W - 40), rng.Uniform(hz + 40, H - 20), rng.Uniform(10, 22),
                  rng.Uniform(5, 9));
      SetColour(cr, Hex(0x9c93c4));
      cairo_fill(cr);
    }
  } else {  // under the sea
    FillSky(cr, 0, 0, W, H, Hex(0x3fb5e6), Hex(0x1f6fb8));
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
    for (double x = -10; x < W + 20; x += 140)
      cairo_curve_to(cr, x + 40, hz - 24, x + 100, hz - 24, x + 140, hz);
    cairo_line_to(cr, W + 20, H + 10);
    cairo_line_to(cr, -10, H + 10);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xf4d58d), 4);
  }
}

}  // namespace

const std::vector<Theme>& Themes() {
  static const std::vector<Theme> themes = {
      {"garden",
       {"house", "roundTree", "flower", "tulip", "mushroom", "cat", "dog", "bird", "butterfly", "ball",
        "balloon", "snail", "teddy", "kite"},
       0.55},
      {"farm",
       {"house", "roundTree", "pig", "duck", "chick", "dog", "cat", "carrot", "apple", "flower", "bird",
        "tulip"},
       0.5},
      {"beach",
       {"parasol", "bucket", "crab", "starfish", "shell", "ball", "kite", "bird", "sailboat", "balloon"},
       0.5},
      {"forest",
       {"pineTree", "roundTree", "mushroom", "snail", "bird", "butterfly", "flower", "teddy", "apple", "dog"},
       0.5},
      {"street",
       {"house", "car", "bus", "trafficLight", "roundTree", "dog", "cat", "balloon", "bird", "ball"},
       0.6},
      {"kitchen", {"cake", "cup", "teapot", "apple", "carrot", "teddy", "cat", "robot", "ball"}, 0.5},
      {"space", {"rocket", "planet", "star", "ufo", "robot"}, 0.72},
      {"sea", {"fish", "octopus", "crab", "starfish", "shell", "seaweed"}, 0.7},
  };
  return themes;
}

double OverlapArea(const BoxF& a, const BoxF& b) {
  const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return (w > 0 && h > 0) ? w * h : 0;
}

BoxF ItemBounds(const Item& item) {
  const ObjectKind& k = ObjectKinds()[item.kind];
  const double w = item.height * k.aspect;
  return {item.x - w / 2, item.y - item.height, w, item.height};
}

namespace {

// Where an object of the kind may stand (bottom edge range) in this theme.
void YRange(const Theme& theme, const ObjectKind& kind, double height, double& lo, double& hi) {
  const double hz = theme.horizon * H;
  if (theme.name == "space" || (theme.name == "sea" && kind.layer != Layer::kGround)) {
    lo = height + 12;
    hi = (kind.layer == Layer::kGround) ? H - 8 : H - 40;
    if (kind.layer == Layer::kGround) lo = std::max(lo, hz + 30);
    return;
  }
  if (theme.name == "beach" && kind.layer == Layer::kWater) {
    lo = hz - 70;
    hi = hz - 8;
    return;
  }
  if (kind.layer == Layer::kGround || kind.layer == Layer::kWater) {
    lo = hz + 24;
    hi = H - 8;
  } else {
    lo = height + 10;
    hi = hz - 10;
  }
  if (hi < lo) hi = lo;
}

}  // namespace

bool PlaceItem(const Scene& scene, const CompositionRules& rules, Rng& rng, Item& out) {
  const Theme& theme = Themes()[scene.theme];
  for (int attempt = 0; attempt < 80; ++attempt) {
    Item item;
    item.kind = KindIndex(theme.kinds[rng.Int(0, static_cast<int>(theme.kinds.size()) - 1)]);
    const ObjectKind& kind = ObjectKinds()[item.kind];
    int same = 0;
    for (const Item& other : scene.items) same += (other.kind == item.kind);
    const int limit = 2 + rules.objectCount / static_cast<int>(theme.kinds.size());
    if (same >= limit) continue;
    item.height = rng.Uniform(rules.minHeight, rules.maxHeight) * kind.sizeFactor;
    const double w = item.height * kind.aspect;
    if (w > W * 0.5) item.height = W * 0.5 / kind.aspect;
    double lo = 0, hi = 0;
    YRange(theme, kind, item.height, lo, hi);
    item.y = rng.Uniform(lo, hi);
    item.x = rng.Uniform(item.height * kind.aspect / 2 + 8, W - item.height * kind.aspect / 2 - 8);
    item.colour = rng.Int(0, static_cast<int>(kind.colours.size()) - 1);
    item.flipped = kind.asymmetric && rng.Chance(0.5);
    const BoxF box = ItemBounds(item);
    if (box.y < 4) continue;
    bool crowded = false;
    for (const Item& other : scene.items) {
      if (other.hidden) continue;
      const BoxF ob = ItemBounds(other);
      if (OverlapArea(box, ob) > 0.18 * std::min(box.Area(), ob.Area())) crowded = true;
    }
    if (crowded) continue;
    out = item;
    return true;
  }
  return false;
}

Scene ComposeScene(int theme, const CompositionRules& rules, Rng& rng) {
  Scene scene;
  scene.theme = theme;
  scene.backgroundSeed = rng.Next();
  for (int i = 0; i < rules.objectCount * 3 && static_cast<int>(scene.items.size()) < rules.objectCount;
       ++i) {
    Item item;
    if (PlaceItem(scene, rules, rng, item)) scene.items.push_back(item);
  }
  return scene;
}

Surface RenderScene(const Scene& scene) {
  Surface surface(kPictureWidth, kPictureHeight);
  cairo_t* cr = surface.Cr();
  Background(cr, scene);
  // Sky things first, then from far (high on the picture) to near.
  std::vector<const Item*> order;
  for (const Item& item : scene.items) {
    if (!item.hidden) order.push_back(&item);
  }
  std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
    const bool aSky = ObjectKinds()[a->kind].layer == Layer::kSky;
    const bool bSky = ObjectKinds()[b->kind].layer == Layer::kSky;
    if (aSky != bSky) return aSky;
    return a->y < b->y;
  });
  for (const Item* itemPtr : order) {
    const Item& item = *itemPtr;
    const ObjectKind& kind = ObjectKinds()[item.kind];
    const double scale = item.height / 100.0;
    const double outlinePx = 2.5 + item.height / 100.0;
    cairo_save(cr);
    cairo_translate(cr, item.x, item.y);
    cairo_scale(cr, item.flipped ? -scale : scale, scale);
    cairo_new_path(cr);
    kind.draw(cr, Look{kind.colours[item.colour % kind.colours.size()], outlinePx / scale});
    cairo_restore(cr);
  }
  cairo_surface_flush(surface.Raw());
  return surface;
}

}  // namespace levelgen
