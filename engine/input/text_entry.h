#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine {

// Whether a text field has the focus and where it sits on the screen (pixels,
// y down). The platform back end follows it each frame: it starts the
// system's text input (IME, a phone's on-screen keyboard) while a field has
// the focus, places the IME's candidate window under the field, and stops it
// when none has.
class TextEntry {
 public:
  static void Focus(const Rect& screenRect);
  static void Blur();
  static std::optional<Rect> focused();
};

}  // namespace engine
