// Writes the built-in level scenes "levelA_N" from generated level pictures:
// the picture pair, one mark pair per difference (from the mark template), the
// star tally, the buttons, props and the award; copies the pictures next to
// the other built-in resources.
//
//   ts_levelscenes --levels <generated/levels/Lv1> --templates <assets/resources/Templates>
//                  --out <build/assets> --count 4

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// With a width of 6.5 the inner edges sit at 3.4 - 3.25 = 0.15 from the middle, leaving a gap of
// 0.3 between the pictures.
constexpr float kPictureX = 3.4f;
constexpr float kPictureY = -0.7f;
constexpr float kPictureW = 6.5f;
constexpr float kPictureH = 5.25f;
constexpr float kMarkZ = -1;         // in front of the picture: marks take the press first
constexpr float kMinTapSize = 1.0f;  // a small finger's reach, as for downloaded levels
constexpr float kRingScale = 1.25f;
constexpr float kSlotSpacing = 1.05f;
constexpr float kCornerInset = 0.95f;  // corner buttons: their tap area stays clear of the edges

// A file that cannot be opened gives nullopt silently, while a parse error is printed first; main
// adds its own message in both cases.
std::optional<Json> ReadJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) return std::nullopt;
  try {
    return Json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << p << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }

// The common start of the atlas sprites: callers add a size or replace the type on the returned
// object.
Json Sprite(const char* atlas, const char* name, int order) {
  return {{"type", "AtlasSprite"}, {"atlas", atlas}, {"spriteName", name}, {"drawOrder", order}};
}

// Returns the first match as a pointer into obj, so it holds only while obj lives and its
// component list is not resized.
Json* ComponentOf(Json& obj, const std::string& type) {
  for (auto& c : obj["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// One mark from the template, placed on its picture, sized to its difference.
std::optional<Json> Mark(const Json& tmpl, const std::string& name, const std::string& path, int group,
                         const Json& box) {
  // Works on a copy, since the same template serves every mark of every level.
  Json m = tmpl;
  m["name"] = name;
  // The first two numbers place the mark relative to its picture, the last two give its size. A
  // value that is not a number throws, and main reports the level as unusable.
  const float cx = box[0].get<float>(), cy = box[1].get<float>();
  // A box of 0.6 by 2 gets a ring of 1 by 2.5 (0.6 * 1.25 = 0.75 is raised to the minimum) and a
  // collider of 1 by 2.
  const float w = box[2].get<float>(), h = box[3].get<float>();
  // The JSON type keeps insertion order, so name and position come first in the written scene.
  Json placed = {{"name", name}, {"position", Vec(cx, cy, kMarkZ)}};
  for (auto& [k, v] : m.items())
    if (k != "name") placed[k] = v;
  // The lookups run on the finished object, after the template's keys are copied in, so that the
  // edits below land in what is returned.
  Json* bic = ComponentOf(placed, "BicButton");
  Json* sprite = ComponentOf(placed, "AtlasSprite");
  Json* collider = ComponentOf(placed, "BoxCollider");
  if (!bic || !sprite || !collider) return std::nullopt;
  (*bic)["group"] = group;
  // Template references are relative to the template; in the scene they go from the root.
  (*bic)["starObj"] = "@" + path + "/star";
  // The ring circles the difference with a little room, never smaller than a finger tip.
  const float ringW = std::max(kMinTapSize, w * kRingScale), ringH = std::max(kMinTapSize, h * kRingScale);
  (*sprite)["size"] = Json::array({ringW, ringH});
  (*collider)["size"] = Vec(std::max(kMinTapSize, w), std::max(kMinTapSize, h), 0);
  return placed;
}

// The x is relative to the PicturePair parent, which carries the vertical offset; that is why y is
// 0 here. LevelScene appends the marks to the children after the frame.
Json Picture(const std::string& name, float x, const std::string& texture) {
  // Json::array is spelled out for the lists because a bare brace list made only of pairs that
  // start with a string would become an object. The frame is 0.2 larger each way, which shows as a
  // border of 0.1, and its lower draw order keeps it under the picture.
  return {
      {"name", name},
      {"position", Vec(x, 0, 0)},
      {"components", Json::array({{{"type", "AtlasSprite"},
                                   {"texture", texture},
                                   {"size", Json::array({kPictureW, kPictureH})},
                                   {"drawOrder", 1}},
                                  {{"type", "BoxCollider"}, {"size", Vec(kPictureW, kPictureH, 0)}},
                                  {{"type", "TapItem"}, {"onDown", "OnDown"}, {"onClick", ""}},
                                  {{"type", "ErrorControl"}, {"errorIcon", "Templates/errorIcon"}}})},
      {"children",
       Json::array({{{"name", "Frame"},
                     {"position", Vec(0, 0, 0.1f)},
                     {"components", Json::array({{{"type", "AtlasSprite"},
                                                  {"atlas", "play"},
                                                  {"spriteName", "white"},
                                                  {"color", Json::array({1, 0.97, 0.88, 1})},
                                                  {"size", Json::array({kPictureW + 0.2f, kPictureH + 0.2f})},
                                                  {"drawOrder", 0}}})}}})}};
}

Json Anchor(const char* side, float x, float y) {
  return {{"type", "ScreenAnchor"}, {"side", side}, {"inset", Vec(x, y, 0)}};
}

// Half of the 1.5 tap box is 0.75, so a corner inset of 0.95 leaves 0.2 to the screen edge.
// Enlarging the box beyond 1.9 would need a larger inset. Extra components go in before the
// anchor.
Json Button(const char* name, const char* side, const char* sprite, Json tap, Json extra = Json::array()) {
  Json comps = Json::array({Sprite("play", sprite, 5)});
  comps[0]["size"] = Json::array({1.4, 1.4});
  comps.push_back({{"type", "BoxCollider"}, {"size", Vec(1.5f, 1.5f, 0)}});
  comps.push_back(std::move(tap));
  for (auto& e : extra) comps.push_back(e);
  comps.push_back(Anchor(side, kCornerInset, kCornerInset));
  return {{"name", name}, {"position", Vec(0, 0, -2)}, {"components", comps}};
}

// The sprite name also serves as the balloon's type, so renaming a sprite changes both. The insets
// passed in must differ by more than the collider width of 0.95, or neighbouring balloons would
// share taps.
Json Balloon(const char* name, const char* sprite, float inset) {
  Json s = Sprite("play", sprite, 3);
  return {
      {"name", name},
      {"position", Vec(0, 0, -1)},
      {"components",
       Json::array({s,
                    Anchor("TopRight", inset, kCornerInset),
                    {{"type", "BoxCollider"}, {"size", Vec(0.95f, 1.4f, 0)}},
                    {{"type", "TapItem"}, {"onDown", "BallonClick"}, {"onClick", ""}},
                    {{"type", "BallonControl"}, {"ballonType", sprite}, {"ballonPopSound", "Sounds/pop"}}})}};
}

// Collects marks, slots and reference lists first and inserts them into the objects afterwards.
// Insertion copies the JSON, so a child added to left or right after that would not reach the
// scene. References are plain "@" paths: renaming an object means changing each path that mentions
// it. The result is empty only when a mark lacks a needed component; values of the wrong type
// throw instead.
std::optional<Json> LevelScene(const std::string& scene, const Json& diffs, const Json& markTemplate) {
  // Reading a missing key through a const object is undefined in this library, so the caller must
  // have checked that "differences" exists, as main does.
  const Json& list = diffs["differences"];
  const int n = static_cast<int>(list.size());
  Json objects = Json::array();
  objects.push_back(
      {{"name", "Main Camera"},
       {"position", Vec(0, 0, -10)},
       {"components", Json::array({{{"type", "Camera"}, {"isMain", true}}, {{"type", "ScreenFitCamera"}}})}});
  objects.push_back(
      {{"name", "Background"},
       {"position", Vec(0, 0, 10)},
       {"components", Json::array({Sprite("bg", "bgLevel", -10), {{"type", "BackgroundFill"}}})}});

  // Created as arrays rather than null, so a level without differences still writes empty lists.
  Json quan = Json::array(), slots = Json::array(), starsPos = Json::array();
  Json left = Picture("Left", -kPictureX, "Levels/" + scene + "/left");
  Json right = Picture("Right", kPictureX, "Levels/" + scene + "/right");
  // Groups and mark names count from 1 while the list counts from 0. One box serves both sides,
  // because its position is relative to each picture.
  for (int g = 1; g <= n; ++g) {
    const Json& box = list[g - 1]["boxWorld"];
    const std::string stem = "quan" + std::to_string(g);
    // The path must repeat the nesting built below, parent, picture, then mark, because Mark
    // derives the star reference from it.
    auto l = Mark(markTemplate, stem + "L", "PicturePair/Left/" + stem + "L", g, box);
    auto r = Mark(markTemplate, stem + "R", "PicturePair/Right/" + stem + "R", g, box);
    if (!l || !r) return std::nullopt;
    left["children"].push_back(*l);
    right["children"].push_back(*r);
    // Only the right-hand mark is listed; the left one is tied to it by the shared group number.
    quan.push_back("@PicturePair/Right/" + stem + "R");
  }

  // Centres the row on its parent: four slots start at -1.05 * 3 / 2 = -1.575 and end at 1.575,
  // and a single slot sits at 0.
  const float first = -kSlotSpacing * (n - 1) / 2.0f;
  for (int k = 0; k < n; ++k) {
    const std::string name = "Slot" + std::to_string(k);
    slots.push_back({{"name", name},
                     {"position", Vec(first + k * kSlotSpacing, 0, -0.5f)},
                     {"components", Json::array({Sprite("play", "starSlot", 4)})}});
    // Pushed in slot order, so the list runs from left to right. Slot names count from 0, unlike
    // the marks.
    starsPos.push_back("@StarBar/" + name);
  }

  // needCount equals the number of groups and of star slots, since all three come from n.
  objects.push_back({{"name", "GameControl"},
                     {"components", Json::array({{{"type", "GameControl"},
                                                  {"quan", quan},
                                                  {"awardObject", "@Award"},
                                                  {"needCount", n},
                                                  {"starsPos", starsPos}},
                                                 {{"type", "IdleHintTicker"}, {"period", 1}}})}});
  // One parent for the pair, its frames and marks: it is scaled and moved as one to fit the screen.
  objects.push_back({{"name", "PicturePair"},
                     {"position", Vec(0, kPictureY, 0)},
                     {"components", Json::array({{{"type", "PicturePairFit"}}})},
                     {"children", Json::array({left, right})}});
  objects.push_back(
      {{"name", "PictureZoom"}, {"components", Json::array({{{"type", "PictureZoomControl"}}})}});

  // Same strip as a downloaded level of this group and size would get.
  Json bar = Sprite("play", n < 2 ? "level100-bgx" : "level200-bgx", 3);
  // Only the type changes; atlas, sprite name and draw order stay as Sprite set them. The width
  // follows the slots plus a fixed margin: four slots give 3.15 + 1.35 = 4.5, one gives 1.35.
  bar["type"] = "AtlasTiledSprite";
  bar["size"] = Json::array({kSlotSpacing * (n - 1) + 1.35f, 0.875f});
  objects.push_back({{"name", "StarBar"},
                     {"position", Vec(0, 0, 0)},
                     {"components", Json::array({bar, Anchor("Top", 0, kCornerInset)})},
                     {"children", slots}});

  // The tap is sent to GameControl by name, while the hint button names no target and carries its
  // own control component.
  objects.push_back(Button(
      "BtnBack", "TopLeft", "btnBack",
      {{"type", "TapItem"}, {"target", "@GameControl"}, {"onDown", ""}, {"onClick", "ClickBackToMap"}}));
  objects.push_back(Button("BtnHint", "TopRight", "btnHint",
                           {{"type", "TapItem"}, {"onDown", ""}, {"onClick", "OnClick"}},
                           Json::array({{{"type", "HelpIcon_Control"}}})));

  // At an inset of 2.3 and a width of 1.2 it begins at 1.7, just where the back button's tap box
  // ends (0.95 + 0.75).
  Json sun = Sprite("play", "xiaohu", 3);
  sun["size"] = Json::array({1.2, 1.2});
  objects.push_back({{"name", "Xiaohu"},
                     {"position", Vec(0, 0, 1)},
                     {"components", Json::array({sun,
                                                 {{"type", "XiaohuControl"}, {"com", "@Xiaohu"}},
                                                 Anchor("TopLeft", 2.3f, kCornerInset)})}});
  // The blue balloon's collider starts at 2.3 - 0.475 = 1.825, clear of the hint button's tap box,
  // which ends at 1.7. The red one starts 0.05 beyond the blue one's end.
  objects.push_back(Balloon("BalloonRed", "balloonRed1", 3.3f));
  objects.push_back(Balloon("BalloonBlue", "balloonBlue1", 2.3f));

  // Starts inactive; GameControl holds the reference "@Award" to it, so the name must stay the
  // same.
  objects.push_back(
      {{"name", "Award"}, {"template", "Templates/Award"}, {"active", false}, {"position", Vec(0, 0, -5)}});
  objects.push_back({{"name", "SceneMusic"},
                     {"components", Json::array({{{"type", "SceneBgMusicControl"},
                                                  {"audioList", Json::array({"Music/level"})},
                                                  {"volumeMusic", 1},
                                                  {"crossDuration", 0.5}}})}});
  return Json{{"objects", objects}};
}

// Writes beside the target and then renames, so that a failed write leaves an existing scene file
// as it was.
bool WriteText(const fs::path& p, const std::string& text) {
  std::error_code ec;
  // An error here is not examined, because opening the temporary file then fails and is caught by
  // the stream check. The rename below sets ec afresh.
  fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows can refuse for an open
    // file. Binary mode keeps line ends the same on every platform.
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    if (!out) return false;
  }
  fs::rename(tmp, p, ec);
  return !ec;
}

}  // namespace

// Returns 2 for missing arguments and 1 for the first level that fails. Levels finished before
// that stay on disk.
int main(int argc, char** argv) {
  std::string levels, templates, out;
  int count = 4;
  // Arguments are read in pairs: an unknown key is skipped together with its value, and a last key
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--levels")
      levels = value;
    else if (key == "--templates")
      templates = value;
    else if (key == "--out")
      out = value;
    else if (key == "--count")
      count = std::stoi(value);
  }
  if (levels.empty() || templates.empty() || out.empty()) {
    std::cerr << "usage: ts_levelscenes --levels DIR --templates DIR --out DIR [--count N]\n";
    return 2;
  }
  auto markTemplate = ReadJson(fs::path(templates) / "quan.template.json");
  if (!markTemplate) {
    std::cerr << "no mark template in " << templates << "\n";
    return 1;
  }
  for (int i = 1; i <= count; ++i) {
    char folder[16];
    // Folders are padded to two digits but scene names are not: level 3 is read from "03" and
    // written as "levelA_3".
    std::snprintf(folder, sizeof folder, "%02d", i);
    const fs::path level = fs::path(levels) / folder;
    const std::string scene = "levelA_" + std::to_string(i);
    auto diffs = ReadJson(level / "differences.json");
    if (!diffs || !diffs->contains("differences")) {
      std::cerr << level << ": no differences.json\n";
      return 1;
    }
    std::optional<Json> json;
    // Catches the library's exceptions for values of the wrong type, such as text where a box
    // needs a number, so the message can name the level.
    try {
      json = LevelScene(scene, *diffs, *markTemplate);
    } catch (const std::exception& e) {
      std::cerr << level << ": unusable differences (" << e.what() << ")\n";
      return 1;
    }
    if (!json) {
      std::cerr << "mark template lacks BicButton, AtlasSprite or BoxCollider\n";
      return 1;
    }
    // Must match the texture paths in LevelScene, "Levels/<scene>/left" and "right", which leave
    // out the extension.
    const fs::path pictures = fs::path(out) / "resources" / "Levels" / scene;
    std::error_code ec;
    // A failure here is not tested on its own: the copy into the missing folder then fails and is
    // reported.
    fs::create_directories(pictures, ec);
    for (const char* side : {"left.png", "right.png"}) {
      fs::copy_file(level / side, pictures / side, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        std::cerr << "copying " << (level / side) << ": " << ec.message() << "\n";
        return 1;
      }
    }
    // Written after both pictures are copied, so a new scene file does not appear before the
    // pictures it refers to.
    if (!WriteText(fs::path(out) / "scenes" / (scene + ".json"), json->dump(1) + "\n")) {
      std::cerr << "cannot write scene " << scene << "\n";
      return 1;
    }
  }
  return 0;
}
