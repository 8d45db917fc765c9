#include "engine/app/harness.h"

#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/dialog_overlay.h"

namespace engine {

std::optional<Vec3> Harness::ScreenPointOf(const std::string& objectName) {
  GameObject* obj = GameObject::Find(objectName);
  if (!obj) return std::nullopt;
  Vec3 world = obj->transform().position();
  for (BoxCollider* c : obj->GetComponents<BoxCollider>()) {
    if (!c->enabled()) continue;
    world = c->worldCenter();
    break;
  }
  return WorldToScreen(world);
}

Vec3 Harness::WorldToScreen(const Vec3& world) { return Camera::CurrentView().WorldToScreen(world); }

Harness::DialogAnswer Harness::QueueDialogAnswer(const std::string& label, const std::optional<std::string>& text) {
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
