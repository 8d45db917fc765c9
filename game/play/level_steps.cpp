/*
 * Finds scene objects by name, sizes a mark's tap area and ring, plays sounds and records the
 * progress a finished level opens. AddVoiceSource has to run before PlayPraise or PlayGuide,
 * because it sets the global voice language that both read to choose their sound folder.
 * OpenNextLevel works on the group and level held in GlobalVariable, so those must still name the
 * finished level when it runs.
 */
#include "game/play/level_steps.h"

#include <algorithm>
#include <functional>
#include <random>

#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/services/game_utility.h"

namespace game::play {
namespace {

// Searches depth first, parent before children. An object already marked for removal is passed
// over, so it can't hide a live one of the same name, but its children are still searched.
engine::SceneObject* FindIn(engine::SceneObject& obj, const std::string& name) {
  if (obj.name() == name && !obj.removeRequested()) return &obj;
  for (const auto& child : obj.children()) {
    if (engine::SceneObject* found = FindIn(*child, name)) return found;
  }
  return nullptr;
}

bool VoiceIsCantonese() { return GlobalVariable::readLanguageMode == GlobalVariable::ReadLanguageMode::ca; }

}  // namespace

engine::SceneObject* FindSceneObject(const std::string& name) {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  const auto roots = w->roots();
  for (const auto& root : roots) {
    if (engine::SceneObject* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

// The floor works on each side by itself: a box of 0.4 by 1.6 becomes 1.0 by 1.6.
engine::Vec3 TapAreaFor(const engine::Vec3& box) {
  return {std::max(kMinTapSize, box.x), std::max(kMinTapSize, box.y), box.z};
}

// Scaling comes before the floor, so a side of 2 gives 2.5, while 0.6 gives 0.75 and is raised to
// 1.
engine::Vec2 RingSizeFor(const engine::Vec3& box) {
  return {std::max(kMinTapSize, box.x * kRingScale), std::max(kMinTapSize, box.y * kRingScale)};
}

engine::Vec3 PointerWorld() {
  engine::Vec3 p = engine::Camera::CurrentView().ScreenToWorld(engine::Input::mousePosition());
  p.z = 0;
  return p;
}

bool CurrentSceneIs(std::string_view scene) {
  engine::World* w = engine::World::Current();
  return w && w->currentScene() == scene;
}

bool SoundLoads(const std::string& path) {
  return engine::Resources::FindFile(path, engine::AssetKind::Sound).has_value();
}

void PlayEffect(const std::string& path) {
  if (SoundLoads(path)) engine::SoundManager::Get().PlaySound(path);
}

engine::AudioSource* AddVoiceSource(engine::SceneObject& owner) {
  auto* voice = owner.Add<engine::AudioSource>();
  // With the voice switch off, prompts and praise go through a silent source;
  // effects use the sound manager and still play.
  if (GlobalVariable::canSpeaker == 0) voice->SetEnabled(false);
  GlobalVariable::readLanguageMode = GameManager::Instance().GetReadLanguage() == "ca"
                                         ? GlobalVariable::ReadLanguageMode::ca
                                         : GlobalVariable::ReadLanguageMode::cn;
  return voice;
}

void PlayPraise(engine::AudioSource* voice) {
  static std::mt19937 rng{std::random_device{}()};
  std::uniform_int_distribution<int> pick(1, 9);
  const int n = pick(rng);
  const std::string path =
      std::string(VoiceIsCantonese() ? "Sounds/CA/good" : "Sounds/MA/good") + std::to_string(n);
  if (!voice || !SoundLoads(path)) return;
  voice->clip = engine::AudioClip::FromResource(path);
  voice->volume = 1;
  voice->PlayAfter(0.3f);
}

void PlayGuide(engine::AudioSource* voice) {
  const std::string path = VoiceIsCantonese() ? "Sounds/CA/gameStart" : "Sounds/MA/gameStart";
  if (!voice || !SoundLoads(path)) return;
  voice->clip = engine::AudioClip::FromResource(path);
  voice->Play();
}

void OpenNextLevel(bool downloaded) {
  const GlobalVariable::GameLevel group = GlobalVariable::gameLevel;
  const int level = GlobalVariable::current_levelId;
  // The parents' area counts finished levels, the last of a group too.
  if (level > 0) GameManager::Instance().SaveLevelDone(GlobalVariable::LevelKey(group, level));
  // The last level of a group has no successor to open, so the flag and the map page stay as they
  // are.
  if (GlobalVariable::GroupCount(group) == level) {
    engine::Log::Debug("nothing");
    return;
  }
  const std::string nextKey = GlobalVariable::LevelKey(group, level + 1);
  GameManager& gm = GameManager::Instance();
  // Written just when still 0, so a flag already set is not overwritten.
  if (gm.GetLevelBeign(nextKey) == 0) gm.SaveLevelBeign(nextKey, 1);
  // Come back to the map on the page of the new level.
  const int pageSize = std::max(1, GlobalVariable::levelMap_page_size);
  // With 6 levels a page, finishing level 6 moves to the next page, where level 7 comes first;
  // level 5 leaves the page alone. The step is relative, so calling this twice for one level moves
  // two pages.
  if (downloaded && level > 0 && level % pageSize == 0) GlobalVariable::levelMap_current_page += 1;
}

void BackToMap() {
  engine::SoundManager::Get().StopAll();
  GameUtility::GoToSceneName("Level_Map");
}

}  // namespace game::play
