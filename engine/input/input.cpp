/*
 * Turns queued pointer, key, wheel and zoom events into per-frame input state and into presses and
 * clicks on scene objects. Queue stores the events; Dispatch, which Install adds to the world's
 * input phase, resets the one-frame values and runs the events in order through the modal filter
 * and its switch. A press picks a collider, asks the gate for a route and remembers the object;
 * the release clicks that object if it is still under the pointer. The state sits in one shared
 * InputState, so the getters return what the last dispatch left.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/redraw.h"
#include "engine/core/rest.h"
#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/render/renderable.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct InputState {
  std::vector<Input::Event> queue;
  Vec3 position{};
  // `held` lasts from press to release; the other three are true for one frame, as Dispatch clears
  // them at its start.
  bool held = false, down = false, up = false, back = false;
  std::string typed;
  int erased = 0;
  float wheel = 0;
  float zoom = 1;
  Vec3 zoomAt{};
  Ref<SceneObject> pressed;
  // The tapping pointer: which finger, where and when it landed, how its press is routed.
  long long primary = Input::kMouse;
  Vec3 pressAt{}, lastPosition{};
  double pressTime = 0;
  bool dragged = false, cancelled = false;
  Input::PressRoute route = Input::PressRoute::Deliver;
  std::vector<Input::Touch> touches;
  Input::Pinch pinch;
  Input::PressGate gate;
};

InputState& S() {
  static InputState s;
  return s;
}

// Kept apart from InputState, so the reset in Install leaves the filter in place.
Input::ModalFilter& Modal() {
  static Input::ModalFilter filter;
  return filter;
}

void SendToItems(SceneObject* obj, bool click) {
  if (!obj) return;
  for (TapItem* t : obj->GetAll<TapItem>()) {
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
  // Assigning a fresh InputState would drop the gate too, so it is carried across the reset.
  PressGate keep = std::move(S().gate);
  S() = InputState{};
  S().gate = std::move(keep);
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
float Input::zoomFactor() { return S().zoom; }
Vec3 Input::zoomPosition() { return S().zoomAt; }
const std::vector<Input::Touch>& Input::touches() { return S().touches; }
Input::Pinch Input::pinch() { return S().pinch; }
bool Input::dragging() { return S().held && S().dragged; }
Vec3 Input::pressPosition() { return S().pressAt; }
// Dispatch sets lastPosition at its start and again at a press, so a finger landing far from the
// previous one causes no jump: last at x 100, pressed at 500 and moved to 510 in one frame gives
// 10.
Vec3 Input::pointerMove() { return S().position - S().lastPosition; }
void Input::SetPressGate(PressGate gate) { S().gate = std::move(gate); }

float Input::TapSlop() {
  // About 2 mm on a phone, a few pixels of mouse jitter on a desktop.
  const int h = Camera::CurrentView().screenHeight;
  // A 1920 pixel high screen gives about 34.6 pixels; below about 445 pixels of height the floor
  // of 8 applies.
  return std::max(8.0f, 0.018f * static_cast<float>(h));
}

BoxCollider* Input::Pick(const Vec3& screen) {
  const Vec3 world = Camera::CurrentView().ScreenToWorld(screen);
  World* w = World::Current();
  if (!w) return nullptr;
  BoxCollider* best = nullptr;
  float bestZ = 0;
  int bestOrder = 0;
  w->ForEachActiveObject([&](SceneObject& o) {
    for (BoxCollider* c : o.GetAll<BoxCollider>()) {
      // The collider is tested in world space, the clip area with the screen point; both must
      // accept it.
      if (!c->enabled() || !c->ContainsWorldPoint(world) || !ClipArea::Admits(o, screen)) continue;
      const float z = c->worldCenter().z;
      const Renderable* r = o.Get<Renderable>();
      const int order = r ? r->drawOrder : 0;
      // Later in tree order wins ties, hence <= and >=.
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

namespace {

// The pointer goes into the touches vector, so use it before the next push or erase.
Input::Touch* FindTouch(InputState& s, long long id) {
  for (Input::Touch& t : s.touches)
    if (t.id == id) return &t;
  return nullptr;
}

float Spread(const Input::Touch& a, const Input::Touch& b) {
  const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void Input::Dispatch(World& world) {
  InputState& s = S();
  // These resets come before the empty-queue return, so a quiet frame doesn't repeat the last
  // frame's input.
  s.down = s.up = s.back = false;
  s.typed.clear();
  s.erased = 0;
  s.wheel = 0;
  s.zoom = 1;
  s.lastPosition = s.position;
  s.pinch = {};
  // The two oldest fingers as the frame starts, for the pinch.
  const bool twoBefore = s.touches.size() >= 2;
  // Copies, since the events below may move or erase these touches.
  const Touch a0 = twoBefore ? s.touches[0] : Touch{}, b0 = twoBefore ? s.touches[1] : Touch{};
  if (s.queue.empty()) {
    // Fingers resting without events still count as a pinch, with the scale of 1 and zero
    // centerMove from the reset.
    if (s.touches.size() >= 2) {
      s.pinch.active = true;
      s.pinch.center = (s.touches[0].position + s.touches[1].position) * 0.5f;
    }
    return;
  }
  Redraw::Mark();
  Rest::Touch(world.time());
  world.MakeCurrent();
  // Taking the queue away first means that events queued by a handler during the loop wait for the
  // next dispatch.
  const std::vector<Event> events = std::move(s.queue);
  s.queue.clear();
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    if (Modal() && Modal()(e)) {
      // A press that began on the scene ends without a click.
      if (e.kind == EventKind::Release) {
        s.touches.clear();
        s.held = false;
        s.pressed.Reset();
        s.cancelled = true;
      }
      continue;
    }
    // With nothing held, any finger or the mouse moves the position; during a press just the
    // finger that began it does.
    const bool primary = s.held ? e.finger == s.primary : true;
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
      case EventKind::Zoom:
        // Factors multiply, so 1.1 and 1.2 in one frame give 1.32. Zero, negative, infinite and
        // NaN factors are ignored, as one would spoil the product.
        if (e.dy > 0 && std::isfinite(e.dy)) {
          s.zoom *= e.dy;
          s.zoomAt = {e.x, e.y, 0};
        }
        break;
      case EventKind::Move:
        if (Touch* t = FindTouch(s, e.finger)) t->position = {e.x, e.y, 0};
        if (!primary) break;
        s.position = {e.x, e.y, 0};
        // Once set, dragged stays until the next press, so moving back to the start doesn't make
        // it a tap again. With a slop of 20, a move of 12 by 17 gives 433 against 400 and counts
        // as a drag.
        if (s.held && !s.dragged) {
          const float dx = e.x - s.pressAt.x, dy = e.y - s.pressAt.y;
          const float slop = TapSlop();
          if (dx * dx + dy * dy > slop * slop) s.dragged = true;
        }
        break;
      case EventKind::Press: {
        if (FindTouch(s, e.finger)) break;  // a repeated down of a held finger
        s.touches.push_back({e.finger, {e.x, e.y, 0}, {e.x, e.y, 0}});
        if (s.held) {
          // A second finger makes a gesture: the first one's press taps nothing.
          s.cancelled = true;
          s.pressed.Reset();
          break;
        }
        s.primary = e.finger;
        s.position = s.pressAt = s.lastPosition = {e.x, e.y, 0};
        s.pressTime = world.time();
        s.dragged = s.cancelled = false;
        s.down = s.held = true;
        // Two fingers landing together are a gesture from the start: the
        // first one presses nothing, so a pinch never begins with a tap.
        bool together = false;
        // The search ends at this finger's own release, so two quick taps one after the other in a
        // single batch stay two taps.
        for (size_t j = i + 1; j < events.size() && !together; ++j) {
          if (events[j].finger == e.finger && events[j].kind == EventKind::Release) break;
          together = events[j].kind == EventKind::Press && events[j].finger != e.finger;
        }
        if (together) {
          s.cancelled = true;
          s.pressed.Reset();
          break;
        }
        BoxCollider* hit = Pick(s.position);
        SceneObject* obj = hit ? hit->sceneObject() : nullptr;
        // The gate sees the object even when it then drops the press. Dropping forgets the object,
        // so the release clicks nothing, but down and held remain set for the getters.
        s.route = s.gate ? s.gate(s.position, obj) : PressRoute::Deliver;
        if (s.route == PressRoute::Drop) obj = nullptr;
        s.pressed.Reset(obj);
        if (s.route == PressRoute::Deliver) SendToItems(obj, false);
        break;
      }
      case EventKind::Release: {
        // Done before the primary check, so that lifting a second finger also ends its touch.
        std::erase_if(s.touches, [&](const Touch& t) { return t.id == e.finger; });
        if (!primary || !s.held) break;
        s.position = {e.x, e.y, 0};
        s.up = true;
        s.held = false;
        SceneObject* pressed = s.pressed.get();
        s.pressed.Reset();
        if (!pressed || s.cancelled || s.dragged) break;
        if (s.route == PressRoute::OnTap) {
          // This time limit applies to the OnTap route alone; under Deliver a long press without a
          // drag still clicks.
          if (world.time() - s.pressTime > kTapSeconds) break;
          SendToItems(pressed, false);
          // The down call just sent may have switched the object off, and then no click follows.
          if (!pressed->activeInTree()) break;
        }
        // Picking again at the release point means an object that now covers the pressed one
        // prevents the click.
        BoxCollider* hit = Pick(s.position);
        if (hit && hit->sceneObject() == pressed) SendToItems(pressed, true);
        break;
      }
    }
  }
  // The ids must match in order, or the spread of one pair of fingers would be compared with that
  // of another.
  if (twoBefore && s.touches.size() >= 2 && s.touches[0].id == a0.id && s.touches[1].id == b0.id) {
    const Touch &a = s.touches[0], &b = s.touches[1];
    const float before = Spread(a0, b0), now = Spread(a, b);
    s.pinch.active = true;
    s.pinch.center = (a.position + b.position) * 0.5f;
    s.pinch.centerMove = s.pinch.center - (a0.position + b0.position) * 0.5f;
    // A spread growing from 100 to 150 pixels gives 1.5. Spreads of a pixel or less give 1, which
    // avoids dividing by almost nothing.
    s.pinch.scale = before > 1 && now > 1 ? now / before : 1;
  } else if (s.touches.size() >= 2) {
    // The pair is new this frame, so there is no earlier spread or midpoint to compare with.
    s.pinch.active = true;
    s.pinch.center = (s.touches[0].position + s.touches[1].position) * 0.5f;
  }
}

}  // namespace engine
