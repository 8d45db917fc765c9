/*
 * Draws one level button and decides what a tap on it does. The map fills in the number, name,
 * address and marks of a fresh clone, then OnBegin picks the locked or open look from the stored
 * begun flag. A tap passes the shared click flag, the lock and, for a level with a data address,
 * the map's network check; only then is the flag raised and a scene loaded.
 */
#include "game/screens/btn_level_map.h"

#include <cmath>

#include "engine/audio/sound_manager.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/content/json_text.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/presentation/game_utility_ui.h"
#include "game/screens/level_map.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

void Btn_LevelMap::Register(engine::TypeRegistry& r) {
  r.Type<Btn_LevelMap>()
      .Field("strNumber", &Btn_LevelMap::strNumber)
      .Field("levelName", &Btn_LevelMap::levelName)
      .Field("levelSceneDataUrl", &Btn_LevelMap::levelSceneDataUrl)
      .Field("canEnter", &Btn_LevelMap::canEnter)
      .Field("particle", &Btn_LevelMap::particle)
      .Field("sound", &Btn_LevelMap::sound)
      .Method("OnClick", &Btn_LevelMap::OnClick)
      .Method("ChangeColor", &Btn_LevelMap::ChangeColor)
      .Method("ChangeColor_DownState", &Btn_LevelMap::ChangeColor_DownState)
      .Method("CallLevelTip", &Btn_LevelMap::CallLevelTip);
}

std::string Btn_LevelMap::LevelKey() const { return GV::GroupName(GV::gameLevel) + "_" + strNumber; }

bool Btn_LevelMap::Begun() const { return GameManager::Instance().GetLevelBeign(LevelKey()) == 1; }

void Btn_LevelMap::OnBegin() {
  restRotation_ = transform().localRotation();
  if (Begun()) {
    ChangeColor();
  } else {
    GameUtility::changeAtlasSpriteImage(sceneObject(), "lockBtn");
    ShowNumber(false);
  }
  sceneObject()->SetName("btn" + strNumber);
  GameUtility::changeAtlasText(sceneObject()->GetChild(0), strNumber);
  // Level 1 is open even with no stored flag, so this undoes the lock look that the branch above
  // may just have drawn.
  if (strNumber == "1") {
    canEnter = true;
    ChangeColor();
  }
  ShowChild("Done", done);
  ShowChild("Next", next);
}

void Btn_LevelMap::ShowChild(const char* name, bool on) {
  if (engine::SceneObject* child = sceneObject()->FindChild(name)) child->SetActive(on);
}

void Btn_LevelMap::ShowCloud(bool on) { ShowChild("Cloud", on); }

// A locked level answers a tap with a little shake and a soft sound, nothing else.
void Btn_LevelMap::Wiggle() {
  engine::SceneObject* self = sceneObject();
  engine::SoundManager::Get().PlaySound("Sounds/pop", 0.5f);
  // Each shake starts from and ends at the rotation saved in OnBegin, not the current one, so
  // quick taps that cut a shake short leave no lasting tilt.
  engine::Tween::Stop(self, "wiggle");
  const engine::Vec3 rest = restRotation_;
  engine::Tween::Value(self, 0, 1, 0.45f,
                       [self, rest](float t) {
                         engine::Vec3 r = rest;
                         // Three full swings that fade out: at t = 1/12 the sine is 1 and the tilt
                         // is 12 x 11/12 = 11 degrees; at t = 1 it is 0.
                         r.z += 12.0f * std::sin(t * 6.2831853f * 3) * (1 - t);
                         self->transform().SetLocalRotation(r);
                       })
      .SetName("wiggle")
      .OnComplete([self, rest] { self->transform().SetLocalRotation(rest); });
}

void Btn_LevelMap::OnClick() {
  if (GV::mapOfButtonHasClick) return;
  if (!Begun() && !canEnter) {
    Wiggle();
    return;
  }
  if (!levelSceneDataUrl.empty()) {
    // Asked before the click flag is raised: on a refusal the player stays on the map, and after a
    // successful probe the map calls OnClick again, which a raised flag would turn away.
    auto* map = engine::SceneObject::FindInScene<LevelMapControl>();
    if (map && !map->MayOpenNetLevel(*this)) return;
  }
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GV::current_levelId = ParseInt(strNumber).value_or(1);
  ChangeColor_DownState();
  // Without an address, levelName is itself the scene to open. Levels with one share a single
  // scene, so their name goes into current_levelName first.
  if (levelSceneDataUrl.empty()) {
    GameUtility::GoToSceneName(levelName);
  } else {
    GV::current_levelName = levelName;
    GameUtility::GoToSceneName("level_Net1");
  }
}

// The lock says enough on a closed level; its number would be drawn over the lock.
void Btn_LevelMap::ShowNumber(bool on) {
  engine::SceneObject* number = sceneObject()->GetChild(0);
  if (auto* text = number ? number->Get<engine::TextMesh>() : nullptr) {
    text->color.a = on ? 1.0f : 0.0f;
    text->Changed();
  }
}

void Btn_LevelMap::ChangeColor() {
  ShowNumber(true);
  // Indexed by the group, so the names must stay in the order of GameLevel, here and in
  // ChangeColor_DownState.
  static const char* kBegun[] = {"lowbtn01", "midbtn01", "hibtn01"};
  GameUtility::changeAtlasSpriteImage(sceneObject(), kBegun[static_cast<int>(GV::gameLevel)]);
}

void Btn_LevelMap::ChangeColor_DownState() {
  static const char* kDown[] = {"lowbtn02", "midbtn02", "hibtn02"};
  GameUtility::changeAtlasSpriteImage(sceneObject(), kDown[static_cast<int>(GV::gameLevel)]);
}

void Btn_LevelMap::CallLevelTip() {
  if (!Begun()) return;
  ChangeColor();
  if (particle) engine::Clone(particle, transform().position(), transform().rotation());
  if (sound) engine::SoundManager::Get().PlaySound(sound);
}

}  // namespace game
