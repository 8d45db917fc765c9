#pragma once

namespace engine {

class SceneObject;

// Where a widget sits in the UI tree, as the widgets ask it.
// The object a package component was created as: the topmost one under the UI root.
SceneObject* UIComponentRoot(SceneObject* obj);
// Whether the object is inside a list a finger is dragging: a tap there is a scroll.
bool InDraggedUIList(SceneObject* obj);
// The UI root's scale, 1 without a root.
float UIRootScale();

}  // namespace engine
