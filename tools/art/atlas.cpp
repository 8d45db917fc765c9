#include "tools/art/atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

namespace art {

Sprite MakeSprite(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint,
                  double pivotX, double pivotY) {
  Sprite sprite{name, Surface(w, h), pivotX, pivotY};
  cairo_save(sprite.image.Cr());
  paint(sprite.image.Cr());
  cairo_restore(sprite.image.Cr());
  return sprite;
}

namespace {

struct Placement {
  int x = 0, y = 0;
};

// Shelf packing, tallest first; returns the height used at the given width.
std::optional<int> Pack(const AtlasContent& atlas, const std::vector<size_t>& order, int width,
                        std::vector<Placement>& out) {
  out.assign(atlas.sprites.size(), {});
  int x = kAtlasPadding, y = kAtlasPadding, shelf = 0;
  for (size_t i : order) {
    const int w = atlas.sprites[i].image.Width();
    const int h = atlas.sprites[i].image.Height();
    if (w + 2 * kAtlasPadding > width) return std::nullopt;
    if (x + w + kAtlasPadding > width) {
      x = kAtlasPadding;
      y += shelf + kAtlasPadding;
      shelf = 0;
    }
    out[i] = {x, y};
    x += w + kAtlasPadding;
    shelf = std::max(shelf, h);
  }
  return y + shelf + kAtlasPadding;
}

}  // namespace

std::optional<std::string> WriteAtlas(const std::string& dir, const AtlasContent& atlas) {
  std::set<std::string> names;
  for (const Sprite& s : atlas.sprites) {
    if (!names.insert(s.name).second) return "atlas " + atlas.name + ": duplicate sprite " + s.name;
  }
  std::vector<size_t> order(atlas.sprites.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return atlas.sprites[a].image.Height() > atlas.sprites[b].image.Height();
  });
  std::vector<Placement> places;
  int width = 0, height = 0;
  for (int candidate : {256, 512, 1024, 2048}) {
    const std::optional<int> h = Pack(atlas, order, candidate, places);
    if (h && *h <= candidate) {
      width = candidate;
      height = *h;
      break;
    }
  }
  if (width == 0) return "atlas " + atlas.name + " does not fit in " + std::to_string(kMaxAtlasSize) + " px";

  Surface sheet(width, height);
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  for (size_t i = 0; i < atlas.sprites.size(); ++i) {
    const Sprite& s = atlas.sprites[i];
    cairo_set_source_surface(sheet.Cr(), s.image.Raw(), places[i].x, places[i].y);
    cairo_paint(sheet.Cr());
    sprites.push_back({{"name", s.name},
                       {"x", places[i].x},
                       {"y", places[i].y},
                       {"w", s.image.Width()},
                       {"h", s.image.Height()},
                       {"pivotX", s.pivotX},
                       {"pivotY", s.pivotY}});
  }
  nlohmann::ordered_json clips = nlohmann::ordered_json::array();
  for (const Clip& c : atlas.clips) {
    for (const std::string& f : c.frames) {
      if (!names.count(f)) return "clip " + c.name + " names missing frame " + f;
    }
    clips.push_back({{"name", c.name}, {"frames", c.frames}, {"fps", c.fps}, {"loop", c.loop}});
  }
  nlohmann::ordered_json doc = {{"image", atlas.name + ".webp"},
                                {"pixelsPerUnit", atlas.pixelsPerUnit},
                                {"sprites", sprites},
                                {"clips", clips}};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (auto error = sheet.WriteWebp(dir + "/" + atlas.name + ".webp")) return error;
  std::ofstream json(dir + "/" + atlas.name + ".json");
  json << doc.dump(1) << "\n";
  if (!json) return "cannot write " + dir + "/" + atlas.name + ".json";
  return std::nullopt;
}

std::optional<std::string> WriteAllAtlases(const std::string& dir) {
  std::vector<AtlasContent> all;
  for (auto build : {BuildPlayAtlas, BuildAwardAtlas, BuildUiAtlases, BuildParentsAtlases}) {
    for (AtlasContent& a : build()) all.push_back(std::move(a));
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
