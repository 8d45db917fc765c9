#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/clip_area.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"

namespace engine {

class UINode;

// A scrolled column (or row) of items made from one template of the package.
// Only the items in view exist; each one shown for an index gets the item
// renderer's call with (index, object).
class UIList : public ClipArea {
  TS_COMPONENT(UIList)
 public:
  std::string package, itemTemplate;
  bool horizontal = false;
  float gap = 0;  // design units between items

  using ItemRenderer = std::function<void(int index, SceneObject* item)>;
  void SetItemRenderer(ItemRenderer r);
  void SetItemCount(int count);
  int itemCount() const { return count_; }
  // Content offset in design units (0 at the first item).
  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float pos);
  void ScrollBy(float delta) { SetScrollPosition(scroll_ + delta); }
  float maxScroll() const;
  // Whether the finger moved far enough since its press to be a drag, not a tap.
  bool dragging() const { return dragMoved_; }
  // The shown item of an index; null when it is out of view.
  SceneObject* ItemAt(int index) const;
  int builtCount() const { return static_cast<int>(shown_.size()); }

  std::optional<Rect> ScreenClipRect() const override;
  static void Register(TypeRegistry& r);
  static constexpr int kMaxItems = 100000;

 protected:
  void Update() override;
  void OnRemove() override;

 private:
  float ItemExtent();
  void Refill();
  UINode* node() const;
  ItemRenderer renderer_;
  int count_ = 0;
  float scroll_ = 0;
  float extent_ = -1;  // one item's height (or width), from the template
  struct Shown {
    int index;
    Ref<SceneObject> obj;
  };
  // Items the game removes itself simply drop out.
  void Prune();
  std::vector<Shown> shown_;
  std::vector<Ref<SceneObject>> pool_;
  bool pressed_ = false, dragMoved_ = false;
  Vec3 pressAt_{}, lastAt_{};
};

}  // namespace engine
