/*
 * Packs both kinds of dialog into one DialogOverlay::Request and hands it to the overlay, which
 * holds the open dialogs; no state is kept here. The two Dialogs::Show functions end in the local
 * Show, which logs the request and any refusal and returns the overlay's Status to the caller. The
 * queries and Clear forward to that same overlay.
 */
#include "engine/backend/dialogs.h"

#include "engine/backend/dialog_overlay.h"
#include "engine/core/log.h"

namespace engine {
namespace {

Status Show(DialogOverlay::Request request, const char* kind) {
  // Logged before Open, since the move there gives the caption and message away.
  Log::Info(std::string(kind) + " \"" + request.caption + "\"" +
            (request.message.empty() ? "" : ": " + request.message));
  Status err = DialogOverlay::Get().Open(std::move(request));
  if (!err.ok()) Log::Warning(std::string(kind) + " not shown: " + err.error());
  return err;
}

}  // namespace

Status Dialogs::ShowMessageBox(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons, bool cancellable, Callback callback) {
  DialogOverlay::Request request;
  request.caption = title;
  request.message = message;
  request.buttons = buttons;
  request.cancellable = cancellable;
  // An empty callback stays empty: wrapped in the lambda it would look callable and throw
  // std::bad_function_call when run.
  if (callback)
    request.callback = [cb = std::move(callback)](const std::string& label, const std::string&) {
      cb(label);
    };
  return Show(std::move(request), "message box");
}

Status Dialogs::ShowPrompt(const std::string& caption, const std::string& message,
                           const std::vector<std::string>& buttons, bool cancellable,
                           PromptCallback callback) {
  DialogOverlay::Request request;
  // Request defaults to a message box, so only this flag makes it a prompt.
  request.prompt = true;
  request.caption = caption;
  request.message = message;
  request.buttons = buttons;
  request.cancellable = cancellable;
  request.callback = std::move(callback);
  return Show(std::move(request), "prompt");
}

int Dialogs::PendingCount() { return DialogOverlay::Get().count(); }

std::optional<std::string> Dialogs::PendingTitle() { return DialogOverlay::Get().topCaption(); }

void Dialogs::Clear() { DialogOverlay::Get().Clear(); }

Status ShowMessageBox(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons, bool cancellable, Dialogs::Callback callback) {
  return Dialogs::ShowMessageBox(title, message, buttons, cancellable, std::move(callback));
}

}  // namespace engine
