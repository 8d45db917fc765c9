/*
 * Parses a level layout and builds from it one clone of quan_Template per name in "group1", each
 * with its marks named, placed and sized. InitSceneFromNetData stores the text in configData and
 * InitScene does the parsing, calling CreateQuanObject for a difference and CreateQuanChildObject
 * for each of its marks. The members of an entry are handled in the order of the text, so "Pos"
 * must stand before the marks that need its object. Layout faults end the build and come back as
 * text, while a missing template or child is only logged.
 */
#include "game/content/create_scene_data_control.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/box_collider.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/level_steps.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using engine::Log;

// Three numbers, each written as a string or as a JSON number.
std::optional<std::string> ReadVec3(const OrderedJson& value, const std::string& key, engine::Vec3& out) {
  // Elements past the third are ignored. out is assigned only after all three have parsed, so a
  // fault leaves it unchanged.
  if (!value.is_array() || value.size() < 3) return "\"" + key + "\" is not an array of 3 numbers";
  float v[3];
  for (size_t i = 0; i < 3; ++i) {
    const OrderedJson& e = value[i];
    if (!e.is_string() && !e.is_number())
      return "\"" + key + "\" element " + std::to_string(i) + " is no number";
    auto f = ParseFloat(TextForm(e));
    if (!f) return "\"" + key + "\" element " + std::to_string(i) + " is no number: " + TextForm(e);
    v[i] = *f;
  }
  out = {v[0], v[1], v[2]};
  return std::nullopt;
}

}  // namespace

void CreateSceneDataControl::Register(engine::TypeRegistry& r) {
  r.Type<CreateSceneDataControl>()
      .Field("quan_Template", &CreateSceneDataControl::quan_Template)
      .Field("middleCenter", &CreateSceneDataControl::middleCenter)
      .Field("levelName", &CreateSceneDataControl::levelName)
      .Field("configData", &CreateSceneDataControl::configData)
      .Method("InitSceneFromEditor", &CreateSceneDataControl::InitSceneFromEditor);
}

bool IsAuthoringScene(const std::string& sceneName) {
  return sceneName == "Level_Editor" || sceneName == "Level_Editor_1" || sceneName == "Level_Editor_2" ||
         sceneName == "Level_Editor_3";
}

std::optional<std::string> CreateSceneDataControl::InitSceneFromNetData(const std::string& level_Data) {
  configData = level_Data;
  return InitScene();
}

std::optional<std::string> CreateSceneDataControl::InitScene() {
  // Logs the fault and returns the same text, so each check below can report and leave in one
  // statement.
  auto fail = [](std::string why) -> std::optional<std::string> {
    why = "level layout: " + why;
    Log::Error(why);
    return why;
  };
  std::string tooDeep;
  OrderedJson root = engine::ReadJson<OrderedJson>(configData, "level layout", &tooDeep);
  // Tested before is_discarded so that text nested too deeply gets its own message.
  if (!tooDeep.empty()) return fail("nested too deeply (" + tooDeep + ")");
  if (root.is_discarded()) return fail("not JSON");
  if (!root.is_object()) return fail("the root is not an object");
  // Only the presence of the count is required; the number of differences built comes from the
  // size of "group1".
  if (!root.contains("group1_count")) return fail("no \"group1_count\"");
  if (!root.contains("group1") || !root["group1"].is_array()) return fail("no \"group1\" array");
  if (!root.contains("parts1") || !root["parts1"].is_object()) return fail("no \"parts1\" object");
  // A level for these children has a dozen differences at most; thousands
  // would be built and then walked every frame. Refused before any mark exists.
  const long long maxDifferences =
      std::clamp(engine::Settings::Get().GetInt("level.maxDifferences", 64), 1LL, 100000LL);
  // The clamp keeps the limit between 1 and 100000, so a setting of 0 still allows one difference
  // and the cast never sees a negative number.
  if (root["group1"].size() > static_cast<size_t>(maxDifferences))
    return fail(std::to_string(root["group1"].size()) + " differences, more than the " +
                std::to_string(maxDifferences) + " a level may have");
  // Emptied first, so a second call does not add to the names of the previous layout.
  groupItem.clear();
  for (const OrderedJson& e : root["group1"]) {
    if (!e.is_string()) return fail("a \"group1\" entry is not a string");
    groupItem.push_back(e.get<std::string>());
  }
  item = std::move(root["parts1"]);
  // The ordered object finds a member by walking all of them: index it once,
  // so building stays linear in the number of differences.
  std::unordered_map<std::string_view, const OrderedJson*> parts;
  // The keys and pointers in this index refer into item, so item must not be changed until the
  // build loop has ended.
  parts.reserve(item.size());
  for (auto it = item.begin(); it != item.end(); ++it) parts.emplace(it.key(), &it.value());

  // The group number is the place in "group1", counted from 1, not the digits in the name: with
  // "quan1" and "quan3" listed, the marks of "quan3" get group 2.
  int k = 1;
  for (const std::string& d : groupItem) {
    auto found = parts.find(d);
    if (found == parts.end() || !found->second->is_object())
      return fail("no object \"" + d + "\" in \"parts1\"");
    const OrderedJson* entry = found->second;
    engine::SceneObject* quan = nullptr;
    for (auto m = entry->begin(); m != entry->end(); ++m) {
      const std::string& key = m.key();
      if (key == "Pos") {
        engine::Vec3 pos;
        if (auto err = ReadVec3(m.value(), d + ".Pos", pos)) return fail(*err);
        quan = CreateQuanObject(pos, d, middleCenter.get());
      } else if (key == d + "L" || key == d + "R") {
        // For "quan1" the keys are "quan1L", which sets up child 0, and "quan1R", which sets up
        // child 1. The "Box_" members match no branch of their own and are looked up from here, so
        // they may stand anywhere in the entry.
        Log::Debug(key);
        engine::Vec3 p, s;
        if (auto err = ReadVec3(m.value(), d + "." + key, p)) return fail(*err);
        auto box = entry->find("Box_" + key);
        if (box == entry->end()) return fail("no \"Box_" + key + "\" in \"" + d + "\"");
        if (auto err = ReadVec3(*box, d + ".Box_" + key, s)) return fail(*err);
        // quan is null when "Pos" has not been read yet or no clone was made. The mark is then
        // passed over, though its numbers have already been checked.
        if (quan) CreateQuanChildObject(key, quan, p, key == d + "L" ? 0 : 1, k, s);
      }
    }
    ++k;
  }
  return std::nullopt;
}

engine::SceneObject* CreateSceneDataControl::CreateQuanObject(const engine::Vec3& pos,
                                                              const std::string& obj_name,
                                                              engine::SceneObject* parentObject) {
  if (!quan_Template) {
    Log::Error("CreateQuanObject: no quan_Template");
    return nullptr;
  }
  // The clone takes its position from the layout and its rotation from the object this component
  // sits on. A null result makes InitScene leave out the marks and go on.
  engine::SceneObject* clone = engine::Clone(quan_Template, pos, transform().rotation());
  if (!clone) return nullptr;
  clone->SetName(obj_name);
  if (parentObject) clone->SetParent(parentObject, true);
  return clone;
}

void CreateSceneDataControl::CreateQuanChildObject(const std::string& obj_name,
                                                   engine::SceneObject* quanObject, const engine::Vec3& pos,
                                                   int idx, int groupId,
                                                   const engine::Vec3& colliderBoxSize) {
  // Children are picked by position, so the template needs the left mark as its first child and
  // the right one as its second.
  engine::SceneObject* mark = quanObject->GetChild(idx);
  if (!mark) {
    Log::Error("CreateQuanChildObject: \"" + quanObject->name() + "\" has no child " + std::to_string(idx));
    return;
  }
  mark->SetName(obj_name);
  // Set through the same transform value that LayoutText exports, so a written position is read
  // back in the same terms.
  mark->transform().SetPosition(pos);
  // Both marks of a difference receive the same group number. Button, collider and ring are each
  // optional on the mark.
  if (auto* button = mark->Get<BicButtonForNet>()) button->group = groupId;
  const engine::World* world = engine::World::Current();
  // There may be no current world; the mark then keeps the alpha it has, as it does in every scene
  // that is not an authoring scene.
  if (world && IsAuthoringScene(world->currentScene())) GameUtility::changeAtlasSpriteAlphaColor(mark, 255);
  // The tap area never goes below a small finger's reach; the ring circles the
  // difference's own box, so a small difference gets a small ring.
  if (auto* box = mark->Get<engine::BoxCollider>()) box->size = play::TapAreaFor(colliderBoxSize);
  if (auto* ring = mark->Get<engine::AtlasSprite>()) {
    ring->size = play::RingSizeFor(colliderBoxSize);
    ring->Changed();
  }
}

}  // namespace game
