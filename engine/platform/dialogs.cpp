/*
 * Turns message box and prompt requests into one Spec and opens it on the DialogOverlay, which
 * holds the waiting dialogs; nothing is stored here. An error text goes to the log and back to the
 * caller, while an empty optional means the dialog was opened.
 */
#include "engine/platform/dialogs.h"

#include "engine/core/log.h"
#include "engine/ui/dialog_overlay.h"

namespace engine {
namespace {

std::optional<std::string> Show(DialogOverlay::Spec spec, const char* kind) {
  // Logged first, since the move below may leave the spec's texts empty.
  Log::Info(std::string(kind) + " \"" + spec.caption + "\"" + (spec.message.empty() ? "" : ": " + spec.message));
  auto err = DialogOverlay::Get().Open(std::move(spec));
  if (err) Log::Warning(std::string(kind) + " not shown: " + *err);
  return err;
}

}  // namespace

std::optional<std::string> Dialogs::ShowMessageBox(const std::string& title, const std::string& message,
                                                   const std::vector<std::string>& buttons, bool cancellable,
                                                   Callback callback) {
  DialogOverlay::Spec spec;
  spec.caption = title;
  spec.message = message;
  spec.buttons = buttons;
  spec.cancellable = cancellable;
  // The overlay's callback takes two texts and a message box needs only the label. Without a
  // callback the field stays empty, since wrapping an empty one would throw when called.
  if (callback) spec.callback = [cb = std::move(callback)](const std::string& label, const std::string&) { cb(label); };
  return Show(std::move(spec), "message box");
}

std::optional<std::string> Dialogs::ShowPrompt(const std::string& caption, const std::string& message,
                                               const std::vector<std::string>& buttons, bool cancellable,
                                               PromptCallback callback) {
  DialogOverlay::Spec spec;
  spec.prompt = true;
  spec.caption = caption;
  spec.message = message;
  spec.buttons = buttons;
  spec.cancellable = cancellable;
  // A prompt's callback needs no wrapper and is passed on as it is, empty or not.
  spec.callback = std::move(callback);
  return Show(std::move(spec), "prompt");
}

int Dialogs::PendingCount() { return DialogOverlay::Get().count(); }

std::optional<std::string> Dialogs::PendingTitle() { return DialogOverlay::Get().topCaption(); }

void Dialogs::Clear() { DialogOverlay::Get().Clear(); }

std::optional<std::string> ShowMessageBox(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& buttons, bool cancellable,
                                          Dialogs::Callback callback) {
  return Dialogs::ShowMessageBox(title, message, buttons, cancellable, std::move(callback));
}

}  // namespace engine
