#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {

// What the simulation harness and --script share: where to tap for an
// object, and the hook through which scripted answers reach dialogs.
class Harness {
 public:
  // Screen point of the centre of the named active object's collider (the
  // object's position when it has none); empty when there is no such object.
  static std::optional<Vec3> ScreenPointOf(const std::string& objectName);
  static Vec3 WorldToScreen(const Vec3& world);

  // The dialog layer installs a responder; it answers the next dialog with
  // the button of this label and says whether it could.
  using DialogResponder = std::function<bool(const std::string& label)>;
  static void SetDialogResponder(DialogResponder responder);
  static bool AnswerNextDialog(const std::string& label);
};

}  // namespace engine
