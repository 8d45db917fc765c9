#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/input/input.h"

namespace engine {

// What the simulation harness and --script share: where to tap for an
// object, and how a scripted answer reaches a dialog (through real input).
class Harness {
 public:
  // Screen point of the centre of the named active object's collider (the
  // object's position when it has none); empty when there is no such object.
  static std::optional<Vec3> ScreenPointOf(const std::string& objectName);
  static Vec3 WorldToScreen(const Vec3& world);

  // Answers the top dialog as a finger would: queues TEXT typed into its
  // field, then a press on the button of that label (the back key for "" on
  // a cancellable dialog). The release must follow at releaseAt one frame
  // later (none for the back key); an error says why no answer could be queued.
  using DialogAnswer = Result<std::optional<Vec3>>;
  static DialogAnswer QueueDialogAnswer(const std::string& label, const std::optional<std::string>& text);
  // Gestures as the input events of successive frames, one batch a frame.
  // A pinch: two fingers about a screen point, their spread scaled by factor.
  using Frames = std::vector<std::vector<Input::Event>>;
  static Frames PinchFrames(float x, float y, float factor, int frames = 12);
  // A one-finger drag: pressed at the first point, moved, released at the second.
  static Frames DragFrames(float x0, float y0, float x1, float y1, int frames = 10);

  // Queues typed text for the focused field; an error when none has the focus.
  static Status QueueTyping(const std::string& text);
};

}  // namespace engine
