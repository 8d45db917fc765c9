#include "engine/app/harness.h"

#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

Harness::DialogResponder& Responder() {
  static Harness::DialogResponder r;
  return r;
}

}  // namespace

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

void Harness::SetDialogResponder(DialogResponder responder) { Responder() = std::move(responder); }

bool Harness::AnswerNextDialog(const std::string& label) {
  if (!Responder()) {
    Log::Warning("answer \"" + label + "\": no dialog can be answered");
    return false;
  }
  return Responder()(label);
}

}  // namespace engine
