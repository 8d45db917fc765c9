#include "tools/art/atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

namespace art {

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

// Shelf packing, tallest first; returns the height used at the given width.
std::optional<int> Pack(const std::vector<const Sprite*>& sprites, const std::vector<size_t>& order,
                        int width, std::vector<Placement>& out) {
  out.assign(sprites.size(), {});
  int x = kAtlasPadding, y = kAtlasPadding, shelf = 0;
  for (size_t i : order) {
    const int w = sprites[i]->image.Width();
    const int h = sprites[i]->image.Height();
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

// Whether every pixel of the sprite is fully opaque: the game draws those
// without blending.
bool Opaque(const Surface& image) {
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
  auto fileOf = [&](const std::string& page) {
    const char* ext = atlas.png ? ".png" : ".webp";
    return page.empty() ? atlas.name + ext : atlas.name + "-" + page + ext;
  };
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  std::vector<nlohmann::ordered_json> entries(atlas.sprites.size());
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const std::string& page : pages) {
    std::vector<size_t> members;
    for (size_t i = 0; i < atlas.sprites.size(); ++i)
      if (atlas.sprites[i].page == page) members.push_back(i);
    std::vector<size_t> order(members.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return atlas.sprites[members[a]].image.Height() > atlas.sprites[members[b]].image.Height();
    });
    std::vector<Placement> places;
    int width = 0, height = 0;
    if (members.empty()) {
      // Every sprite has a page: the atlas still names a (tiny) image of its own.
      width = height = 4;
    } else {
      std::vector<const Sprite*> sized;
      for (size_t i : members) sized.push_back(&atlas.sprites[i]);
      for (int candidate : {256, 512, 1024, 2048}) {
        const std::optional<int> h = Pack(sized, order, candidate, places);
        if (h && *h <= candidate) {
          width = candidate;
          height = *h;
          break;
        }
      }
      // The sheet ends where its sprites do: a column never drawn would
      // still be decoded, every pixel of it.
      if (width > 0) {
        int used = 0;
        for (size_t k = 0; k < members.size(); ++k)
          used = std::max(used, places[k].x + atlas.sprites[members[k]].image.Width() + kAtlasPadding);
        width = std::min(width, used);
      }
      if (width == 0)
        return "atlas " + atlas.name + (page.empty() ? "" : " page " + page) + " does not fit in " +
               std::to_string(kMaxAtlasSize) + " px";
    }
    Surface sheet(width, height);
    for (size_t k = 0; k < members.size(); ++k) {
      const Sprite& s = atlas.sprites[members[k]];
      cairo_set_source_surface(sheet.Cr(), s.image.Raw(), places[k].x, places[k].y);
      cairo_paint(sheet.Cr());
      nlohmann::ordered_json e = {{"name", s.name},       {"x", places[k].x},         {"y", places[k].y},
                                  {"w", s.image.Width()}, {"h", s.image.Height()},    {"pivotX", s.pivotX},
                                  {"pivotY", s.pivotY},   {"opaque", Opaque(s.image)}};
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
      if (a.name != "ui") continue;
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
