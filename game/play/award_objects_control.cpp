/*
 * Plays the end of a level as a chain in which each step starts the next. OnActivate hides the
 * stars, OnBegin starts the character's drop, its clip and the sound, the landing shows the stars,
 * and a timed routine then loads the level map. PrepareRole stands apart from the chain: the level
 * controller calls it when the level begins. roleType picks the clip in both places.
 */
#include "game/play/award_objects_control.h"

#include <array>

#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/services/game_utility.h"

namespace engine {

// The names double as clip names: OnBegin plays the clip and PrepareRole looks it up by them, so
// they must match the clips in the atlas.
std::span<const std::pair<std::string_view, game::AwardObjectsControl::RoleType>>
EnumTraits<game::AwardObjectsControl::RoleType>::Values() {
  using R = game::AwardObjectsControl::RoleType;
  // Static, because the returned span only points at the array and must outlive the call.
  static constexpr std::array<std::pair<std::string_view, R>, 3> kValues = {
      {{"Cat", R::Cat}, {"Bear", R::Bear}, {"Pig", R::Pig}}};
  return kValues;
}

}  // namespace engine

namespace game {

void AwardObjectsControl::Register(engine::TypeRegistry& r) {
  r.Type<AwardObjectsControl>()
      .Field("cat", &AwardObjectsControl::cat)
      .Field("starObjects", &AwardObjectsControl::starObjects)
      .Field("anim", &AwardObjectsControl::anim)
      .Field("effectSound", &AwardObjectsControl::effectSound)
      .Field("roleType", &AwardObjectsControl::roleType)
      .Method("CatMoveToScreen", &AwardObjectsControl::CatMoveToScreen)
      .Method("CatMoveToScreenEnd", &AwardObjectsControl::CatMoveToScreenEnd);
}

void AwardObjectsControl::OnActivate() {
  if (engine::SceneObject* stars = starObjects.get()) stars->SetActive(false);
}

void AwardObjectsControl::OnBegin() {
  CatMoveToScreen();
  if (engine::SpriteAnimator* a = anim.get()) a->Play(std::string(engine::EnumName(roleType)));
  if (effectSound) engine::SoundManager::Get().PlaySound(effectSound, 1, 0.3f);
}

// Goes from the animator to its sprite, the sprite's atlas, the clip named after roleType and that
// clip's first frame. If a link is missing, the sprite keeps the picture it has.
void AwardObjectsControl::PrepareRole() {
  engine::SpriteAnimator* a = anim.get();
  engine::AtlasSprite* sprite = a ? a->Get<engine::AtlasSprite>() : nullptr;
  const engine::AtlasRef atlas = sprite ? sprite->atlasRef() : nullptr;
  const engine::AtlasClip* clip = atlas ? atlas->FindClip(engine::EnumName(roleType)) : nullptr;
  if (!clip || clip->frames.empty()) return;
  if (const auto* first = atlas->sprite(clip->frames[0])) sprite->SetSprite(first->name);
}

void AwardObjectsControl::CatMoveToScreen() {
  engine::SceneObject* c = cat.get();
  if (!c) {
    // With no character there is no tween to wait for; ending the move directly still shows the
    // stars and leads back to the map.
    CatMoveToScreenEnd();
    return;
  }
  const engine::Vec3 p = c->transform().position();
  engine::Ref<AwardObjectsControl> self(this);
  // The drop starts 10 units above the placed position and ends on it, 0.7 + 0.5 = 1.2 s after
  // this call.
  engine::Tween::MoveFrom(c, {p.x, p.y + 10, p.z}, 0.5f)
      .SetDelay(0.7f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (AwardObjectsControl* a = self.get()) a->CatMoveToScreenEnd();
      });
}

void AwardObjectsControl::CatMoveToScreenEnd() {
  if (engine::SceneObject* stars = starObjects.get()) stars->SetActive(true);
  StartRoutine(GoToScene(1.5f));
}

engine::Routine AwardObjectsControl::GoToScene(float waitTime) {
  engine::Log::Debug("GoToScene");
  // Half a second is added to the caller's time: the 1.5 passed by CatMoveToScreenEnd makes a wait
  // of 2 s with the stars on show.
  co_await engine::WaitSeconds{waitTime + 0.5};
  GameUtility::GoToSceneName("Level_Map");
}

}  // namespace game
