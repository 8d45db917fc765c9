#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class SceneObject;
class BoxCollider;

// Pointer and back-key state as components read it, fed by the platform back
// end and by the simulation harness through the same queue. Positions are
// screen pixels, y down from the top-left corner. The first finger down (or
// the mouse) is the pointer that taps; further fingers only make gestures.
class Input {
 public:
  // Finger id of the mouse; touch fingers carry their own ids.
  static constexpr long long kMouse = -1;
  // Text is typed text (a keyboard, an IME's committed text, a phone's
  // keyboard); Composition is an IME's text still being composed; Erase is
  // the backspace key; Submit the return key.
  // Zoom is a pinch that arrives as one number (a trackpad's ctrl+wheel, a
  // system gesture): factor in dy, about x, y.
  enum class EventKind { Press, Release, Move, Back, Text, Composition, Erase, Submit, Wheel, Zoom };
  struct Event {
    EventKind kind;
    float x = 0, y = 0;
    std::string text;
    float dy = 0;  // wheel: pixels, positive scrolls the content up; zoom: the factor
    long long finger = kMouse;
  };

  // One finger (or the mouse button) held down.
  struct Touch {
    long long id = kMouse;
    Vec3 position{}, start{};
  };
  // Two held fingers, between the last frame and this one.
  struct Pinch {
    bool active = false;
    Vec3 center{};      // midpoint now
    Vec3 centerMove{};  // how far the midpoint moved this frame
    float scale = 1;    // finger spread now over the spread a frame ago
  };

  // What happens to a press on a tap item: sent at once (the usual), held
  // back until the pointer lifts and sent then only when the press stayed a
  // tap (down and click together), or dropped.
  enum class PressRoute { Deliver, OnTap, Drop };
  // Asked before a press reaches the item under it (hit may be null). One gate
  // at a time; an empty function removes it.
  using PressGate = std::function<PressRoute(const Vec3& screen, SceneObject* hit)>;
  static void SetPressGate(PressGate gate);

  // A press is a tap while the pointer stays within this many pixels of where
  // it landed (scaled with the screen) and lifts within kTapSeconds.
  static float TapSlop();
  static constexpr float kTapSeconds = 0.8f;

  // Hooks the dispatch into the world's input phase and clears all state.
  static void Install(World& world);
  static void Queue(const Event& e);
  static void QueuePress(float x, float y, long long finger = kMouse) {
    Queue({EventKind::Press, x, y, {}, 0, finger});
  }
  static void QueueRelease(float x, float y, long long finger = kMouse) {
    Queue({EventKind::Release, x, y, {}, 0, finger});
  }
  static void QueueMove(float x, float y, long long finger = kMouse) {
    Queue({EventKind::Move, x, y, {}, 0, finger});
  }
  static void QueueZoom(float x, float y, float factor) { Queue({EventKind::Zoom, x, y, {}, factor}); }
  static void QueueBack() { Queue({EventKind::Back, 0, 0, {}}); }
  static void QueueText(const std::string& text) { Queue({EventKind::Text, 0, 0, text}); }
  static void QueueComposition(const std::string& text) { Queue({EventKind::Composition, 0, 0, text}); }
  static void QueueErase() { Queue({EventKind::Erase, 0, 0, {}}); }
  static void QueueSubmit() { Queue({EventKind::Submit, 0, 0, {}}); }
  static void QueueWheel(float x, float y, float dy) { Queue({EventKind::Wheel, x, y, {}, dy}); }

  // A modal layer (the dialogs) sees every event first; the events it takes
  // never reach the scene. One layer at a time; an empty function removes it.
  using ModalFilter = std::function<bool(const Event&)>;
  static void SetModalFilter(ModalFilter filter);

  static Vec3 mousePosition();
  // Button 0 (the finger or the left mouse button).
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetBackKeyDown();
  // Text typed this frame that no modal layer took.
  static const std::string& inputString();
  // Backspace presses of this frame that no modal layer took.
  static int erasedCount();
  // Wheel movement of this frame, in pixels; positive moves content up.
  static float wheelDelta();
  // Zoom factor of this frame's zoom events (1 when none) and where the last was.
  static float zoomFactor();
  static Vec3 zoomPosition();
  // Fingers held now (the mouse button counts as one), oldest first.
  static const std::vector<Touch>& touches();
  static Pinch pinch();
  // The tapping pointer moved past the tap slop since its press: a drag, so
  // its release is no tap.
  static bool dragging();
  // Where the tapping pointer landed, and the move since the last frame.
  static Vec3 pressPosition();
  static Vec3 pointerMove();

  // The collider a press at this screen point goes to: the one nearest the
  // camera (smallest z), then the higher draw order of the object's
  // sprite, then the later one in tree order.
  static BoxCollider* Pick(const Vec3& screen);

  // One frame's dispatch; run by the world in its input phase.
  static void Dispatch(World& world);
};

}  // namespace engine
