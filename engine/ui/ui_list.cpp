/*
 * Scrolls a long run of equal-sized items while keeping objects just for the indices in view.
 * Update turns drags and the wheel into SetScrollPosition calls, which clamp the offset and run
 * Refill; Refill moves objects between shown_ and pool_, creates one when the pool is empty, and
 * places them. The item renderer runs when an object is newly given to an index, so changed data
 * needs SetItemCount, which sends the shown objects back to the pool first.
 */
#include "engine/ui/ui_list.h"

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

UINode* UIList::node() const { return UINode::Of(sceneObject()); }

void UIList::Prune() {
  // Drops empty refs and objects already asked to be removed, so the callers can dereference what
  // is left.
  std::erase_if(shown_, [](const Shown& s) { return !s.obj || s.obj->removeRequested(); });
  std::erase_if(pool_, [](const Ref<SceneObject>& o) { return !o || o->removeRequested(); });
}

void UIList::SetItemRenderer(ItemRenderer r) {
  renderer_ = std::move(r);
  Prune();
  for (auto& s : shown_) {
    s.obj->SetActive(false);
    pool_.push_back(s.obj);
  }
  shown_.clear();
  Refill();
}

void UIList::SetItemCount(int count) {
  count_ = std::clamp(count, 0, kMaxItems);
  Prune();
  // Every shown item is drawn again for the new data.
  for (auto& s : shown_) {
    s.obj->SetActive(false);
    pool_.push_back(s.obj);
  }
  shown_.clear();
  // A shorter list may end before the old offset: with extent 50, no gap and a view of 200, 10
  // items allow 300 but 5 allow 50.
  scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
  Refill();
}

float UIList::ItemExtent() {
  if (extent_ > 0) return extent_;
  const UIPackage* p = UIPackages::Find(package);
  float e = 0;
  if (p)
    if (auto it = p->components.find(itemTemplate); it != p->components.end())
      e = horizontal ? it->second.box.width : it->second.box.height;
  extent_ = std::max(1.0f, e + gap);
  return extent_;
}

float UIList::maxScroll() const {
  UINode* n = node();
  if (!n || extent_ <= 0) return 0;
  const float view = horizontal ? n->width : n->height;
  // No gap follows the last item, so one comes off: 10 items at extent 50 with gap 10 in a view of
  // 200 give 500 - 10 - 200 = 290.
  return std::max(0.0f, count_ * extent_ - gap - view);
}

void UIList::SetScrollPosition(float pos) {
  // Sets extent_ first: until it is known maxScroll() returns 0, and the clamp would pin the
  // position there.
  ItemExtent();
  const float clamped = std::clamp(pos, 0.0f, maxScroll());
  if (clamped == scroll_) return;
  scroll_ = clamped;
  Refill();
}

SceneObject* UIList::ItemAt(int index) const {
  for (const auto& s : shown_)
    if (s.index == index && s.obj && !s.obj->removeRequested()) return s.obj.get();
  return nullptr;
}

void UIList::Refill() {
  UINode* n = node();
  if (!n || !sceneObject() || !sceneObject()->inWorld()) return;
  const float e = ItemExtent();
  const float view = horizontal ? n->width : n->height;
  int first = static_cast<int>(std::floor(scroll_ / e));
  // The small subtraction leaves out an item that starts exactly at the view's end: with extent
  // 50, scroll 0 and view 200, 199.999 / 50 floors to 3, not 4.
  int last = static_cast<int>(std::floor((scroll_ + view - 0.001f) / e));
  first = std::max(0, first);
  last = std::min(count_ - 1, last);
  Prune();
  // Items that left the view go back to the pool.
  for (size_t i = 0; i < shown_.size();) {
    if (shown_[i].index < first || shown_[i].index > last) {
      shown_[i].obj->SetActive(false);
      pool_.push_back(shown_[i].obj);
      shown_.erase(shown_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (int idx = first; idx <= last; ++idx) {
    SceneObject* obj = ItemAt(idx);
    const bool fresh = obj == nullptr;
    if (fresh) {
      // A pooled object keeps whatever its last index left in it, so the renderer has to set
      // everything that differs between items.
      if (!pool_.empty()) {
        obj = pool_.back().get();
        pool_.pop_back();
        obj->SetActive(true);
      } else {
        obj = UIPackages::CreateObject(package, itemTemplate, sceneObject());
        if (!obj) return;
      }
      shown_.push_back({idx, Ref<SceneObject>(obj)});
    }
    if (UINode* in = UINode::Of(obj)) {
      const float at = idx * e - scroll_;
      if (horizontal) {
        in->SetPosition(at, 0);
      } else {
        in->SetPosition(0, at);
      }
    }
    if (fresh && renderer_) renderer_(idx, obj);
  }
}

void UIList::Update() {
  UINode* n = node();
  if (!n) return;
  const Vec3 mouse = Input::mousePosition();
  const Rect clip = n->ScreenRect();
  const bool inside = clip.Contains(mouse.x, mouse.y);
  const float s = std::max(0.001f, UIRootScale());
  if (Input::GetMouseButtonDown() && inside) {
    pressed_ = true;
    dragMoved_ = false;
    pressAt_ = lastAt_ = mouse;
  }
  if (pressed_ && (Input::GetMouseButton() || Input::GetMouseButtonUp())) {
    const float d = horizontal ? mouse.x - lastAt_.x : mouse.y - lastAt_.y;
    const float total = horizontal ? mouse.x - pressAt_.x : mouse.y - pressAt_.y;
    // Ten pixels from the press make it a drag, and it stays one if the finger comes back.
    // Movement before that point is not scrolled, since lastAt_ keeps following the mouse.
    if (std::fabs(total) > 10) dragMoved_ = true;
    if (dragMoved_ && d != 0) ScrollBy(-d / s);
    lastAt_ = mouse;
  }
  // The frame of the release is left out, so dragging() still answers true while that frame's tap
  // is handled.
  if (!Input::GetMouseButton() && !Input::GetMouseButtonUp()) {
    pressed_ = false;
    dragMoved_ = false;
  }
  if (Input::wheelDelta() != 0 && inside) ScrollBy(Input::wheelDelta() / s);
  if (shown_.empty() && count_ > 0) Refill();
}

void UIList::OnRemove() {
  shown_.clear();
  pool_.clear();
}

std::optional<Rect> UIList::ScreenClipRect() const {
  UINode* n = node();
  if (!n) return std::nullopt;
  return n->ScreenRect();
}

void UIList::Register(TypeRegistry& r) {
  r.Type<UIList>()
      .Field("package", &UIList::package)
      .Field("itemTemplate", &UIList::itemTemplate)
      .Field("horizontal", &UIList::horizontal)
      .Field("gap", &UIList::gap)
      .Method("SetItemCount", &UIList::SetItemCount)
      .SafeForDownload();
}

}  // namespace engine
