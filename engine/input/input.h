#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class GameObject;
class BoxCollider;

// Pointer and back-key state as components read it, fed by the platform back
// end and by the simulation harness through the same queue. Positions are
// screen pixels, y down from the top-left corner; only the first finger counts.
class Input {
 public:
  // Text is typed text (a keyboard, an IME's committed text, a phone's
  // keyboard); Composition is an IME's text still being composed; Erase is
  // the backspace key; Submit the return key.
  enum class EventKind { Press, Release, Move, Back, Text, Composition, Erase, Submit, Wheel };
  struct Event {
    EventKind kind;
    float x = 0, y = 0;
    std::string text;
    float dy = 0;  // wheel: pixels, positive scrolls the content up
  };

  // Hooks the dispatch into the world's input phase and clears all state.
  static void Install(World& world);
  static void Queue(const Event& e);
  static void QueuePress(float x, float y) { Queue({EventKind::Press, x, y, {}}); }
  static void QueueRelease(float x, float y) { Queue({EventKind::Release, x, y, {}}); }
  static void QueueMove(float x, float y) { Queue({EventKind::Move, x, y, {}}); }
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

  // The collider a press at this screen point goes to: the one nearest the
  // camera (smallest z), then the higher sorting order of the object's
  // sprite, then the later one in hierarchy order.
  static BoxCollider* Pick(const Vec3& screen);

  // One frame's dispatch; run by the world in its input phase.
  static void Dispatch(World& world);
};

}  // namespace engine
