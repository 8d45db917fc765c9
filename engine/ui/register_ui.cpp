/*
 * Hands one registry to each UI component type in turn, so that each type's own Register describes
 * what it exposes by name.
 */
#include "engine/ui/register_ui.h"

#include "engine/scene/type_registry.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widgets.h"
#include "engine/ui/web_view.h"

namespace engine {

void RegisterUITypes(TypeRegistry& r) {
  UINode::Register(r);
  UIRoot::Register(r);
  UIImage::Register(r);
  UIRichText::Register(r);
  UIButton::Register(r);
  UIGroup::Register(r);
  UITextInput::Register(r);
  UIList::Register(r);
  WebView::Register(r);
  UIPanel::Register(r);
}

}  // namespace engine
