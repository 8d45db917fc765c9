#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/scene/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/tween/tween.h"
#include "game/services/game_utility.h"

// What the built-in and the downloaded level families share. The component
// classes stay separate (their type names and fields are what scenes use);
// the steps are written once here, over the family's mark and controller types.
namespace game::play {

inline constexpr std::string_view kEditorScene = "Level_Editor";
inline constexpr int kFoundOrderBase = 10;
inline constexpr int kFlyingStarOrder = 30;
// A five-year-old's finger needs this much room, however small the difference.
inline constexpr float kMinTapSize = 1.0f;
// A found difference's ring circles its box with a little room.
inline constexpr float kRingScale = 1.25f;

// The tap area and the ring of a mark from its difference's box.
engine::Vec3 TapAreaFor(const engine::Vec3& box);
engine::Vec2 RingSizeFor(const engine::Vec3& box);
// The pointer of the press being handled, in world coordinates.
engine::Vec3 PointerWorld();

// The first object of the scene with this name, inactive ones included.
engine::GameObject* FindSceneObject(const std::string& name);
bool CurrentSceneIs(std::string_view scene);
// A built-in sound that is there to play; missing ones are skipped quietly.
bool SoundLoads(const std::string& path);
void PlayEffect(const std::string& path);

// Controller start: the voice source, the voice switch and the voice language.
engine::AudioSource* AddVoiceSource(engine::GameObject& owner);
void PlayPraise(engine::AudioSource* voice);
void PlayGuide(engine::AudioSource* voice);
// The next level's begun flag and, for downloaded levels, the map page.
void OpenNextLevel(bool downloaded);
void BackToMap();

template <class Mark>
Mark* MarkOf(engine::GameObject* obj) {
  return obj ? obj->GetComponent<Mark>() : nullptr;
}

// Both marks of the pressed mark's group become found, opaque and drawn above
// the pictures at 10 + the finds before this one.
template <class Mark>
void RevealGroup(Mark& pressed, int countBefore) {
  for (const char* side : {"L", "R"}) {
    engine::GameObject* obj = FindSceneObject("quan" + std::to_string(pressed.group) + side);
    if (!obj) continue;
    obj->SetActive(true);
    pressed.changeAtlasSpriteAlphaColor(obj, 255);
    GameUtility::SetAtlasSpriteSortingOrder(obj, countBefore + kFoundOrderBase);
    if (Mark* m = MarkOf<Mark>(obj)) m->isClick = true;
  }
  // A mark whose name misses the pattern must still count only once.
  pressed.isClick = true;
}

template <class Mark, class Control>
void FlyStar(Mark& mark, Control& control) {
  engine::GameObject* star = mark.starObj.get();
  if (!star) return;
  const int slot = control.count;
  engine::GameObject* target =
      slot >= 0 && slot < static_cast<int>(control.starsPos.size()) ? control.starsPos[slot].get() : nullptr;
  if (!target) {
    engine::Log::Warning("no star slot for find " + std::to_string(slot + 1));
    star->SetActive(false);
    return;
  }
  GameUtility::SetAtlasSpriteSortingOrder(star, kFlyingStarOrder);
  mark.vt = target->transform().position();
  engine::Ref<Mark> self(&mark);
  engine::Tween::MoveTo(star, mark.vt, 0.5f).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (Mark* m = self.get()) m->CreateParticle();
  });
  engine::Tween::ScaleTo(star, {0.8f, 0.8f, 0.8f}, 0.5f).SetEase(engine::Ease::Linear);
}

// Enlarged tap areas of close differences may overlap: a press inside several
// belongs to the mark whose box centre is nearest, found or not, whatever
// their draw order.
template <class Mark>
Mark* NearestMarkAt(Mark& pressed, const engine::Vec3& p) {
  const auto dist2 = [&p](const engine::Vec3& c) { return (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y); };
  Mark* best = &pressed;
  float bestD = dist2(pressed.transform().position());
  engine::World* w = engine::World::Current();
  if (!w) return best;
  w->ForEachActiveObject([&](engine::GameObject& o) {
    Mark* m = o.GetComponent<Mark>();
    if (!m || m == &pressed) return true;
    auto* box = o.GetComponent<engine::BoxCollider>();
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

template <class Mark, class Control>
void PressMark(Mark& mark, bool downloaded) {
  if (downloaded && CurrentSceneIs(kEditorScene)) return;
  if (Mark* nearest = NearestMarkAt(mark, PointerWorld()); nearest != &mark) {
    nearest->OnDown();
    return;
  }
  if (mark.isClick) return;
  Control* control = mark.gameControl.get();
  if (!control) {
    engine::Log::Warning("mark \"" + mark.gameObject()->name() + "\" has no level controller");
    return;
  }
  mark.SetOtherFalse();
  if (mark.clickSound) engine::SoundManager::Get().PlaySound(mark.clickSound);
  if (engine::GameObject* star = mark.starObj.get()) star->SetActive(true);
  mark.StarTo();
  control->CheckGameEnd();
}

template <class Mark>
void SparkleAt(Mark& mark, const engine::Vec3& at, const engine::Vec3& euler) {
  if (mark.particlePrefb) engine::Instantiate(mark.particlePrefb, at, euler);
}

// The first mark not yet found sparkles; nothing when all are found.
template <class Mark>
void ShowHint(const std::vector<engine::Ref<engine::GameObject>>& marks,
              const engine::Transform& controller) {
  for (const auto& ref : marks) {
    Mark* m = MarkOf<Mark>(ref.get());
    if (!m || m->isClick) continue;
    SparkleAt(*m, ref->transform().position(), controller.eulerAngles());
    PlayEffect("Sounds/star");
    return;
  }
}

template <class Control>
bool CountFind(Control& c) {
  c.timeCount = 0;
  c.count += 1;
  if (c.count == c.needCount) {
    c.isGameEnd = true;
    return true;
  }
  return false;
}

// Hints at ticks 10, 11 and 12 after the last find, then again 13 ticks later.
template <class Control>
void IdleTick(Control& c) {
  const int previous = c.timeCount;
  c.timeCount = previous + 1;
  if (previous >= 9 && previous <= 11) c.ShowHelpTip();
  if (c.timeCount > 12) c.timeCount = 0;
}

template <class Control>
void WrongTap(engine::Component& picture, Control* control, engine::Camera* camera,
              const engine::TemplateRef& errorIcon, bool downloaded) {
  if (downloaded && CurrentSceneIs(kEditorScene)) return;
  if (control && control->isGameEnd) return;
  PlayEffect("Sounds/wrong");
  if (!camera) {
    engine::Log::Debug("not find camera");
    return;
  }
  engine::Vec3 p = camera->ScreenToWorld(engine::Input::mousePosition());
  p.z = 0;
  if (!errorIcon) return;
  engine::GameObject* icon = engine::Instantiate(errorIcon, p, picture.transform().eulerAngles());
  if (!icon) return;
  // A small pop so the cross reads as an answer to the tap, not a scolding.
  engine::Tween::ScaleFrom(icon, {0.4f, 0.4f, 1}, 0.15f).SetEase(engine::Ease::OutBack);
  engine::GameObject::Destroy(icon, 0.5f);
}

}  // namespace game::play
