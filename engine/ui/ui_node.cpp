/*
 * Keeps each UI object's transform and colliders in step with a box in design units, and moves or
 * resizes boxes when what they are anchored to changes. The setters write the box and call Apply,
 * which goes down the tree; Relayout works out a box from the sizes recorded by AddAnchor, then
 * goes on to the children. The root fits the design size to the screen in Refresh and starts a
 * Relayout when its own size changed. Anchors must therefore be added while the node and its
 * targets have their designed sizes.
 */
#include "engine/ui/ui_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings.h"
#include "engine/input/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"

namespace engine {

UINode* UINode::Of(const SceneObject* obj) { return obj ? obj->Get<UINode>() : nullptr; }

UINode* UINode::parentNode() const { return sceneObject() ? Of(sceneObject()->parent()) : nullptr; }

void UINode::SetPosition(float nx, float ny) {
  if (SceneObject* o = sceneObject()) o->DrawChanged();
  x = nx;
  y = ny;
  Apply();
}

void UINode::SetSize(float w, float h) {
  if (SceneObject* o = sceneObject()) o->DrawChanged();
  width = std::max(0.0f, w);
  height = std::max(0.0f, h);
  Apply();
  if (!sceneObject()) return;
  for (const auto& ch : sceneObject()->children())
    if (UINode* n = Of(ch.get())) n->Relayout();
}

void UINode::SetPivot(float px, float py) {
  if (SceneObject* o = sceneObject()) o->DrawChanged();
  pivotX = std::clamp(px, 0.0f, 1.0f);
  pivotY = std::clamp(py, 0.0f, 1.0f);
  Apply();
}

// Turns the y-down pivot into a y-up corner: a 100 by 40 box with pivot (0.5, 0.25) starts at
// (-50, -30) and reaches up to 10.
Rect UINode::LocalRect() const { return {-pivotX * width, -(1 - pivotY) * height, width, height}; }

void UINode::Apply() {
  SceneObject* obj = sceneObject();
  if (!obj) return;
  // The parent's top-left corner in its own local units.
  float px = 0, py = 0;
  if (UINode* p = parentNode()) {
    px = -p->pivotX * p->width;
    py = p->pivotY * p->height;
  }
  const Vec3 old = obj->transform().localPosition();
  // Flips y and adds the pivot back: under a parent with pivot 0, a 100 by 40 box at (10, 20) with
  // pivot 0.5 gets its origin at (60, -40). The old z is kept, as the box has no depth.
  obj->transform().SetLocalPosition({px + x + pivotX * width, py - (y + pivotY * height), old.z});
  const Rect r = LocalRect();
  for (BoxCollider* c : obj->GetAll<BoxCollider>()) {
    c->center = {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    c->size = {r.width, r.height, 0};
  }
  // A child's place depends on this node's pivot and size, so a change has to reach the whole
  // subtree.
  for (const auto& ch : obj->children())
    if (UINode* n = Of(ch.get())) n->Apply();
}

Rect UINode::ScreenRect() const {
  const Rect r = LocalRect();
  const Transform& t = sceneObject()->transform();
  const View v = Camera::CurrentView();
  const Vec3 a = v.WorldToScreen(t.LocalToWorld({r.x, r.y, 0}));
  const Vec3 b = v.WorldToScreen(t.LocalToWorld({r.x + r.width, r.y + r.height, 0}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect UINode::TargetRect(bool toRoot) const {
  UINode* p = parentNode();
  if (!toRoot || !p) return p ? Rect{0, 0, p->width, p->height} : Rect{};
  // The root's box seen from the parent: minus the parent's offset inside it.
  float ax = 0, ay = 0;
  UINode* top = p;
  // Adds up the offsets below the top node, whose own x and y do not count. A parent at (30, 20)
  // in a panel at (100, 50) under the root gives a box starting at (-130, -70).
  for (UINode* n = p; n; n = n->parentNode()) {
    top = n;
    if (n->parentNode()) {
      ax += n->x;
      ay += n->y;
    }
  }
  return {-ax, -ay, top->width, top->height};
}

void UINode::AddAnchor(const UIAnchor& r) {
  anchors_.push_back(r);
  // Relayout starts from these recorded boxes and not from its last result, so repeated resizes do
  // not build up error.
  kept_.push_back({r, {x, y, width, height}, TargetRect(r.toRoot)});
}

void UINode::Relayout() {
  if (SceneObject* o = sceneObject()) o->DrawChanged();
  if (!kept_.empty()) {
    float nx = x, ny = y, nw = width, nh = height;
    bool left = false, top = false;
    // Looked up first because Right and Bottom depend on it: alone they move the box, together
    // with Left or Top they stretch it.
    for (const Kept& k : kept_) {
      if (k.anchor.kind == UIAnchorKind::Left) left = true;
      if (k.anchor.kind == UIAnchorKind::Top) top = true;
    }
    // Sizes come before positions, since the second pass reads nw and nh.
    for (const Kept& k : kept_) {
      const Rect t = TargetRect(k.anchor.toRoot);
      const Rect& d = k.target;
      const Rect& s = k.self;
      switch (k.anchor.kind) {
        case UIAnchorKind::Width:
          nw = s.width + (t.width - d.width);
          break;
        case UIAnchorKind::Height:
          nh = s.height + (t.height - d.height);
          break;
        default:
          break;
      }
    }
    for (const Kept& k : kept_) {
      const Rect t = TargetRect(k.anchor.toRoot);
      const Rect& d = k.target;
      const Rect& s = k.self;
      switch (k.anchor.kind) {
        case UIAnchorKind::Left:
          nx = t.x + (s.x - d.x);
          break;
        case UIAnchorKind::Top:
          ny = t.y + (s.y - d.y);
          break;
        case UIAnchorKind::Right: {
          // Keeps the gap to the target's right edge. A box at x 800, 100 wide, in a target of 960
          // leaves 60; at 1200 its edge goes to 1140, so x becomes 1040, or with Left the width
          // becomes 340.
          const float right = (t.x + t.width) - ((d.x + d.width) - (s.x + s.width));
          if (left) {
            nw = right - nx;
          } else {
            nx = right - nw;
          }
          break;
        }
        case UIAnchorKind::Bottom: {
          const float bottom = (t.y + t.height) - ((d.y + d.height) - (s.y + s.height));
          if (top) {
            nh = bottom - ny;
          } else {
            ny = bottom - nh;
          }
          break;
        }
        case UIAnchorKind::Center:
          nx = (t.x + t.width * 0.5f) + ((s.x + s.width * 0.5f) - (d.x + d.width * 0.5f)) - nw * 0.5f;
          break;
        case UIAnchorKind::Middle:
          ny = (t.y + t.height * 0.5f) + ((s.y + s.height * 0.5f) - (d.y + d.height * 0.5f)) - nh * 0.5f;
          break;
        default:
          break;
      }
    }
    x = nx;
    y = ny;
    width = std::max(0.0f, nw);
    height = std::max(0.0f, nh);
    Apply();
  }
  // Children follow even when this node has no anchors, because they may be anchored to the root.
  if (!sceneObject()) return;
  for (const auto& ch : sceneObject()->children())
    if (UINode* n = Of(ch.get())) n->Relayout();
}

void UINode::Register(TypeRegistry& r) {
  r.Type<UINode>()
      .Field("x", &UINode::x)
      .Field("y", &UINode::y)
      .Field("width", &UINode::width)
      .Field("height", &UINode::height)
      .Field("pivotX", &UINode::pivotX)
      .Field("pivotY", &UINode::pivotY)
      .SafeForDownload();
}

UIRoot* UIRoot::Find() {
  World* w = World::Current();
  if (!w) return nullptr;
  for (const auto& r : w->roots())
    if (!r->removeRequested())
      if (auto* root = r->Get<UIRoot>()) return root;
  return nullptr;
}

UIRoot* UIRoot::Get() {
  if (UIRoot* r = Find()) return r;
  if (!World::Current()) return nullptr;
  SceneObject* obj = SceneObject::Create("UIRoot");
  obj->Add<UINode>();
  auto* root = obj->Add<UIRoot>();
  root->Refresh();
  return root;
}

Vec2 UIRoot::ScreenToLocal(const Vec3& screen) const {
  return {screen.x / scale_, (static_cast<float>(Screen::height()) - screen.y) / scale_};
}

Vec3 UIRoot::LocalToScreen(const Vec2& local) const {
  return {local.x * scale_, static_cast<float>(Screen::height()) - local.y * scale_, 0};
}

void UIRoot::Refresh() {
  const Settings& s = Settings::Get();
  const float dw = static_cast<float>(std::clamp<long long>(s.GetInt("ui.designWidth", 960), 16, 8192));
  const float dh = static_cast<float>(std::clamp<long long>(s.GetInt("ui.designHeight", 640), 16, 8192));
  const float sw = static_cast<float>(std::max(1, Screen::width()));
  const float sh = static_cast<float>(std::max(1, Screen::height()));
  // The smaller ratio keeps the whole design on screen and the root grows along the other axis:
  // 960 by 640 on 1920 by 1080 gives 1.6875 and a size of about 1138 by 640.
  scale_ = std::min(sw / dw, sh / dh);
  const Vec2 size{sw / scale_, sh / scale_};
  const View v = Camera::CurrentView();
  Vec3 corner = v.ScreenToWorld({0, sh, 0});
  corner.z = static_cast<float>(s.GetDouble("ui.z", -50));
  SceneObject* obj = sceneObject();
  obj->transform().SetPosition(corner);
  const float unit = scale_ / v.pixelsPerUnit();
  obj->transform().SetLocalScale({unit, unit, 1});
  UINode* node = UINode::Of(obj);
  // Pivot (0, 1) puts the origin on the lower-left corner. The fields are written directly because
  // SetSize would call Apply, which would replace the position just set with one worked out from x
  // and y.
  if (node && (size.x != size_.x || size.y != size_.y)) {
    size_ = size;
    node->pivotX = 0;
    node->pivotY = 1;
    node->width = size.x;
    node->height = size.y;
    for (const auto& ch : obj->children())
      if (UINode* n = UINode::Of(ch.get())) n->Relayout();
  }
}

void UIRoot::Register(TypeRegistry& r) { r.Type<UIRoot>(); }

}  // namespace engine
