/*
 * Answers where a widget sits by walking its parent links, keeping nothing between calls.
 */
#include "engine/ui/ui_widget_tree.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_node.h"

namespace engine {

SceneObject* UIComponentRoot(SceneObject* obj) {
  SceneObject* top = obj;
  // A null obj gives null, and the root's own object gives itself.
  for (SceneObject* o = obj; o && !o->Get<UIRoot>(); o = o->parent()) top = o;
  return top;
}

bool InDraggedUIList(SceneObject* obj) {
  for (SceneObject* o = obj; o; o = o->parent())
    if (auto* l = o->Get<UIList>(); l && l->dragging()) return true;
  return false;
}

float UIRootScale() {
  UIRoot* r = UIRoot::Find();
  return r ? r->scale() : 1.0f;
}

}  // namespace engine
