/*
 * Turns a tap on a node into calls: first the handlers added in code, then the package's message,
 * sent with the object's name to the component's root.
 */
#include "engine/ui/ui_button.h"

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

void UIButton::OnClick() {
  if (InDraggedUIList(sceneObject())) return;
  // Runs over a copy, because a handler may add or clear handlers on this same button while the
  // loop is going.
  const auto handlers = handlers_;
  for (const auto& h : handlers) h();
  if (!clickMessage.empty())
    UIComponentRoot(sceneObject())->CallOnTree(clickMessage, Value(sceneObject()->name()));
}

void UIButton::Register(TypeRegistry& r) {
  r.Type<UIButton>().Method("OnClick", &UIButton::OnClick).SafeForDownload();
}

}  // namespace engine
