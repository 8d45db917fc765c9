#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/dialogs.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

struct SDL_Renderer;

namespace engine {

// The modal layer that draws and runs the open dialogs in screen pixels, over
// everything the scene draws. It sees every input event before the scene
// (Input's modal filter) and takes them all while a dialog is open.
class DialogOverlay {
 public:
  // Bounds on what a caller may hand us; longer texts are cut.
  static constexpr int kMaxOpen = 8;
  static constexpr int kMaxButtons = 4;
  static constexpr size_t kMaxCaptionBytes = 256;
  static constexpr size_t kMaxMessageBytes = 4096;
  static constexpr size_t kMaxLabelBytes = 64;
  static constexpr int kMaxFieldChars = 64;

  struct Request {
    bool prompt = false;
    std::string caption;
    std::string message;
    std::vector<std::string> buttons;
    bool cancellable = false;
    Dialogs::PromptCallback callback;
  };

  static DialogOverlay& Get();

  // Installs the input filter; called once per run.
  void Install();
  // An error when the dialog cannot be shown (too many open, no way to close it).
  Status Open(Request request);
  void Clear();
  int count() const { return static_cast<int>(open_.size()); }
  std::optional<std::string> topCaption() const;
  // The message of the top dialog as it was asked for, for tests and scripts.
  std::optional<std::string> topMessage() const;

  // Takes the event when a dialog is open.
  bool Handle(const Input::Event& e);
  // Draws every open dialog, oldest first, over the frame.
  void Draw(SDL_Renderer* renderer, int width, int height);

  // Where a scripted answer presses: the centre of the top dialog's button of
  // that label, or the back key for "" on a cancellable one; an error says why
  // the answer cannot be given.
  struct Aim {
    std::optional<Vec3> point;
    bool back = false;
  };
  Result<Aim> AimAt(const std::string& label, bool withText) const;
  // The top dialog's field as it stands (typed text), for the harness.
  std::optional<std::string> topText() const;
  // Screen rectangles of the top dialog's parts, for tests that tap them.
  std::optional<Rect> ButtonRect(const std::string& label) const;
  std::optional<Rect> KeyRect(const std::string& key) const;  // "0".."9", "del"

  struct Dialog;
  struct Layout;

 private:
  DialogOverlay();
  ~DialogOverlay();
  void Close(size_t index, const std::string& label, bool dismissed);
  void FollowFocus();
  Layout& LayoutOf(Dialog& d) const;
  const Layout* TopLayout() const;
  std::vector<std::unique_ptr<Dialog>> open_;
  bool ownsFocus_ = false;
  unsigned long long nextId_ = 1;
};

}  // namespace engine
