#include "game/play/wrong_tap_handler.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/level_steps.h"

namespace game {

template <class Control, bool downloaded>
void WrongTapHandler<Control, downloaded>::FindControl() {
  gameControl.Reset(play::FindLevelControl<Control, downloaded>());
}

template <class Control, bool downloaded>
void WrongTapHandler<Control, downloaded>::OnBegin() {
  FindControl();
  // A downloaded level's scene names its camera in the handler's field.
  if constexpr (!downloaded) camera.Reset(engine::SceneObject::FindInScene<engine::Camera>());
}

template <class Control, bool downloaded>
void WrongTapHandler<Control, downloaded>::OnDown() {
  // A press may reach an object made this frame, before its start.
  if (!gameControl) FindControl();
  if (downloaded && play::CurrentSceneIs(play::kEditorScene)) return;
  if (Control* control = gameControl.get(); control && control->isGameEnd) return;
  play::PlayEffect("Sounds/wrong");
  engine::Camera* cam = camera.get();
  if (!cam) {
    engine::Log::Debug("not find camera");
    return;
  }
  engine::Vec3 p = cam->ScreenToWorld(engine::Input::mousePosition());
  p.z = 0;
  if (!errorIcon) return;
  engine::SceneObject* icon = engine::Clone(errorIcon, p, transform().rotation());
  if (!icon) return;
  // On the picture, so a zoom carries the cross with the point it answers.
  icon->SetParent(sceneObject(), true);
  // A small pop so the cross reads as an answer to the tap, not a scolding.
  engine::Tween::ScaleFrom(icon, {0.4f, 0.4f, 1}, 0.15f).SetEase(engine::Ease::OutBack);
  engine::SceneObject::Remove(icon, 0.5f);
}

template class WrongTapHandler<GameControl, false>;
template class WrongTapHandler<LevelNet1_GameControl, true>;

}  // namespace game
