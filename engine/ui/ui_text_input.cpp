/*
 * Runs one-line text fields that share a single focus slot. A click puts the field's object in the
 * slot, and on each Update the field found there passes the frame's typed text to Insert and its
 * erasures to Backspace. Those change field_ and then call Show, which writes the result into the
 * UIRichText on the same object. Blur empties the slot and ends text entry; removal and
 * deactivation both go through it.
 */
#include "engine/ui/ui_text_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/render/camera.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widget_tree.h"
#include "engine/ui/ui_widgets.h"
#include "engine/ui/web_view.h"

namespace engine {

namespace {
Ref<SceneObject>& FocusedField() {
  static Ref<SceneObject> f;
  return f;
}
}  // namespace

void UITextInput::SetText(const std::string& t) {
  field_.Clear();
  Insert(t);
  if (t.empty()) Show();
}

// Control characters and broken sequences never enter a field.
void UITextInput::Insert(const std::string& utf8) {
  // The limit is handed over before each insertion, so a maxLength changed at run time holds from
  // the next one.
  field_.SetMaxChars(maxLength);
  field_.Insert(utf8);
  Show();
}

void UITextInput::Backspace() {
  if (field_.empty()) return;
  field_.Backspace();
  Show();
}

void UITextInput::Focus() { FocusedField().Reset(sceneObject()); }

void UITextInput::Blur() {
  // A field without focus must leave text entry alone, or removing it would end typing in another
  // field.
  if (!focused()) return;
  FocusedField().Reset();
  TextEntry::Blur();
}

void UITextInput::Update() {
  if (!focused()) return;
  if (const UINode* n = UINode::Of(sceneObject())) TextEntry::Focus(n->ScreenRect());
  if (!Input::inputString().empty()) Insert(Input::inputString());
  // Erasures come after insertions: "ab" typed with one erase in the same frame adds "a".
  for (int i = Input::erasedCount(); i > 0; --i) Backspace();
}

bool UITextInput::focused() const { return FocusedField().get() == sceneObject(); }

UITextInput* UITextInput::Focused() {
  SceneObject* o = FocusedField().get();
  return o && o->activeInTree() ? o->Get<UITextInput>() : nullptr;
}

void UITextInput::OnRemove() { Blur(); }

void UITextInput::Show() {
  auto* t = sceneObject() ? sceneObject()->Get<UIRichText>() : nullptr;
  if (!t) return;
  t->autoHeight = false;
  if (field_.empty()) {
    t->SetHtml("<font color=\"#999999\">" + UIRichText::Escape(placeholder) + "</font>");
  } else {
    t->SetText(field_.text());
  }
}

void UITextInput::Register(TypeRegistry& r) {
  r.Type<UITextInput>()
      .Field("placeholder", &UITextInput::placeholder)
      .Field("maxLength", &UITextInput::maxLength)
      .Method("OnClick", &UITextInput::OnClick)
      .SafeForDownload();
}

}  // namespace engine
