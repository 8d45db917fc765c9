#include "engine/platform/dialogs.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

#include "engine/app/harness.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct PendingBox {
  std::string title;
  std::vector<std::string> buttons;
  bool cancellable = false;
  Dialogs::Callback callback;
};

std::deque<PendingBox>& Pending() {
  static std::deque<PendingBox> boxes;
  return boxes;
}

bool Windowed() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string d = driver;
  return d != "dummy" && d != "offscreen";
}

// Answers the oldest waiting box with the button of that label ("" dismisses a
// cancellable one); false when no box takes the answer.
bool AnswerPending(const std::string& label) {
  auto& boxes = Pending();
  if (boxes.empty()) {
    Log::Warning("dialog answer \"" + label + "\": no dialog is open");
    return false;
  }
  PendingBox& box = boxes.front();
  const bool isButton = std::find(box.buttons.begin(), box.buttons.end(), label) != box.buttons.end();
  if (!isButton && !(label.empty() && box.cancellable)) {
    Log::Warning("dialog \"" + box.title + "\" has no button \"" + label + "\"");
    return false;
  }
  PendingBox taken = std::move(box);
  boxes.pop_front();
  Log::Info("dialog \"" + taken.title + "\": \"" + label + "\"");
  if (taken.callback) taken.callback(label);
  return true;
}

std::optional<std::string> ShowNative(const std::string& title, const std::string& message,
                                      const std::vector<std::string>& buttons, bool cancellable,
                                      const Dialogs::Callback& callback) {
  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
  }
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = SDL_GetKeyboardFocus();
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  for (;;) {
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::string("message box: ") + SDL_GetError();
    if (pressed >= 0 && pressed < static_cast<int>(buttons.size())) {
      if (callback) callback(buttons[static_cast<size_t>(pressed)]);
      return std::nullopt;
    }
    // Closed without a button: a box that may not be cancelled comes back.
    if (cancellable || buttons.empty()) {
      if (callback) callback("");
      return std::nullopt;
    }
  }
}

}  // namespace

std::optional<std::string> Dialogs::ShowMessageBox(const std::string& title, const std::string& message,
                                                   const std::vector<std::string>& buttons, bool cancellable,
                                                   Callback callback) {
  Log::Info("message box \"" + title + "\"" + (message.empty() ? "" : ": " + message));
  if (Windowed()) return ShowNative(title, message, buttons, cancellable, callback);
  Harness::SetDialogResponder(AnswerPending);
  Pending().push_back({title, buttons, cancellable, std::move(callback)});
  return std::nullopt;
}

int Dialogs::PendingCount() { return static_cast<int>(Pending().size()); }

std::optional<std::string> Dialogs::PendingTitle() {
  if (Pending().empty()) return std::nullopt;
  return Pending().front().title;
}

void Dialogs::Clear() { Pending().clear(); }

std::optional<std::string> ShowMessageBox(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& buttons, bool cancellable,
                                          Dialogs::Callback callback) {
  return Dialogs::ShowMessageBox(title, message, buttons, cancellable, std::move(callback));
}

}  // namespace engine
