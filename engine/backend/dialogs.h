#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// The message box and the prompt the game shows. Both are drawn by the engine
// as a modal layer over the scene (engine/backend/dialog_overlay.h), so a window
// and a headless run behave alike: the callback runs later, from the frame
// in which the button is tapped, never inside the Show call.
//
// Several dialogs may be open; the newest is on top and takes every tap, key
// and typed text until it closes. The back key dismisses a cancellable one.
class Dialogs {
 public:
  // The label of the pressed button, or "" when a cancellable box was dismissed.
  using Callback = std::function<void(const std::string& pressedLabel)>;
  // For a prompt also the text typed into its field ("" when dismissed).
  using PromptCallback = std::function<void(const std::string& pressedLabel, const std::string& text)>;

  // An error when nothing could be shown (no way to close it, too many open).
  static Status ShowMessageBox(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons, bool cancellable, Callback callback);
  // A prompt with one text field and a digit pad under it.
  static Status ShowPrompt(const std::string& caption, const std::string& message,
                           const std::vector<std::string>& buttons, bool cancellable,
                           PromptCallback callback);

  static int PendingCount();
  // Caption of the dialog on top, the one that takes the next answer.
  static std::optional<std::string> PendingTitle();
  // Closes every dialog without calling back (a new run starts clean).
  static void Clear();
};

// Shorthand for Dialogs::ShowMessageBox.
Status ShowMessageBox(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons, bool cancellable, Dialogs::Callback callback);

}  // namespace engine
