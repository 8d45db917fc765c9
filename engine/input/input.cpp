#include "engine/input/input.h"
#include "engine/core/redraw.h"

#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/render/clip_area.h"
#include "engine/render/camera.h"
#include "engine/render/renderable.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct InputState {
  std::vector<Input::Event> queue;
  Vec3 position{};
  bool held = false, down = false, up = false, back = false;
  std::string typed;
  int erased = 0;
  float wheel = 0;
  Ref<GameObject> pressed;
};

InputState& S() {
  static InputState s;
  return s;
}

Input::ModalFilter& Modal() {
  static Input::ModalFilter filter;
  return filter;
}

void SendToItems(GameObject* obj, bool click) {
  if (!obj) return;
  for (TapItem* t : obj->GetComponents<TapItem>()) {
    if (!t->enabled()) continue;
    if (click) {
      t->SendClick();
    } else {
      t->SendDown();
    }
  }
}

}  // namespace

void Input::Install(World& world) {
  S() = InputState{};
  world.AddSystem(FramePhase::Input, [](World& w) { Dispatch(w); });
}

void Input::Queue(const Event& e) {
  S().queue.push_back(e);
  Redraw::Mark();
}

Vec3 Input::mousePosition() { return S().position; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetBackKeyDown() { return S().back; }
const std::string& Input::inputString() { return S().typed; }
int Input::erasedCount() { return S().erased; }
void Input::SetModalFilter(ModalFilter filter) { Modal() = std::move(filter); }
float Input::wheelDelta() { return S().wheel; }

BoxCollider* Input::Pick(const Vec3& screen) {
  const Vec3 world = Camera::CurrentView().ScreenToWorld(screen);
  World* w = World::Current();
  if (!w) return nullptr;
  BoxCollider* best = nullptr;
  float bestZ = 0;
  int bestOrder = 0;
  w->ForEachActiveObject([&](GameObject& o) {
    for (BoxCollider* c : o.GetComponents<BoxCollider>()) {
      if (!c->enabled() || !c->ContainsWorldPoint(world) || !ClipArea::Admits(o, screen)) continue;
      const float z = c->worldCenter().z;
      const Renderable* r = o.GetComponent<Renderable>();
      const int order = r ? r->sortingOrder : 0;
      // Later in hierarchy wins ties, hence <= and >=.
      if (!best || z < bestZ || (z == bestZ && order >= bestOrder)) {
        best = c;
        bestZ = z;
        bestOrder = order;
      }
    }
    return true;
  });
  return best;
}

void Input::Dispatch(World& world) {
  InputState& s = S();
  s.down = s.up = s.back = false;
  s.typed.clear();
  s.erased = 0;
  s.wheel = 0;
  if (s.queue.empty()) return;
  Redraw::Mark();
  world.MakeCurrent();
  const std::vector<Event> events = std::move(s.queue);
  s.queue.clear();
  for (const Event& e : events) {
    if (Modal() && Modal()(e)) {
      // A press that began on the scene ends without a click.
      if (e.kind == EventKind::Release) {
        s.held = false;
        s.pressed.Reset();
      }
      continue;
    }
    switch (e.kind) {
      case EventKind::Text:
        s.typed += e.text;
        break;
      case EventKind::Erase:
        ++s.erased;
        break;
      case EventKind::Composition:
      case EventKind::Submit:
        break;
      case EventKind::Back:
        s.back = true;
        break;
      case EventKind::Wheel:
        s.position = {e.x, e.y, 0};
        s.wheel += e.dy;
        break;
      case EventKind::Move:
        s.position = {e.x, e.y, 0};
        break;
      case EventKind::Press: {
        s.position = {e.x, e.y, 0};
        s.down = s.held = true;
        BoxCollider* hit = Pick(s.position);
        GameObject* obj = hit ? hit->gameObject() : nullptr;
        s.pressed.Reset(obj);
        SendToItems(obj, false);
        break;
      }
      case EventKind::Release: {
        s.position = {e.x, e.y, 0};
        s.up = true;
        s.held = false;
        GameObject* pressed = s.pressed.get();
        s.pressed.Reset();
        if (!pressed) break;
        BoxCollider* hit = Pick(s.position);
        if (hit && hit->gameObject() == pressed) SendToItems(pressed, true);
        break;
      }
    }
  }
}

}  // namespace engine
