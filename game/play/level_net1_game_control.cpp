/*
 * Dresses the star tally of a downloaded level to fit its number of differences. InitData picks
 * the background strip, shows as many slots as needed and records them in starsPos, then
 * FitTallyStrip centres those slots and sizes the strip to them. needCount and the global
 * gameLevel must be set before InitData, since both steer its choices. Counting, hints and the
 * ending come from the shared base.
 */
#include "game/play/level_net1_game_control.h"

#include <algorithm>
#include <cmath>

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
  // The group is tested first, so needCount matters only outside Lv2 and Lv3: there 0 or 1 takes
  // "level100-bgx" and 2 or more "level200-bgx".
  const char* strip = group == GL::Lv2   ? "level300-bgx"
                      : group == GL::Lv3 ? "level400-bgx"
                      : needCount < 2    ? "level100-bgx"
                                         : "level200-bgx";
  ChangeAtlasSpriteImage(bgObject.get(), strip);

  // All slots are hidden first, so one shown earlier does not stay lit when fewer are needed now.
  for (const auto& slot : starInitObjects) {
    if (slot) slot->SetActive(false);
  }
  const int len = static_cast<int>(starInitObjects.size());
  int shown = needCount;
  if (shown > len) {
    engine::Log::Warning("star tally has " + std::to_string(len) + " slots for " + std::to_string(needCount) +
                         " differences");
    // Only the display is capped. needCount keeps its value, so the level still ends at the full
    // number of finds.
    shown = len;
  }
  // A negative count would turn into a huge size in the assign below.
  if (shown < 0) shown = 0;
  // Slots are taken from the end of the list: with 5 slots and 3 differences, slots 2, 3 and 4 are
  // shown, and starsPos[0] is slot 2.
  for (int i = len - 1; i >= len - shown; --i) {
    if (starInitObjects[i]) starInitObjects[i]->SetActive(true);
  }
  starsPos.assign(shown, {});
  for (int k = 0; k < shown; ++k) starsPos[k] = starInitObjects[len - shown + k];
  FitTallyStrip();
}

void LevelNet1_GameControl::FitTallyStrip() {
  // The shown slots stand centred over the pictures whatever their number, at
  // the scene's slot spacing; the strip (one stretched tile) spans them and no
  // further, as a strip drawn for that many stars would.
  if (starsPos.empty()) return;
  float spacing = 1.05f;
  // The spacing is measured before any slot is moved. The default stands in when the first two
  // slots are missing or lie within 0.01 of each other.
  if (starInitObjects.size() >= 2 && starInitObjects[0] && starInitObjects[1]) {
    const float d = std::fabs(starInitObjects[1]->transform().localPosition().x -
                              starInitObjects[0]->transform().localPosition().x);
    if (d > 0.01f) spacing = d;
  }
  const float n = static_cast<float>(starsPos.size());
  for (size_t k = 0; k < starsPos.size(); ++k) {
    engine::SceneObject* slot = starsPos[k].get();
    if (!slot) continue;
    engine::Vec3 p = slot->transform().localPosition();
    // Three slots at spacing 1.05 land at -1.05, 0 and 1.05; four land at -1.575, -0.525, 0.525
    // and 1.575.
    p.x = (static_cast<float>(k) - (n - 1) / 2) * spacing;
    slot->transform().SetLocalPosition(p);
  }
  engine::SceneObject* bg = bgObject.get();
  auto* strip = bg ? bg->Get<engine::AtlasTiledSprite>() : nullptr;
  if (!strip) return;
  constexpr float kMargin = 1.35f;  // one slot and a little room at both ends
  engine::Vec3 p = bg->transform().localPosition();
  p.x = 0;
  bg->transform().SetLocalPosition(p);
  // Three stars give 2 * 1.05 + 1.35 = 3.45; a single star leaves just the margin, 1.35.
  strip->size.x = (n - 1) * spacing + kMargin;
  strip->Changed();
}

void LevelNet1_GameControl::ChangeAtlasSpriteImage(engine::SceneObject* targetObj,
                                                   const std::string& imageName) {
  auto* s = targetObj ? targetObj->Get<engine::AtlasSprite>() : nullptr;
  if (!s) {
    engine::Log::Debug("ChangeAtlasSpriteImage: no atlas sprite for " + imageName);
    return;
  }
  // A tiled strip keeps its length and takes the sprite's height: shrinking it
  // to one tile would leave the tally without its background.
  const float length = s->size.x;
  // The length is read before this point because the new sprite and the snap to its pixel size may
  // change it.
  s->SetSprite(imageName);
  s->SnapToPixelSize();
  // Only a tiled sprite gets its old length back; a plain one keeps the new picture's own size.
  if (length > 0 && dynamic_cast<engine::AtlasTiledSprite*>(s)) {
    s->size.x = length;
    s->Changed();
  }
}

// The call goes by the name that RegisterLevel gives the inherited method, so the two strings must
// stay the same.
void LevelNet1_GameControl::ScheduleGuiderSound() { CallLater("PlayGuiderSound", 1.5f); }

}  // namespace game
