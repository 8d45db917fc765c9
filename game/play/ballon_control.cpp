/*
 * Pops a balloon on its first tap: the sound plays, the sprite changes to the popped picture, and
 * the object is removed 0.3 s later.
 */
#include "game/play/ballon_control.h"

#include "engine/audio/sound_manager.h"
#include "engine/scene/type_builder.h"
#include "game/services/game_utility.h"

namespace game {

void BallonControl::Register(engine::TypeRegistry& r) {
  r.Type<BallonControl>()
      .Field("ballonType", &BallonControl::ballonType)
      .Field("ballonPopSound", &BallonControl::ballonPopSound)
      .Field("hasClicked", &BallonControl::hasClicked)
      .Method("BallonClick", &BallonControl::BallonClick);
}

void BallonControl::BallonClick() {
  if (hasClicked) return;
  // The object outlives the tap by 0.3 s, so this flag keeps further taps from popping it again.
  hasClicked = true;
  if (ballonPopSound) engine::SoundManager::Get().PlaySound(ballonPopSound);
  std::string popped = ballonType;
  // Every '1' in the name becomes '2', so "red1" would give "red2"; ballonType itself is
  // unchanged.
  for (char& ch : popped) {
    if (ch == '1') ch = '2';
  }
  GameUtility::changeAtlasSpriteImage(sceneObject(), popped);
  engine::SceneObject::Remove(sceneObject(), 0.3f);
}

}  // namespace game
