/*
 * Turns scripted actions into input: it finds where a named object sits on the screen, builds
 * pinches and drags as batches of events, and answers dialogs or types text. The gesture builders
 * only return their events for the caller to feed in, while the two Queue methods put theirs
 * straight into Input.
 */
#include "engine/app/harness.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/dialog_overlay.h"
#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::optional<Vec3> Harness::ScreenPointOf(const std::string& objectName) {
  SceneObject* obj = SceneObject::FindActive(objectName);
  if (!obj) return std::nullopt;
  Vec3 world = obj->transform().position();
  // The first enabled collider decides; disabled ones are passed over.
  for (BoxCollider* c : obj->GetAll<BoxCollider>()) {
    if (!c->enabled()) continue;
    world = c->worldCenter();
    break;
  }
  return WorldToScreen(world);
}

Harness::Frames Harness::PinchFrames(float x, float y, float factor, int frames) {
  frames = std::max(1, frames);
  // The negated test also catches NaN. Zero, negative, NaN and infinite factors become 1, so the
  // fingers keep their spread.
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1;
  // Finger ids no mouse uses, spread about the height of a fingertip or two.
  constexpr long long kA = 9001, kB = 9002;
  const float half = std::max(40.0f, 0.08f * static_cast<float>(Camera::CurrentView().screenHeight));
  // The narrower end of the pinch is half: with half at 40, factor 2 goes from 40 to 80 and factor
  // 0.5 from 80 to 40.
  const float r0 = factor >= 1 ? half : half / factor, r1 = r0 * factor;
  using K = Input::EventKind;
  Frames out;
  out.push_back({{K::Press, x - r0, y, {}, 0, kA}, {K::Press, x + r0, y, {}, 0, kB}});
  for (int i = 1; i <= frames; ++i) {
    const float r = r0 + (r1 - r0) * static_cast<float>(i) / static_cast<float>(frames);
    out.push_back({{K::Move, x - r, y, {}, 0, kA}, {K::Move, x + r, y, {}, 0, kB}});
  }
  out.push_back({{K::Release, x - r1, y, {}, 0, kA}, {K::Release, x + r1, y, {}, 0, kB}});
  return out;
}

Harness::Frames Harness::DragFrames(float x0, float y0, float x1, float y1, int frames) {
  frames = std::max(1, frames);
  using K = Input::EventKind;
  Frames out;
  out.push_back({{K::Press, x0, y0, {}}});
  // The last move has t at 1, so the drag arrives before its release; 10 frames give 12 batches.
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    out.push_back({{K::Move, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, {}}});
  }
  out.push_back({{K::Release, x1, y1, {}}});
  return out;
}

Vec3 Harness::WorldToScreen(const Vec3& world) { return Camera::CurrentView().WorldToScreen(world); }

Harness::DialogAnswer Harness::QueueDialogAnswer(const std::string& label,
                                                 const std::optional<std::string>& text) {
  // Aiming comes first so that an error leaves nothing queued; the text then goes in ahead of the
  // press.
  const auto aim = DialogOverlay::Get().AimAt(label, text.has_value());
  if (!aim.ok()) return aim.status();
  if (text) Input::QueueText(*text);
  if (aim->back) {
    Input::QueueBack();
    return std::optional<Vec3>();
  }
  Input::QueuePress(aim->point->x, aim->point->y);
  return aim->point;
}

Status Harness::QueueTyping(const std::string& text) {
  if (!TextEntry::focused()) return Status::Error("no text field has the focus");
  Input::QueueText(text);
  return Status::Ok();
}

}  // namespace engine
