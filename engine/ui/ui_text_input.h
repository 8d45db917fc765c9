#pragma once

#include <string>

#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// A focusable one-line field. Text entry (the keyboard, an IME, a digit pad)
// feeds the focused one through Insert and Backspace.
class UITextInput : public Component {
  TS_COMPONENT(UITextInput)
 public:
  std::string placeholder;
  int maxLength = 64;  // characters

  const std::string& text() const { return field_.text(); }
  void SetText(const std::string& t);
  void Insert(const std::string& utf8);
  void Backspace();
  void Focus();
  void Blur();
  bool focused() const;
  static UITextInput* Focused();

  void OnClick() { Focus(); }
  static void Register(TypeRegistry& r);

 protected:
  void OnCreate() override { Show(); }
  // The focused field takes what the keyboard, an IME or a phone's keyboard typed this frame.
  void Update() override;
  void OnDeactivate() override { Blur(); }
  void OnRemove() override;

 private:
  void Show();
  text::TextField field_;
};

}  // namespace engine
