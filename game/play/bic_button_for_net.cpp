#include "game/play/bic_button_for_net.h"

#include "engine/scene/type_builder.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/level_play_family.h"

namespace game {

void BicButtonForNet::Register(engine::TypeRegistry& r) {
  r.Type<BicButtonForNet>()
      .Field("starObj", &BicButtonForNet::starObj)
      .Field("clickSound", &BicButtonForNet::clickSound)
      .Field("particlePrefb", &BicButtonForNet::particlePrefb)
      .Field("group", &BicButtonForNet::group)
      .Field("isClick", &BicButtonForNet::isClick)
      .Field("gameControl", &BicButtonForNet::gameControl)
      .Field("vt", &BicButtonForNet::vt)
      .Method("OnDown", &BicButtonForNet::OnDown)
      .Method("SetOtherFalse", &BicButtonForNet::SetOtherFalse)
      .Method("StarTo", &BicButtonForNet::StarTo)
      .Method("CreateParticle", &BicButtonForNet::CreateParticle)
      .SafeForDownload();
}

void BicButtonForNet::FindControl() {
  gameControl.Reset(engine::GameObject::FindObjectOfType<LevelNet1_GameControl>());
}

void BicButtonForNet::Start() {
  FindControl();
  if (engine::GameObject* star = starObj.get()) star->SetActive(false);
}

void BicButtonForNet::OnDown() {
  // A press may reach an object made this frame, before its start.
  if (!gameControl) FindControl();
  play::PressMark<BicButtonForNet, LevelNet1_GameControl>(*this, true);
}

void BicButtonForNet::SetOtherFalse() {
  const LevelNet1_GameControl* c = gameControl.get();
  play::RevealGroup(*this, c ? c->count : 0);
}

void BicButtonForNet::StarTo() {
  if (LevelNet1_GameControl* c = gameControl.get()) play::FlyStar(*this, *c);
}

void BicButtonForNet::CreateParticle() { play::SparkleAt(*this, vt, transform().eulerAngles()); }

void BicButtonForNet::changeAtlasSpriteAlphaColor(engine::GameObject* targetObj, float value) {
  GameUtility::changeAtlasSpriteAlphaColor(targetObj, value);
}

}  // namespace game
