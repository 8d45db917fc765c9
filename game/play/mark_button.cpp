/*
 * Handles a press on a mark: the nearest mark under the pointer takes it, both marks of its group
 * are revealed, a star flies to the tally and the controller checks for the end of the level. The
 * controller's count links these steps, as it sets the marks' draw order and picks the star's
 * slot. The flight ends in a callback that sparkles at the position kept in vt. The definitions
 * can stay out of the header because both instantiations it declares extern are made at the end.
 */
#include "game/play/mark_button.h"

#include <string>

#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/level_steps.h"
#include "game/play/picture_zoom_control.h"
#include "game/services/game_utility.h"

namespace game {

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::FindControl() {
  gameControl.Reset(play::FindLevelControl<Control, downloaded>());
}

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::OnBegin() {
  FindControl();
  if (engine::SceneObject* star = starObj.get()) star->SetActive(false);
}

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::OnDown() {
  // A press may reach an object made this frame, before its start.
  if (!gameControl) FindControl();
  if (downloaded && play::CurrentSceneIs(play::kEditorScene)) return;
  // The nearest mark measures from its own box centre too, so it finds no nearer one and the
  // hand-over ends after one step.
  if (MarkButton* nearest = NearestAt(play::PointerWorld()); nearest != this) {
    nearest->OnDown();
    return;
  }
  // Tested after the hand-over, so a press closest to a found mark ends here, even inside the box
  // of one still to be found.
  if (isClick) return;
  Control* control = gameControl.get();
  if (!control) {
    engine::Log::Warning("mark \"" + sceneObject()->name() + "\" has no level controller");
    return;
  }
  // SetOtherFalse and StarTo both take count as the number of earlier finds, so CheckGameEnd has
  // to come after them.
  SetOtherFalse();
  if (clickSound) engine::SoundManager::Get().PlaySound(clickSound);
  if (engine::SceneObject* star = starObj.get()) star->SetActive(true);
  StarTo();
  control->CheckGameEnd();
}

template <class Control, bool downloaded>
MarkButton<Control, downloaded>* MarkButton<Control, downloaded>::NearestAt(const engine::Vec3& p) {
  // Squares are enough to compare: centres 0.5 and 0.3 away give 0.25 and 0.09, and the second
  // wins. On a tie with the pressed mark it keeps the press, since a candidate must be strictly
  // nearer.
  const auto dist2 = [&p](const engine::Vec3& c) {
    return (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y);
  };
  MarkButton* best = this;
  auto* own = Get<engine::BoxCollider>();
  float bestD = dist2(own ? own->worldCenter() : transform().position());
  engine::World* w = engine::World::Current();
  if (!w) return best;
  w->ForEachActiveObject([&](engine::SceneObject& o) {
    auto* m = o.Get<MarkButton>();
    if (!m || m == this) return true;
    auto* box = o.Get<engine::BoxCollider>();
    if (!box || !box->enabled() || !box->ContainsWorldPoint(p)) return true;
    const float d = dist2(box->worldCenter());
    if (d < bestD) {
      best = m;
      bestD = d;
    }
    return true;
  });
  return best;
}

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::SetOtherFalse() {
  const Control* c = gameControl.get();
  RevealGroup(c ? c->count : 0);
}

// Both marks of the group become found, opaque and drawn above the pictures at
// 10 + the finds before this one.
template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::RevealGroup(int countBefore) {
  // For group 3 after two finds, quan3L and quan3R get order 12. The lookup also reaches inactive
  // objects, so a mark that starts hidden can be shown.
  for (const char* side : {"L", "R"}) {
    engine::SceneObject* obj = play::FindSceneObject("quan" + std::to_string(group) + side);
    if (!obj) continue;
    obj->SetActive(true);
    changeAtlasSpriteAlphaColor(obj, 255);
    GameUtility::SetAtlasSpriteSortingOrder(obj, countBefore + play::kFoundOrderBase);
    if (auto* m = obj->Get<MarkButton>()) m->isClick = true;
  }
  // A mark whose name misses the pattern must still count only once.
  isClick = true;
}

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::StarTo() {
  Control* control = gameControl.get();
  if (!control) return;
  engine::SceneObject* star = starObj.get();
  if (!star) return;
  // Slots count from 0: with two earlier finds the star goes to starsPos[2]. Without a slot there
  // the star is hidden and no sparkle follows.
  const int slot = control->count;
  engine::SceneObject* target = slot >= 0 && slot < static_cast<int>(control->starsPos.size())
                                    ? control->starsPos[slot].get()
                                    : nullptr;
  if (!target) {
    engine::Log::Warning("no star slot for find " + std::to_string(slot + 1));
    star->SetActive(false);
    return;
  }
  // 30 stays above the found marks' 10 + count for up to 19 earlier finds.
  GameUtility::SetAtlasSpriteSortingOrder(star, play::kFlyingStarOrder);
  // The star leaves its picture for the tally: no longer clipped to it.
  PictureZoomControl::LiftOut(star);
  vt = target->transform().position();
  // The tween can outlive the mark, so the callback holds a Ref and does nothing once the mark is
  // gone.
  engine::Ref<MarkButton> self(this);
  engine::Tween::MoveTo(star, vt, 0.5f).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (MarkButton* m = self.get()) m->CreateParticle();
  });
  engine::Tween::ScaleTo(star, {0.8f, 0.8f, 0.8f}, 0.5f).SetEase(engine::Ease::Linear);
}

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::CreateParticle() {
  Sparkle(vt, transform().rotation());
}

template <class Control, bool downloaded>
engine::SceneObject* MarkButton<Control, downloaded>::Sparkle(const engine::Vec3& at,
                                                              const engine::Vec3& rotation) {
  return particlePrefb ? engine::Clone(particlePrefb, at, rotation) : nullptr;
}

template <class Control, bool downloaded>
void MarkButton<Control, downloaded>::changeAtlasSpriteAlphaColor(engine::SceneObject* targetObj,
                                                                  float value) {
  GameUtility::changeAtlasSpriteAlphaColor(targetObj, value);
}

template class MarkButton<GameControl, false>;
template class MarkButton<LevelNet1_GameControl, true>;

}  // namespace game
