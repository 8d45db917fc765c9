#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class SceneObject;

// How a node follows its parent or the UI root when their size changes.
enum class UIAnchorKind { Left, Right, Top, Bottom, Center, Middle, Width, Height };

struct UIAnchor {
  bool toRoot = false;  // else to the parent node
  UIAnchorKind kind = UIAnchorKind::Left;
};

// The box of one UI object, in design units of the UI root. x, y place the
// box's top-left corner from the parent's top-left corner, y down; the pivot
// (0..1 from the top-left) is where the object's own origin sits, so scaling
// tweens turn about it.
class UINode : public Component {
  TS_COMPONENT(UINode)
 public:
  float x = 0, y = 0, width = 0, height = 0;
  float pivotX = 0, pivotY = 0;

  void SetPosition(float nx, float ny);
  void SetSize(float w, float h);
  // Moves the origin to the new pivot; the box stays where it is.
  void SetPivot(float px, float py);
  // Places the object's transform from the box and lays its children out again.
  void Apply();

  // Local rectangle of the box about the origin (x, y of the lower-left corner, y up).
  Rect LocalRect() const;
  // Screen rectangle (pixels, y down) of the box, ignoring rotation.
  Rect ScreenRect() const;
  UINode* parentNode() const;

  // Relations are kept against the sizes the node and its targets have when they are added.
  void AddAnchor(const UIAnchor& r);
  const std::vector<UIAnchor>& anchors() const { return anchors_; }
  // Re-applies the anchors after the targets changed size.
  void Relayout();

  static UINode* Of(const SceneObject* obj);
  static void Register(TypeRegistry& r);

 private:
  struct Kept {
    UIAnchor anchor;
    Rect self;    // the node's box when the anchor was added
    Rect target;  // the target's box, in the parent's coordinates, then
  };
  Rect TargetRect(bool toRoot) const;
  std::vector<UIAnchor> anchors_;
  std::vector<Kept> kept_;
};

// The screen-space parent of every UI object of a scene: its origin sits on
// the screen's lower-left corner, its local units are design units (the
// design resolution in settings, fitted whole inside the screen), y up.
class UIRoot : public Component {
  TS_COMPONENT(UIRoot)
 public:
  // The current scene's root, made on first use.
  static UIRoot* Get();
  static UIRoot* Find();

  float scale() const { return scale_; }  // screen pixels per design unit
  Vec2 size() const { return size_; }     // design units
  // Screen pixels (y down from the top-left) <-> root-local design units (y up from the lower-left).
  Vec2 ScreenToLocal(const Vec3& screen) const;
  Vec3 LocalToScreen(const Vec2& local) const;
  // Follows the camera and the screen; lays the tree out again when the size changed.
  void Refresh();

  static constexpr int kDrawOrder = 1000;
  static void Register(TypeRegistry& r);

 protected:
  void Update() override { Refresh(); }

 private:
  float scale_ = 1;
  Vec2 size_{0, 0};
};

}  // namespace engine
