#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/clip_area.h"
#include "engine/render/renderable.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/html_layout.h"

namespace engine {

class UINode;

// A picture of a package's atlas filling its node's box. Image nodes name
// theirs in the package; loaders are set at run time by package and item.
class UIImage : public Renderable {
  TS_COMPONENT(UIImage)
 public:
  Color color{1, 1, 1, 1};

  // The item `item` of the added package `package`; false (and nothing shown) when there is none.
  bool SetItem(const std::string& package, const std::string& item);
  void SetPicture(AtlasRef atlas, int sprite);
  void Clear();
  const std::string& package() const { return package_; }
  const std::string& item() const { return item_; }
  bool shown() const { return atlas_ != nullptr; }
  void Textures(std::vector<Texture*>& out) const override {
    if (atlas_ && atlas_->textureOf(sprite_)) out.push_back(atlas_->textureOf(sprite_).get());
  }

  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);

 private:
  AtlasRef atlas_;
  int sprite_ = -1;
  std::string package_, item_;
};

// Text and rich text: a small HTML fragment laid out by litehtml inside the
// node's width. A tap inside a link calls the link handlers with its href.
class UIRichText : public Renderable {
  TS_COMPONENT(UIRichText)
 public:
  float fontSize = 24;  // design units
  Color color{0, 0, 0, 1};
  bool autoHeight = true;

  void SetHtml(const std::string& html);
  // Plain text, shown as it is (no markup), up to kMaxTextChars characters.
  void SetText(const std::string& text);
  static constexpr size_t kMaxTextChars = 4096;
  const std::string& html() const { return html_; }

  using LinkHandler = std::function<void(const std::string& href)>;
  void AddLinkHandler(LinkHandler h) { handlers_.push_back(std::move(h)); }
  // Handler name from the package: sent to the component's root with the href.
  std::string linkMessage;

  // Links with their boxes in screen pixels.
  struct ScreenLink {
    std::string href, text;
    std::vector<Rect> boxes;
  };
  std::vector<ScreenLink> Links();
  // The href under a screen point, if any.
  std::optional<std::string> LinkAtScreen(const Vec3& screen);

  void OnClick();
  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);
  static std::string Escape(const std::string& text);

 private:
  void Build();
  std::string html_;
  std::unique_ptr<HtmlLayout> layout_;
  TextureRef texture_;
  float builtScale_ = 0, builtWidth_ = -1;
  bool dirty_ = true;
  std::vector<LinkHandler> handlers_;
};

// Click handlers for a tappable node; the tap comes through the node's collider.
class UIButton : public Component {
  TS_COMPONENT(UIButton)
 public:
  using Handler = std::function<void()>;
  void AddClickHandler(Handler h) { handlers_.push_back(std::move(h)); }
  void RemoveClickHandlers() { handlers_.clear(); }
  // Handler name from the package: sent to the component's root.
  std::string clickMessage;
  void OnClick();
  static void Register(TypeRegistry& r);

 private:
  std::vector<Handler> handlers_;
};

// A group: shows and hides the named members of its component together.
class UIGroup : public Component {
  TS_COMPONENT(UIGroup)
 public:
  std::vector<std::string> members;
  void SetVisible(bool visible);
  bool visible() const { return visible_; }
  static void Register(TypeRegistry& r);

 private:
  bool visible_ = true;
};

// A focusable one-line field. Text entry (the keyboard, an IME, a digit pad)
// feeds the focused one through Insert and Backspace.
class UITextInput : public Component {
  TS_COMPONENT(UITextInput)
 public:
  std::string placeholder;
  int maxLength = 64;  // characters

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void Insert(const std::string& utf8);
  void Backspace();
  void Focus();
  void Blur();
  bool focused() const;
  static UITextInput* Focused();

  void OnClick() { Focus(); }
  static void Register(TypeRegistry& r);

 protected:
  void OnCreate() override { Show(); }
  // The focused field takes what the keyboard, an IME or a phone's keyboard typed this frame.
  void Update() override;
  void OnDeactivate() override { Blur(); }
  void OnRemove() override;

 private:
  void Show();
  std::string text_;
};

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
  // Items the game destroys itself simply drop out.
  void Prune();
  std::vector<Shown> shown_;
  std::vector<Ref<SceneObject>> pool_;
  bool pressed_ = false, dragMoved_ = false;
  Vec3 pressAt_{}, lastAt_{};
};

// Every UI type, for the registry.
void RegisterUITypes(TypeRegistry& r);

}  // namespace engine
