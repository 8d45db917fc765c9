/*
 * Shows or hides a set of sibling objects together by matching their names against the group's
 * member list.
 */
#include "engine/ui/ui_group.h"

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

void UIGroup::SetVisible(bool visible) {
  // Stored before the parent is looked up, so visible() reports the last request even when there
  // was nothing to switch.
  visible_ = visible;
  SceneObject* parent = sceneObject() ? sceneObject()->parent() : nullptr;
  if (!parent) return;
  // All siblings sharing a listed name switch; a name without a match is skipped.
  for (const auto& m : members)
    for (const auto& ch : parent->children())
      if (ch->name() == m) ch->SetActive(visible);
}

void UIGroup::Register(TypeRegistry& r) {
  r.Type<UIGroup>().Method("SetVisible", &UIGroup::SetVisible).SafeForDownload();
}

}  // namespace engine
