#include "game/play/level_net1_game_control.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"

namespace game {

void LevelNet1_GameControl::Register(engine::TypeRegistry& r) {
  RegisterLevel(r.Type<LevelNet1_GameControl>()
                    .Field("quanRight", &LevelNet1_GameControl::quanRight)
                    .Field("bgObject", &LevelNet1_GameControl::bgObject)
                    .Field("starInitObjects", &LevelNet1_GameControl::starInitObjects)
                    .Method("InitData", &LevelNet1_GameControl::InitData))
      .Method("ScheduleGuiderSound", &LevelNet1_GameControl::ScheduleGuiderSound);
}

void LevelNet1_GameControl::InitData() {
  using GL = GlobalVariable::GameLevel;
  const GL group = GlobalVariable::gameLevel;
  const char* strip = group == GL::Lv2   ? "level300-bgx"
                      : group == GL::Lv3 ? "level400-bgx"
                      : needCount < 2    ? "level100-bgx"
                                         : "level200-bgx";
  ChangeAtlasSpriteImage(bgObject.get(), strip);

  for (const auto& slot : starInitObjects) {
    if (slot) slot->SetActive(false);
  }
  const int len = static_cast<int>(starInitObjects.size());
  int shown = needCount;
  if (shown > len) {
    engine::Log::Warning("star tally has " + std::to_string(len) + " slots for " + std::to_string(needCount) +
                         " differences");
    shown = len;
  }
  if (shown < 0) shown = 0;
  for (int i = len - 1; i >= len - shown; --i) {
    if (starInitObjects[i]) starInitObjects[i]->SetActive(true);
  }
  starsPos.assign(shown, {});
  for (int k = 0; k < shown; ++k) starsPos[k] = starInitObjects[len - shown + k];
  FitTallyStrip();
}

void LevelNet1_GameControl::FitTallyStrip() {
  // The strip art is one tile: it is stretched over the shown slots and no further,
  // as a strip drawn for that many stars would be.
  engine::GameObject* bg = bgObject.get();
  auto* strip = bg ? bg->GetComponent<engine::AtlasTiledSprite>() : nullptr;
  if (!strip || starsPos.empty()) return;
  float lo = 0, hi = 0;
  bool any = false;
  for (const auto& slot : starsPos) {
    if (!slot) continue;
    const float x = slot->transform().position().x;
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  }
  if (!any) return;
  constexpr float kMargin = 1.35f;  // one slot and a little room at both ends
  engine::Vec3 p = bg->transform().position();
  p.x = (lo + hi) / 2;
  bg->transform().SetPosition(p);
  strip->size.x = hi - lo + kMargin;
}

void LevelNet1_GameControl::ChangeAtlasSpriteImage(engine::GameObject* targetObj,
                                                   const std::string& imageName) {
  auto* s = targetObj ? targetObj->GetComponent<engine::AtlasSprite>() : nullptr;
  if (!s) {
    engine::Log::Debug("ChangeAtlasSpriteImage: no atlas sprite for " + imageName);
    return;
  }
  // A tiled strip keeps its length and takes the sprite's height: shrinking it
  // to one tile would leave the tally without its background.
  const float length = s->size.x;
  s->SetSprite(imageName);
  s->MakePixelPerfect();
  if (length > 0 && dynamic_cast<engine::AtlasTiledSprite*>(s)) s->size.x = length;
}

void LevelNet1_GameControl::ScheduleGuiderSound() { Invoke("PlayGuiderSound", 1.5f); }

}  // namespace game
