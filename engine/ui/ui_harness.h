#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {

// What tests and scripts find in the UI: links by their visible text and
// scrollable panels by name.
class UIHarness {
 public:
  // Screen point in the middle of the first visible box of the first link
  // (of a rich text or a web view) whose visible text is `text`.
  static std::optional<Vec3> LinkPoint(const std::string& text);
  // Screen centre of the named active list or web view.
  static std::optional<Vec3> ScrollablePoint(const std::string& name);
};

}  // namespace engine
