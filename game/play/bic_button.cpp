#include "game/play/bic_button.h"

#include "engine/scene/type_builder.h"
#include "game/play/game_control.h"
#include "game/play/level_play_family.h"

namespace game {

void BicButton::Register(engine::TypeRegistry& r) {
  r.Type<BicButton>()
      .Field("starObj", &BicButton::starObj)
      .Field("clickSound", &BicButton::clickSound)
      .Field("particlePrefb", &BicButton::particlePrefb)
      .Field("group", &BicButton::group)
      .Field("isClick", &BicButton::isClick)
      .Field("gameControl", &BicButton::gameControl)
      .Field("vt", &BicButton::vt)
      .Method("OnDown", &BicButton::OnDown)
      .Method("SetOtherFalse", &BicButton::SetOtherFalse)
      .Method("StarTo", &BicButton::StarTo)
      .Method("CreateParticle", &BicButton::CreateParticle);
}

void BicButton::FindControl() {
  engine::GameObject* owner = engine::GameObject::Find("GameControl");
  gameControl.Reset(owner ? owner->GetComponent<GameControl>() : nullptr);
}

void BicButton::Start() {
  FindControl();
  if (engine::GameObject* star = starObj.get()) star->SetActive(false);
}

void BicButton::OnDown() {
  // A press may reach an object made this frame, before its start.
  if (!gameControl) FindControl();
  play::PressMark<BicButton, GameControl>(*this, false);
}

void BicButton::SetOtherFalse() {
  const GameControl* c = gameControl.get();
  play::RevealGroup(*this, c ? c->count : 0);
}

void BicButton::StarTo() {
  if (GameControl* c = gameControl.get()) play::FlyStar(*this, *c);
}

void BicButton::CreateParticle() { play::SparkleAt(*this, vt, transform().eulerAngles()); }

void BicButton::changeAtlasSpriteAlphaColor(engine::GameObject* targetObj, float value) {
  GameUtility::changeAtlasSpriteAlphaColor(targetObj, value);
}

}  // namespace game
