// Builds the downloaded levels' content bundles from the generated levels:
// an authoring scene per level, the game's own layout export run headless,
// then the bundle with the picture pair template, the two pictures and the
// layout. Also writes the level list and the server's content tree.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_loader.h"
#include "game/authoring/editor_read_data_save_file.h"
#include "game/content/json_text.h"
#include "game/register_game.h"

namespace fs = std::filesystem;
using game::OrderedJson;

namespace {

// The six paths have no default, and main stops with the usage text while one of them is empty.
// centerX and centerY are not options: ReadCenter fills them from the level scene, so it has to
// run before AuthoringScene uses them.
struct Options {
  fs::path levels, assets, tree, work, source, levelScene;
  std::string format = "webp";
  std::string webApp = "127.0.0.1:8089/levels/";
  int count = 24;
  int builtin = -1;  // levels per group in the built-in list; the served list has all
  int shipped = std::numeric_limits<int>::max();  // "all"
  int version = 1;
  float centerX = 0, centerY = 0;
};

// One difference's place in a picture, in world units: the centre measured from the picture's own
// centre, y upwards, then width and height. AuthoringScene adds a picture's offset to it to get a
// mark in the scene.
struct Box {
  float cx, cy, w, h;
};

// Filled in three stages: Plan sets the names and flags, ReadBoxes the boxes, and main's loop the
// CRC and the sizes once the bundle is packed. The level list reads the CRC, so it must be written
// after that loop.
struct Level {
  std::string group;
  int index = 0;
  std::string name;
  int version = 1;
  bool shipped = false;
  bool builtin = true;
  std::vector<Box> boxes;
  uint32_t crc = 0;
  size_t bundleBytes = 0, pngBytes = 0, webpBytes = 0;
};

std::optional<std::string> ReadFile(const fs::path& p) { return engine::ReadWholeFile(p.string()); }

// Binary mode keeps the text byte for byte, which WriteBytes depends on for bundles. Missing
// parent folders are made first, and an existing file is replaced.
bool WriteFile(const fs::path& p, const std::string& text) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

bool WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  return WriteFile(p, std::string(bytes.begin(), bytes.end()));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// 5 becomes "05" and 12 stays "12", the folder numbering the level generator writes with "%02d".
std::string TwoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

std::string Num(float v) { return game::FormatFloat7(v); }

std::string Vec(float x, float y, float z) { return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]"; }

// Downloaded levels: Lv1 after its four built-in levels, Lv2 and Lv3 whole.
std::vector<Level> Plan(const Options& o) {
  std::vector<Level> out;
  const std::pair<const char*, const char*> groups[] = {
      {"Lv1", "levelB_"}, {"Lv2", "levelC_"}, {"Lv3", "levelD_"}};
  for (const auto& [group, prefix] : groups) {
    // Lv1 skips folders 01 to 04, and names count from the first folder taken: folder 05 is
    // levelB_1, while Lv2's folder 01 is levelC_1. With a count of 24 that makes 20 levels for Lv1
    // and 24 for each other group, 68 in all.
    const int first = std::string(group) == "Lv1" ? 5 : 1;
    for (int i = first; i <= o.count; ++i) {
      Level l;
      l.group = group;
      l.index = i;
      l.name = prefix + std::to_string(i - first + 1);
      l.version = o.version;
      // This limit compares the folder number; the next one counts from the group's first taken
      // folder. With builtin 10 and shipped 2, Lv1 has folders 05 to 10 built in and ships 05 and
      // 06; Lv2 has 01 to 10 and ships 01 and 02. A level outside the built-in list is never
      // shipped.
      l.builtin = o.builtin < 0 || i <= o.builtin;
      l.shipped = l.builtin && i - first < o.shipped;
      out.push_back(l);
    }
  }
  return out;
}

fs::path LevelDir(const Options& o, const Level& l) { return o.levels / l.group / TwoDigits(l.index); }

// Gives an error text on failure and nothing on success. The boxes are appended in file order,
// which later numbers the difference objects, so a level should pass through here once.
std::optional<std::string> ReadBoxes(const Options& o, Level& l) {
  auto text = ReadFile(LevelDir(o, l) / "differences.json");
  if (!text) return "no differences.json in " + LevelDir(o, l).string();
  auto j = OrderedJson::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.contains("differences"))
    return "bad differences.json in " + LevelDir(o, l).string();
  for (const auto& d : j["differences"]) {
    const auto& b = d["boxWorld"];
    l.boxes.push_back({b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()});
  }
  return std::nullopt;
}

struct PictureOffsets {
  float leftX = -3.4f, leftY = 0, rightX = 3.4f, rightY = 0;
};

// The mark positions follow the pictures wherever the template puts them.
PictureOffsets ReadOffsets(const std::string& netPics) {
  PictureOffsets p;
  auto j = OrderedJson::parse(netPics, nullptr, false);
  // A template that cannot be parsed or has fewer than two children leaves the default offsets of
  // 3.4 units to either side.
  if (j.is_discarded() || !j.contains("children") || j["children"].size() < 2) return p;
  // The children are told apart by order, not by name: the first is the left picture, the second
  // the right.
  const auto& l = j["children"][0]["position"];
  const auto& r = j["children"][1]["position"];
  p.leftX = l[0].get<float>();
  p.leftY = l[1].get<float>();
  p.rightX = r[0].get<float>();
  p.rightY = r[1].get<float>();
  return p;
}

// The authoring scene of one level: the picture pair at the level's centre
// and one difference object per box with its two boxed marks.
std::string AuthoringScene(const Options& o, const Level& l, const PictureOffsets& p) {
  std::ostringstream s;
  s << "{\"objects\": [\n";
  s << " {\"name\": \"Main Camera\", \"components\": [{\"type\": \"Camera\"}]},\n";
  s << " {\"name\": \"CenterPoint\", \"position\": " << Vec(o.centerX, o.centerY, 0) << ", \"children\": [\n";
  s << "  {\"name\": \"LeftPic\", \"position\": " << Vec(p.leftX, p.leftY, 1)
    << ", \"components\": [{\"type\": \"AtlasSprite\", \"texture\": \"pics/left\", \"size\": [6.5, "
       "5.25]}]},\n";
  s << "  {\"name\": \"RightPic\", \"position\": " << Vec(p.rightX, p.rightY, 1)
    << ", \"components\": [{\"type\": \"AtlasSprite\", \"texture\": \"pics/right\", \"size\": [6.5, "
       "5.25]}]}]},\n";
  for (size_t k = 0; k < l.boxes.size(); ++k) {
    const Box& b = l.boxes[k];
    const std::string q = "quan" + std::to_string(k + 1);
    // The object stands at the level's centre across and at the box's height; its marks are
    // children, so their positions are written relative to it. With the centre at (0, 0), offsets
    // of -3.4 and 3.4 and a box centre of (1.2, 0.5), the object is at (0, 0.5) and the marks at x
    // -2.2 and 4.6, y 0.
    const float ax = o.centerX, ay = o.centerY + b.cy;
    auto mark = [&](const std::string& name, float picX, float picY) {
      const float wx = o.centerX + picX + b.cx, wy = o.centerY + picY + b.cy;
      return "   {\"name\": \"" + name + "\", \"position\": " + Vec(wx - ax, wy - ay, 0) +
             ", \"components\": [{\"type\": \"BoxCollider\", \"size\": " + Vec(b.w, b.h, 0.2f) + "}]}";
    };
    s << " {\"name\": \"" << q << "\", \"position\": " << Vec(ax, ay, 0) << ", \"children\": [\n"
      << mark(q + "L", p.leftX, p.leftY) << ",\n"
      << mark(q + "R", p.rightX, p.rightY) << "]},\n";
  }
  s << " {\"name\": \"EditorReadData\", \"active\": false, \"components\": [{\"type\": "
       "\"EditorReadDataSaveFile\"}]},\n";
  s << " {\"name\": \"SceneData\", \"components\": [{\"type\": \"CreateSceneDataControl\"}]},\n";
  // The names after "@" are those of the two objects written just above and have to change
  // together with them. The level name given here is also the file name under which main looks for
  // the exported layout.
  s << " {\"name\": \"Switch\", \"components\": [{\"type\": \"EditorReadOrWrite\", \"editorReadData\": "
       "\"@EditorReadData\","
       " \"createSceneDataControl\": \"@SceneData\", \"levelName\": \""
    << l.name << "\", \"needFindCount\": " << l.boxes.size() << ", \"needReadOrWrite\": \"Write\"}]}\n";
  s << "]}\n";
  return s.str();
}

std::optional<std::string> ReadCenter(Options& o) {
  auto text = ReadFile(o.levelScene);
  if (!text) return "no level scene " + o.levelScene.string();
  auto j = OrderedJson::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.contains("objects")) return "bad level scene " + o.levelScene.string();
  // The centre may stand under a parent (the level scene's picture pair): its
  // design position is the sum of the positions on the way down.
  const std::function<bool(const OrderedJson&, float, float)> find = [&](const OrderedJson& list, float px,
                                                                         float py) {
    // Depth first in file order, and the first CenterPoint found ends the search. For a parent at
    // (0, 1.5) holding a CenterPoint at (0.2, -0.5), the result is (0.2, 1). x and y start afresh
    // from the parent's sum for each object, so siblings do not add to one another.
    for (const auto& obj : list) {
      float x = px, y = py;
      if (obj.contains("position")) {
        x += obj["position"][0].get<float>();
        y += obj["position"][1].get<float>();
      }
      if (obj.value("name", "") == "CenterPoint") {
        o.centerX = x;
        o.centerY = y;
        return true;
      }
      if (obj.contains("children") && find(obj["children"], x, y)) return true;
    }
    return false;
  };
  if (find(j["objects"], 0, 0)) return std::nullopt;
  return "no CenterPoint in " + o.levelScene.string();
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "ts_levelbundles: %s\n", why.c_str());
  return 1;
}

void Link(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  // An old link has to go first, as a symlink cannot be made over an existing name; removing it
  // leaves the picture it pointed to alone. The target is made absolute because a relative one
  // would be resolved from the link's own folder.
  fs::remove(link, ec);
  fs::create_symlink(fs::absolute(target), link, ec);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--levels")
      o.levels = v;
    else if (k == "--assets")
      o.assets = v;
    else if (k == "--tree")
      o.tree = v;
    else if (k == "--work")
      o.work = v;
    else if (k == "--source")
      o.source = v;
    else if (k == "--format")
      o.format = v;
    else if (k == "--web-app")
      o.webApp = v;
    else if (k == "--count")
      o.count = std::stoi(v);
    else if (k == "--builtin")
      o.builtin = std::stoi(v);
    else if (k == "--shipped")
      o.shipped = v == "all" ? std::numeric_limits<int>::max() : std::stoi(v);
    else if (k == "--level-scene")
      o.levelScene = v;
    else
      return Fail("unknown option " + k);
  }
  if (o.levels.empty() || o.assets.empty() || o.tree.empty() || o.work.empty() || o.source.empty() ||
      o.levelScene.empty())
    return Fail(
        "usage: --levels DIR --assets DIR --tree DIR --work DIR --source DIR --level-scene FILE"
        " [--format webp|png]");
  // Layout positions are absolute: the pair is authored where the level scene puts it.
  if (auto err = ReadCenter(o)) return Fail(*err);
  if (o.format != "webp" && o.format != "png") return Fail("format must be webp or png");

  auto netPics = ReadFile(o.source / "Net_Pics.template.json");
  auto errorIcon = ReadFile(o.source / "errorIcon.template.json");
  if (!netPics || !errorIcon) return Fail("templates missing in " + o.source.string());
  const PictureOffsets offsets = ReadOffsets(*netPics);

  // The export runs in an asset root of its own, with the game's settings.
  const fs::path root = o.work / "root";
  std::error_code ec;
  // The work folder is emptied on each run, so nothing worth keeping may stand in it. It also
  // means that a layout found later comes from this run.
  fs::remove_all(o.work, ec);
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "resources/pics");
  fs::copy(o.assets / "settings", root / "settings", fs::copy_options::recursive, ec);
  engine::Resources::SetRoot(root.string());
  engine::Log::SetThreshold(engine::LogLevel::Warning);
  game::RegisterGameTypes();

  engine::Simulation::Config cfg;
  cfg.useBackend = false;
  cfg.dataDir = (o.work / "data").string();
  cfg.cacheDir = (o.work / "cache").string();
  engine::Simulation sim(cfg);
  if (!sim.initStatus().ok()) return Fail(sim.initStatus().error());

  std::vector<Level> levels = Plan(o);
  fs::remove_all(o.tree / "levels", ec);
  for (const auto& e : fs::directory_iterator(o.assets / "streaming", ec)) {
    const std::string n = e.path().filename().string();
    // rfind with position 0 is a starts-with test. The prefixes are Plan's names in lower case, as
    // the bundle files are written, so a changed prefix has to change here too; other files in the
    // folder stay.
    if (n.rfind("levelb_", 0) == 0 || n.rfind("levelc_", 0) == 0 || n.rfind("leveld_", 0) == 0)
      fs::remove(e.path(), ec);
  }

  OrderedJson summary = OrderedJson::object();
  for (Level& l : levels) {
    if (auto err = ReadBoxes(o, l)) return Fail(*err);
    const fs::path dir = LevelDir(o, l);
    // The scene names its pictures pics/left and pics/right for all levels, so the links are
    // turned to this level's pictures before it starts.
    Link(dir / "left.png", root / "resources/pics/left.png");
    Link(dir / "right.png", root / "resources/pics/right.png");
    const std::string scene = AuthoringScene(o, l, offsets);
    // The scene is replaced under the same name on each turn, so the loader's cache has to be
    // cleared before Start or it could hand back the level before. The copy in the work folder
    // bears the level's own name and outlasts the loop.
    WriteFile(root / "scenes/Level_Editor.json", scene);
    WriteFile(o.work / "scenes" / (l.name + ".json"), scene);
    engine::SceneLoader::ClearCache();
    if (!sim.Start("Level_Editor")) return Fail("authoring scene of " + l.name + " does not load");
    // The layout is written while the scene runs, so the simulation has to advance before the file
    // is looked for; a missing file ends the whole run.
    sim.RunFor(1.0);
    const fs::path layoutFile = cfg.dataDir + "/GameApp/CreateNetDataConfigs/" + l.name + ".json";
    auto layout = ReadFile(layoutFile);
    if (!layout) return Fail("the export wrote no layout for " + l.name);

    std::vector<engine::PackEntry> entries;
    auto add = [&entries](const std::string& name, const std::string& text) {
      entries.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
    };
    add("Net_Pics.template.json", *netPics);
    add("errorIcon.template.json", *errorIcon);
    add("CreateNetDataConfigs/" + l.name + ".json", *layout);
    // Both forms of both pictures have to exist, whichever format is packed, because the summary
    // compares their sizes.
    for (int si = 0; si < 2; ++si) {
      const char* side = si ? "right" : "left";
      auto png = ReadFile(dir / (std::string(side) + ".png"));
      if (!png) return Fail("no picture " + (dir / side).string());
      l.pngBytes += png->size();
      // Lossless, measured and verified by the generator: packed as they are.
      auto webp = ReadFile(dir / (std::string(side) + ".webp"));
      if (!webp) return Fail("no picture " + (dir / side).string() + ".webp");
      l.webpBytes += webp->size();
      if (o.format == "webp")
        add(std::string(side) + ".webp", *webp);
      else
        add(std::string(side) + ".png", *png);
    }
    engine::PackResult packed = engine::BundlePacker::Pack(std::move(entries));
    if (!packed.ok()) return Fail(packed.error());
    l.crc = packed->crc;
    l.bundleBytes = packed->bytes.size();
    // levelB_1 in version 1 becomes levelb_1.1. The list lambda builds the same name for its url,
    // so the two expressions have to stay alike.
    const std::string file = Lower(l.name) + "." + std::to_string(l.version);
    WriteBytes(o.tree / "levels" / file, packed->bytes);
    if (l.shipped) WriteBytes(o.assets / "streaming" / file, packed->bytes);
    summary["levels"][l.name] = {{"group", l.group},
                                 {"generated", TwoDigits(l.index)},
                                 {"file", file},
                                 {"crc", l.crc},
                                 {"bundleBytes", l.bundleBytes},
                                 {"pngBytes", l.pngBytes},
                                 {"webpBytes", l.webpBytes},
                                 {"shipped", l.shipped}};
    if (l.group == "Lv1" && l.index == 5) {
      // The download test scene's level: any real level bundle serves.
      WriteBytes(o.tree / "levelDetail/levela_7.1", packed->bytes);
    }
  }

  // The authoring scenes show the picture pairs of the levels they were made from.
  const std::tuple<const char*, const char*, int> authoring[] = {{"Level_Editor", "Lv1", 5},
                                                                 {"Level_Editor_1", "Lv1", 6},
                                                                 {"Level_Editor_2", "Lv2", 1},
                                                                 {"Level_Editor_3", "Lv3", 1}};
  // These come straight from the levels folder and not from the plan, so the four folders have to
  // exist whatever count was given. The first failed copy ends the run.
  for (const auto& [scene, group, index] : authoring) {
    const fs::path to = o.assets / "resources/Authoring" / scene;
    fs::create_directories(to, ec);
    for (const char* side : {"left.png", "right.png"}) {
      fs::copy_file(o.levels / group / TwoDigits(index) / side, to / side,
                    fs::copy_options::overwrite_existing, ec);
      if (ec)
        return Fail("cannot copy the authoring pictures of " + std::string(scene) + ": " + ec.message());
    }
  }

  // The level list: built-in levels first, then the downloaded ones, in map order.
  auto list = [&](int ver) {
    OrderedJson j = OrderedJson::object();
    j["Ver"] = ver;
    j["web_prex"] = "http";
    j["web_app"] = o.webApp;
    for (const char* g : {"Lv1", "Lv2", "Lv3"}) j[g] = OrderedJson::object();
    for (int i = 1; i <= 4; ++i) j["Lv1"]["levelA_" + std::to_string(i)] = {{"url", ""}};
    for (const Level& l : levels) {
      if (ver == 3 && !l.builtin) continue;  // the newer served list has more levels
      const std::string file = Lower(l.name) + "." + std::to_string(l.version);
      j[l.group][l.name] = {
          {"url", file}, {"Ver", std::to_string(l.version)}, {"CRC", std::to_string(l.crc)}};
    }
    return j.dump(2) + "\n";
  };
  WriteFile(o.assets / "resources/levelsInitData_3.json", list(3));
  const std::string list4 = list(4);
  // The served list is a bundle itself, with the JSON as its one entry, and its CRC goes into the
  // summary; the built-in list above stays plain JSON.
  engine::PackResult listBundle = engine::BundlePacker::Pack(
      {{"levelsInitData_4.json", std::vector<uint8_t>(list4.begin(), list4.end())}});
  if (!listBundle.ok()) return Fail(listBundle.error());
  WriteBytes(o.tree / "levels/list/4.bundle", listBundle->bytes);
  summary["list4Crc"] = listBundle->crc;
  WriteFile(o.tree / "probe.html", "<!doctype html><title>ok</title>ok\n");
  WriteFile(o.tree / "HW_TS.json", "1\n");

  size_t maxBundle = 0, png = 0, webp = 0;
  for (const Level& l : levels) {
    maxBundle = std::max(maxBundle, l.bundleBytes);
    png += l.pngBytes;
    webp += l.webpBytes;
  }
  summary["format"] = o.format;
  summary["maxBundleBytes"] = maxBundle;
  // The byte sums already cover a left and a right picture, so dividing by the number of levels
  // gives the mean per pair, rounded down.
  summary["meanPngPairBytes"] = png / levels.size();
  summary["meanWebpPairBytes"] = webp / levels.size();
  WriteFile(o.work / "summary.json", summary.dump(1) + "\n");
  std::printf(
      "ts_levelbundles: %zu level bundles, largest %zu bytes; picture pairs PNG %zu, WebP %zu bytes on "
      "average\n",
      levels.size(), maxBundle, png / levels.size(), webp / levels.size());
  return 0;
}
