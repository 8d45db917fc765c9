#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Native dialogs. In a window the message box is SDL's own (modal, like the
// platform's); in headless runs it waits for a scripted answer through
// Harness::AnswerNextDialog.
class Dialogs {
 public:
  // Called with the label of the pressed button, or "" when a cancellable box
  // was dismissed. Returns an error text when no box could be shown.
  using Callback = std::function<void(const std::string& pressedLabel)>;
  static std::optional<std::string> ShowMessageBox(const std::string& title, const std::string& message,
                                                   const std::vector<std::string>& buttons, bool cancellable,
                                                   Callback callback);
  // Boxes waiting for a scripted answer (headless runs).
  static int PendingCount();
  static std::optional<std::string> PendingTitle();
  // Drops waiting boxes without answering them (a new run starts clean).
  static void Clear();
};

// Shorthand for Dialogs::ShowMessageBox.
std::optional<std::string> ShowMessageBox(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& buttons, bool cancellable,
                                          Dialogs::Callback callback);

}  // namespace engine
