#include "tools/art/atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <vector>

namespace art {

// The painter runs between save and restore, so a transform, clip or colour it leaves set doesn't
// carry over to later drawing on the same surface. The page starts empty, which means the atlas's
// own image.
Sprite MakeSprite(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint,
                  double pivotX, double pivotY) {
  Sprite sprite{name, Surface(w, h), pivotX, pivotY, {}};
  cairo_save(sprite.image.Cr());
  paint(sprite.image.Cr());
  cairo_restore(sprite.image.Cr());
  return sprite;
}

namespace {

struct Placement {
  int x = 0, y = 0;
};

// A picture's pixels as rows of premultiplied ARGB.
struct Pixels {
  const unsigned char* data;
  int stride, w, h;
  explicit Pixels(const Surface& image)
      : data((cairo_surface_flush(image.Raw()), cairo_image_surface_get_data(image.Raw()))),
        stride(cairo_image_surface_get_stride(image.Raw())),
        w(image.Width()),
        h(image.Height()) {}
  uint32_t At(int x, int y) const {
    return reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x];
  }
};

int ChannelDiff(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most,
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// The longest run [first, last] of columns (or rows) each within tolerance
// of the one before it (0: alike).
std::pair<int, int> LongestRun(const Pixels& px, bool columns, int tolerance) {
  auto near = [&](int a, int b) {
    const int n = columns ? px.h : px.w;
    for (int k = 0; k < n; ++k)
      if (ChannelDiff(columns ? px.At(a, k) : px.At(k, a), columns ? px.At(b, k) : px.At(k, b)) > tolerance)
        return false;
    return true;
  };
  const int n = columns ? px.w : px.h;
  std::pair<int, int> best{0, 0};
  int start = 0;
  for (int i = 1; i <= n; ++i) {
    if (i < n && near(i - 1, i)) continue;
    if (i - 1 - start > best.second - best.first) best = {start, i - 1};
    start = i;
  }
  return best;
}

// Runs shorter than this are not worth a cut: the parts cost draws.
constexpr int kMinCutRun = 24;
// Alike columns kept of a run: its first and last stay with the borders, so
// the parts meet on pixels the whole picture has side by side there.
constexpr int kCutKept = 2;
// A smooth run (a gradient) keeps one row in this many at most, and only
// when every pixel drawn from the kept ones is within kSmoothLevels of the
// whole picture's: no eye tells them apart.
constexpr int kSmoothSteps[] = {16, 8, 4};
constexpr int kSmoothLevels = 2;

// One axis of a cut: the borders, the middle's stored length, and for each
// stored middle index the whole picture's index it is taken from.
struct AxisCut {
  int lead = 0, trail = 0;
  std::vector<int> middle;  // empty: not cut
  int saved(int whole) const {
    return middle.empty() ? 0 : whole - lead - trail - static_cast<int>(middle.size());
  }
};

// Where the game reads a whole picture's index u from (the engine's rule).
int StoredIndex(const AxisCut& a, int whole, int u) {
  if (a.middle.empty() || u < a.lead) return u;
  const int kept = static_cast<int>(a.middle.size());
  if (u >= whole - a.trail) return u - (whole - (a.lead + kept + a.trail));
  const int span = whole - a.lead - a.trail;
  return a.lead + std::min(kept - 1, static_cast<int>(static_cast<int64_t>(u - a.lead) * kept / span));
}

// The whole index a stored index holds.
int WholeIndex(const AxisCut& a, int whole, int i) {
  if (a.middle.empty() || i < a.lead) return i;
  const int kept = static_cast<int>(a.middle.size());
  if (i >= a.lead + kept) return i + (whole - (a.lead + kept + a.trail));
  return a.middle[static_cast<size_t>(i - a.lead)];
}

// Whether the picture drawn from the cut is within tolerance of the whole.
bool Faithful(const Pixels& px, const AxisCut& ax, const AxisCut& ay, int tolerance) {
  for (int y = 0; y < px.h; ++y) {
    const int sy = WholeIndex(ay, px.h, StoredIndex(ay, px.h, y));
    for (int x = 0; x < px.w; ++x)
      if (ChannelDiff(px.At(x, y), px.At(WholeIndex(ax, px.w, StoredIndex(ax, px.w, x)), sy)) > tolerance)
        return false;
  }
  return true;
}

// The best cut of one axis: an alike run kept as two, or a smooth one kept
// one in a few, whichever stores less and stays faithful.
AxisCut BestAxisCut(const Pixels& px, bool columns) {
  const int whole = columns ? px.w : px.h;
  AxisCut best;
  const AxisCut none;
  const auto [a0, a1] = LongestRun(px, columns, 0);
  if (a1 - a0 + 1 >= kMinCutRun) {
    best.lead = a0 + 1;
    best.trail = whole - a1;
    for (int k = 0; k < kCutKept; ++k) best.middle.push_back(a0 + 1);
  }
  const auto [s0, s1] = LongestRun(px, columns, kSmoothLevels);
  for (int step : kSmoothSteps) {
    const int span = s1 - s0 + 1;
    const int kept = (span + step - 1) / step;
    AxisCut smooth;
    smooth.lead = s0;
    smooth.trail = whole - 1 - s1;
    // Each kept index is the middle of the whole ones read from it.
    for (int j = 0; j < kept; ++j) {
      const int from = static_cast<int>((static_cast<int64_t>(j) * span + kept - 1) / kept);
      const int to = static_cast<int>((static_cast<int64_t>(j + 1) * span + kept - 1) / kept) - 1;
      smooth.middle.push_back(s0 + (from + std::max(from, to)) / 2);
    }
    if (span < kMinCutRun || smooth.saved(whole) <= best.saved(whole)) continue;
    if (Faithful(px, columns ? smooth : none, columns ? none : smooth, kSmoothLevels)) {
      best = smooth;
      break;
    }
  }
  return best;
}

}  // namespace

std::optional<CutSprite> Cut(const Surface& image) {
  const Pixels px(image);
  const AxisCut ax = BestAxisCut(px, true), ay = BestAxisCut(px, false);
  if (ax.middle.empty() && ay.middle.empty()) return std::nullopt;
  CutSprite c;
  c.fullW = px.w;
  c.fullH = px.h;
  c.left = ax.middle.empty() ? 0 : ax.lead;
  c.right = ax.middle.empty() ? 0 : ax.trail;
  c.top = ay.middle.empty() ? 0 : ay.lead;
  c.bottom = ay.middle.empty() ? 0 : ay.trail;
  const int w = px.w - ax.saved(px.w), h = px.h - ay.saved(px.h);
  c.image = Surface(w, h);
  cairo_surface_flush(c.image.Raw());
  unsigned char* out = cairo_image_surface_get_data(c.image.Raw());
  const int stride = cairo_image_surface_get_stride(c.image.Raw());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * stride);
    const int wy = WholeIndex(ay, px.h, y);
    for (int x = 0; x < w; ++x) row[x] = px.At(WholeIndex(ax, px.w, x), wy);
  }
  cairo_surface_mark_dirty(c.image.Raw());
  return c;
}

namespace {

// Skyline packing, tallest first: each sprite goes where its top ends
// lowest, so a tall sprite and a row of wide ones share a sheet without the
// empty shelf beside it. Returns the height used at the given width.
std::optional<int> Pack(const std::vector<const Surface*>& images, const std::vector<size_t>& order,
                        int width, std::vector<Placement>& out) {
  out.assign(images.size(), {});
  struct Step {
    int x, y, w;  // from x, w wide, the sheet is taken up to y
  };
  std::vector<Step> sky{{0, kAtlasPadding, width}};
  int bottom = kAtlasPadding;
  for (size_t i : order) {
    const int w = images[i]->Width() + kAtlasPadding;
    const int h = images[i]->Height() + kAtlasPadding;
    if (w + kAtlasPadding > width) return std::nullopt;
    int bestY = -1, bestX = 0;
    size_t bestStep = 0;
    for (size_t k = 0; k < sky.size(); ++k) {
      const int x = std::max(sky[k].x, kAtlasPadding);
      if (x + w > width) break;
      int y = 0;
      for (size_t j = k; j < sky.size() && sky[j].x < x + w; ++j) y = std::max(y, sky[j].y);
      if (bestY < 0 || y + h < bestY + h || (y == bestY && x < bestX)) {
        bestY = y;
        bestX = x;
        bestStep = k;
      }
    }
    if (bestY < 0) return std::nullopt;
    out[i] = {bestX, bestY};
    bottom = std::max(bottom, bestY + h);
    // The steps it covers give way to one at its top.
    std::vector<Step> next(sky.begin(), sky.begin() + static_cast<long>(bestStep));
    if (sky[bestStep].x < bestX) next.push_back({sky[bestStep].x, sky[bestStep].y, bestX - sky[bestStep].x});
    next.push_back({bestX, bestY + h, w});
    for (size_t j = bestStep; j < sky.size(); ++j) {
      const int end = sky[j].x + sky[j].w;
      if (end <= bestX + w) continue;
      const int from = std::max(sky[j].x, bestX + w);
      next.push_back({from, sky[j].y, end - from});
    }
    sky = std::move(next);
  }
  return bottom;
}

}  // namespace

// Whether every pixel of the sprite is fully opaque: the game draws those
// without blending.
bool Opaque(const Surface& image) {
  // The top byte of a pixel is its alpha. An image without pixels counts as opaque.
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if ((image.Pixel(x, y) >> 24) != 0xFF) return false;
  return true;
}

std::optional<std::string> WriteAtlas(const std::string& dir, const AtlasContent& atlas) {
  std::set<std::string> names;
  for (const Sprite& s : atlas.sprites) {
    if (!names.insert(s.name).second) return "atlas " + atlas.name + ": duplicate sprite " + s.name;
  }
  // Pages in the order they first come; the atlas's own image first of all.
  std::vector<std::string> pages{""};
  for (const Sprite& s : atlas.sprites)
    if (std::find(pages.begin(), pages.end(), s.page) == pages.end()) pages.push_back(s.page);
  // The game refuses an atlas of more images than this (engine::Atlas): the
  // build says so, not the screen that would show it.
  if (pages.size() > kMaxAtlasPages)
    return "atlas " + atlas.name + ": " + std::to_string(pages.size()) +
           " pages, more than the game reads (" + std::to_string(kMaxAtlasPages) + ")";
  auto fileOf = [&](const std::string& page) {
    const char* ext = atlas.png ? ".png" : ".webp";
    return page.empty() ? atlas.name + ext : atlas.name + "-" + page + ext;
  };
  // What each sprite stores: its picture, or the picture cut.
  std::map<size_t, CutSprite> cuts;
  std::vector<const Surface*> stored(atlas.sprites.size());
  for (size_t i = 0; i < atlas.sprites.size(); ++i) {
    stored[i] = &atlas.sprites[i].image;
    if (!atlas.sprites[i].cut) continue;
    if (auto c = Cut(atlas.sprites[i].image)) {
      stored[i] = &cuts.emplace(i, std::move(*c)).first->second.image;
    }
  }
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  std::vector<nlohmann::ordered_json> entries(atlas.sprites.size());
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const std::string& page : pages) {
    std::vector<size_t> members;
    for (size_t i = 0; i < atlas.sprites.size(); ++i)
      if (atlas.sprites[i].page == page) members.push_back(i);
    // Tallest, widest or largest first: whichever leaves the smaller sheet.
    std::vector<std::vector<size_t>> orders(3, std::vector<size_t>(members.size()));
    for (int by = 0; by < 3; ++by) {
      auto key = [&](size_t k) {
        const Surface* im = stored[members[k]];
        return by == 0 ? im->Height() : by == 1 ? im->Width() : im->Width() * im->Height();
      };
      std::iota(orders[by].begin(), orders[by].end(), 0);
      std::stable_sort(orders[by].begin(), orders[by].end(),
                       [&](size_t a, size_t b) { return key(a) > key(b); });
    }
    std::vector<Placement> places;
    int width = 0, height = 0;
    if (members.empty()) {
      // Every sprite has a page: the atlas still names a (tiny) image of its own.
      width = height = 4;
    } else {
      std::vector<const Surface*> sized;
      for (size_t i : members) sized.push_back(stored[i]);
      // Every pixel of the sheet is decoded, drawn or not: the shelf width
      // that leaves the smallest sheet, which ends where its sprites do.
      int widest = 0;
      for (const Surface* sp : sized) widest = std::max(widest, sp->Width() + 2 * kAtlasPadding);
      long long best = -1;
      std::vector<Placement> tried;
      for (int candidate = widest; candidate <= kMaxAtlasSize; candidate += 4)
        for (const auto& order : orders) {
          const std::optional<int> h = Pack(sized, order, candidate, tried);
          if (!h || *h > kMaxAtlasSize) continue;
          int used = 0;
          for (size_t k = 0; k < members.size(); ++k)
            used = std::max(used, tried[k].x + sized[k]->Width() + kAtlasPadding);
          const long long area = static_cast<long long>(used) * *h;
          if (best < 0 || area < best) {
            best = area;
            width = used;
            height = *h;
            places = tried;
          }
        }
      if (width == 0)
        return "atlas " + atlas.name + (page.empty() ? "" : " page " + page) + " does not fit in " +
               std::to_string(kMaxAtlasSize) + " px";
    }
    Surface sheet(width, height);
    for (size_t k = 0; k < members.size(); ++k) {
      const Sprite& s = atlas.sprites[members[k]];
      const Surface& image = *stored[members[k]];
      cairo_set_source_surface(sheet.Cr(), image.Raw(), places[k].x, places[k].y);
      cairo_paint(sheet.Cr());
      nlohmann::ordered_json e = {{"name", s.name},     {"x", places[k].x},       {"y", places[k].y},
                                  {"w", image.Width()}, {"h", image.Height()},    {"pivotX", s.pivotX},
                                  {"pivotY", s.pivotY}, {"opaque", Opaque(image)}};
      if (auto c = cuts.find(members[k]); c != cuts.end()) {
        const CutSprite& cut = c->second;
        e["full"] = {cut.fullW, cut.fullH};
        e["border"] = {cut.left, cut.top, cut.right, cut.bottom};
      }
      if (!page.empty()) e["image"] = fileOf(page);
      entries[members[k]] = std::move(e);
    }
    if (auto error =
            atlas.png ? sheet.WritePng(dir + "/" + fileOf(page)) : sheet.WriteWebp(dir + "/" + fileOf(page)))
      return error;
  }
  for (auto& e : entries) sprites.push_back(std::move(e));
  nlohmann::ordered_json clips = nlohmann::ordered_json::array();
  for (const Clip& c : atlas.clips) {
    for (const std::string& f : c.frames) {
      if (!names.count(f)) return "clip " + c.name + " names missing frame " + f;
    }
    clips.push_back({{"name", c.name}, {"frames", c.frames}, {"fps", c.fps}, {"loop", c.loop}});
  }
  nlohmann::ordered_json doc = {
      {"image", fileOf("")}, {"pixelsPerUnit", atlas.pixelsPerUnit}, {"sprites", sprites}, {"clips", clips}};
  std::ofstream json(dir + "/" + atlas.name + ".json");
  json << doc.dump(1) << "\n";
  if (!json) return "cannot write " + dir + "/" + atlas.name + ".json";
  return std::nullopt;
}

namespace {

// Which scenes name each sprite of the atlas (in any component field).
std::map<std::string, std::set<std::string>> SceneUse(const std::string& scenesDir,
                                                      const AtlasContent& atlas) {
  std::set<std::string> names;
  for (const Sprite& s : atlas.sprites) names.insert(s.name);
  std::map<std::string, std::set<std::string>> use;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scenesDir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) continue;
    const std::string scene = entry.path().stem().string();
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_string()) {
        if (names.count(j.get<std::string>())) use[j.get<std::string>()].insert(scene);
      } else if (j.is_structured()) {
        for (const auto& v : j) walk(v);
      }
    };
    walk(doc);
  }
  return use;
}

}  // namespace

std::optional<std::string> WriteAllAtlases(const std::string& dir, const std::string& scenesDir) {
  std::vector<AtlasContent> all;
  for (auto build : {BuildPlayAtlas, BuildAwardAtlas, BuildUiAtlases, BuildParentsAtlases}) {
    for (AtlasContent& a : build()) all.push_back(std::move(a));
  }
  if (!scenesDir.empty()) {
    for (AtlasContent& a : all) {
      if (!a.pagesByScene) continue;
      const auto use = SceneUse(scenesDir, a);
      for (Sprite& s : a.sprites) {
        auto it = use.find(s.name);
        if (s.page.empty() && it != use.end() && it->second.size() == 1) s.page = *it->second.begin();
        // The rest in the script a child reads: the other script's page is never decoded.
        const auto ends = [&](const char* tail) {
          return s.name.size() > 3 && s.name.compare(s.name.size() - 3, 3, tail) == 0;
        };
        if (s.page.empty() && ends("-sc")) s.page = "sc";
        if (s.page.empty() && ends("-tc")) s.page = "tc";
      }
      // Sprites some scenes share go on a page of those scenes' own, named
      // after its first sprite: a screen that shows one back button does not
      // decode every shared sprite of the game.
      std::map<std::set<std::string>, std::string> shared;
      for (Sprite& s : a.sprites) {
        auto it = use.find(s.name);
        if (!s.page.empty() || it == use.end() || it->second.size() < 2) continue;
        s.page = shared.emplace(it->second, s.name).first->second;
      }
      // A scene names a sprite in one script and shows its twin in the other
      // when the child switches: the twin goes on a page of that scene's own
      // for its script, instead of the page every screen's twins share.
      std::map<std::string, std::string> pageOf;
      for (const Sprite& s : a.sprites) pageOf[s.name] = s.page;
      for (Sprite& s : a.sprites) {
        if (s.name.size() <= 3) continue;
        const std::string tail = s.name.substr(s.name.size() - 3);
        if ((tail != "-sc" && tail != "-tc") || s.page != tail.substr(1)) continue;
        const std::string twin = s.name.substr(0, s.name.size() - 3) + (tail == "-sc" ? "-tc" : "-sc");
        auto it = pageOf.find(twin);
        if (it != pageOf.end() && use.count(twin) && use.at(twin).size() == 1 &&
            it->second == *use.at(twin).begin())
          s.page = it->second + tail;
      }
    }
  }
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  for (const AtlasContent& a : all) {
    if (auto error = WriteAtlas(dir, a)) return error;
    for (const Sprite& s : a.sprites) {
      if (index.contains(s.name)) return "sprite " + s.name + " is in two atlases";
      index[s.name] = a.name;
    }
  }
  std::ofstream json(dir + "/index.json");
  json << index.dump(1) << "\n";
  if (!json) return "cannot write " + dir + "/index.json";
  return std::nullopt;
}

}  // namespace art
