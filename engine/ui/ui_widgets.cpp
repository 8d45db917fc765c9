/*
 * Draws pictures and rich text in UINode boxes and turns clicks, typing and drags into handler
 * calls, edits and scrolling. UIRichText stores what to show and lays it out later in Build, which
 * drawing and link lookup call first. UITextInput shows its text through the UIRichText on its own
 * object, and all fields share one focus slot. UIList makes objects for the items in view and
 * reuses them through a pool; Refill brings them in line with scroll and count. Layout works in
 * pixels and nodes in UI units, so sizes pass through the root scale.
 */
#include "engine/ui/ui_widgets.h"
#include "engine/core/redraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/render/camera.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/web_view.h"

namespace engine {
namespace {

// The object a package component was created as: the topmost one under the UI root.
SceneObject* ComponentRoot(SceneObject* obj) {
  SceneObject* top = obj;
  // top trails the walk by one step, so the loop ends with the object just below the root. A null
  // obj gives null.
  for (SceneObject* o = obj; o && !o->Get<UIRoot>(); o = o->parent()) top = o;
  return top;
}

bool InDraggedList(SceneObject* obj) {
  // The walk starts at the object itself and does not stop at the first list, so an outer list
  // being dragged counts even when an inner one is still.
  for (SceneObject* o = obj; o; o = o->parent())
    if (auto* l = o->Get<UIList>(); l && l->dragging()) return true;
  return false;
}

float RootScale() {
  UIRoot* r = UIRoot::Find();
  // Callers divide and multiply by this, so a missing root must give 1 and not 0.
  return r ? r->scale() : 1.0f;
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// 1.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// ---- UIImage

bool UIImage::SetItem(const std::string& package, const std::string& item) {
  const UIPackage* p = UIPackages::Find(package);
  const int sprite = p && p->atlas ? p->atlas->FindSprite(item) : -1;
  // A failed lookup also clears the old picture, so a stale one is not left on screen under the
  // wrong name.
  if (sprite < 0) {
    Log::Warning("UI: no item \"" + item + "\" in package \"" + package + "\"");
    Clear();
    return false;
  }
  package_ = package;
  item_ = item;
  SetPicture(p->atlas, sprite);
  return true;
}

void UIImage::SetPicture(AtlasRef atlas, int sprite) {
  atlas_ = std::move(atlas);
  sprite_ = sprite;
  drawOrder = UIRoot::kDrawOrder;
}

void UIImage::Clear() {
  atlas_.reset();
  sprite_ = -1;
  package_.clear();
  item_.clear();
}

void UIImage::Draw(RenderContext& rc) {
  UINode* n = UINode::Of(sceneObject());
  if (!atlas_ || !n) return;
  const AtlasSpriteInfo* s = atlas_->sprite(sprite_);
  const TextureRef& page = atlas_->textureOf(sprite_);
  // An index of -1 or a page without a texture draws nothing.
  if (!s || !page) return;
  const Rect r = n->LocalRect();
  rc.DrawQuad(*page, static_cast<float>(s->x), static_cast<float>(s->y), static_cast<float>(s->w),
              static_cast<float>(s->h), transform(), r.x, r.y, r.x + r.width, r.y + r.height, color, false, false,
              atlas_->SpriteOpaque(sprite_));
}

void UIImage::Register(TypeRegistry& r) {
  r.Type<UIImage>().Field("color", &UIImage::color).SafeForDownload();
}

// ---- UIRichText

std::string UIRichText::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte over the source means the '&' of an added entity is not escaped again:
  // "a<b" becomes "a&lt;b". Bytes of multi-byte characters match no case and pass through whole.
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      default: out += c;
    }
  }
  return out;
}

void UIRichText::SetHtml(const std::string& html) {
  html_ = html.size() > UIPackages::kMaxText ? html.substr(0, UIPackages::kMaxText) : html;
  // The layout waits for Build, so several changes before the next draw cost one layout.
  dirty_ = true;
  Redraw::Mark();
  drawOrder = UIRoot::kDrawOrder;
}

void UIRichText::SetText(const std::string& text) {
  // Laying a text out costs memory by the character: no box shows more than
  // this many, so a longer one (from downloaded data, say) is cut.
  size_t chars = 0, end = 0;
  // Each round takes one lead byte and the continuation bytes after it, so end stands on a
  // character boundary and the cut cannot split a character. For the bytes 61 C3 A9 end goes to 1
  // and then 3, with chars at 2.
  while (end < text.size() && chars < kMaxTextChars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  if (end < text.size()) {
    Log::Warning("UI: text of \"" + (sceneObject() ? sceneObject()->name() : std::string()) + "\" cut to " +
                 std::to_string(kMaxTextChars) + " characters");
    SetHtml(Escape(text.substr(0, end)));
    return;
  }
  SetHtml(Escape(text));
}

void UIRichText::Build() {
  UINode* n = UINode::Of(sceneObject());
  if (!n) return;
  const float scale = RootScale();
  // The text is laid out again for new content, a new scale or a new width. Height is left out
  // because the code below sets it from the result.
  if (!dirty_ && scale == builtScale_ && n->width == builtWidth_) return;
  // Cleared before loading, so HTML that fails to load is reported once and not again on each
  // draw. The old texture is dropped too, which leaves the box empty.
  dirty_ = false;
  builtScale_ = scale;
  builtWidth_ = n->width;
  texture_.reset();
  if (!layout_) layout_ = std::make_unique<HtmlLayout>();
  HtmlLayout::Style style;
  style.scale = scale;
  style.fontSize = std::max(1, static_cast<int>(std::lround(fontSize)));
  style.color = color;
  // The fragment is a body of its own, without the page margin.
  if (Status err = layout_->Load("<html><body style=\"margin:0\">" + html_ + "</body></html>", "", style);
      !err.ok()) {
    Log::Warning("UI: text of \"" + sceneObject()->name() + "\": " + err.error());
    return;
  }
  // Layout is done in real pixels to keep the text sharp: a width of 100 at scale 2 is laid out
  // 200 wide, and a resulting 60 pixel height is 30 units on the node.
  const int w = std::max(1, static_cast<int>(std::lround(n->width * scale)));
  const int h = layout_->Layout(w);
  // The half unit of slack keeps rounding differences from moving the node on each build.
  if (autoHeight && h > 0 && std::fabs(h / scale - n->height) > 0.5f) {
    n->height = h / scale;
    n->Apply();
  }
  // The background is the text's own colour at alpha 0, so blending at glyph edges changes the
  // alpha and not the hue.
  if (h > 0) texture_ = layout_->Paint(0, h, Color{color.r, color.g, color.b, 0});
}

std::vector<UIRichText::ScreenLink> UIRichText::Links() {
  // Boxes come from the layout, so it has to be current before they are read.
  Build();
  std::vector<ScreenLink> out;
  UINode* n = UINode::Of(sceneObject());
  if (!layout_ || !n) return out;
  const Rect r = n->LocalRect();
  // Layout boxes are in pixels counted down from the top edge, while local y grows upwards. At
  // scale 2 a box at y 20 starts 10 units below top.
  const float top = r.y + r.height, s = builtScale_ > 0 ? builtScale_ : 1;
  const View v = Camera::CurrentView();
  for (const HtmlLink& l : layout_->Links()) {
    ScreenLink sl{l.href, l.text, {}};
    for (const Rect& b : l.boxes) {
      const Vec3 a = v.WorldToScreen(transform().LocalToWorld({r.x + b.x / s, top - b.y / s, 0}));
      const Vec3 c = v.WorldToScreen(
          transform().LocalToWorld({r.x + (b.x + b.width) / s, top - (b.y + b.height) / s, 0}));
      // The two corners may swap order on the way to the screen, so the minimum and the absolute
      // difference give a rectangle with positive sides.
      sl.boxes.push_back({std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)});
    }
    out.push_back(std::move(sl));
  }
  return out;
}

std::optional<std::string> UIRichText::LinkAtScreen(const Vec3& screen) {
  Build();
  UINode* n = UINode::Of(sceneObject());
  if (!layout_ || !n) return std::nullopt;
  const Vec3 local = transform().WorldToLocal(Camera::CurrentView().ScreenToWorld(screen));
  const Rect r = n->LocalRect();
  const float s = builtScale_ > 0 ? builtScale_ : 1;
  // The reverse of the mapping in Links: 10 units below the top at scale 2 is pixel row 20. floor,
  // unlike a plain cast, sends -0.5 to -1, so a point just outside the box does not fall into
  // column or row 0.
  return layout_->LinkAt(static_cast<int>(std::floor((local.x - r.x) * s)),
                         static_cast<int>(std::floor((r.y + r.height - local.y) * s)));
}

void UIRichText::OnClick() {
  // Letting go after dragging a list must not open the link under the finger.
  if (InDraggedList(sceneObject())) return;
  auto href = LinkAtScreen(Input::mousePosition());
  if (!href) return;
  Log::Info("UI: link \"" + *href + "\" of \"" + sceneObject()->name() + "\"");
  // The loop runs over a copy, so a handler may add or remove handlers without breaking the
  // iteration.
  const auto handlers = handlers_;
  for (const auto& h : handlers) h(*href);
  if (!linkMessage.empty()) ComponentRoot(sceneObject())->CallOnTree(linkMessage, Value(*href));
}

void UIRichText::Draw(RenderContext& rc) {
  Build();
  UINode* n = UINode::Of(sceneObject());
  if (!texture_ || !n || builtScale_ <= 0) return;
  const Rect r = n->LocalRect();
  const float top = r.y + r.height;
  // Dividing by the scale the texture was built at gives its size in units. The quad hangs from
  // the top edge, so text taller than the box runs out below it.
  const float w = texture_->width() / builtScale_, h = texture_->height() / builtScale_;
  rc.DrawQuad(*texture_, 0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()),
              transform(), r.x, top - h, r.x + w, top, Color{1, 1, 1, color.a}, false, false);
}

void UIRichText::Register(TypeRegistry& r) {
  r.Type<UIRichText>()
      .Field("fontSize", &UIRichText::fontSize)
      .Field("color", &UIRichText::color)
      .Method("SetText", &UIRichText::SetText)
      .Method("SetHtml", &UIRichText::SetHtml)
      .Method("OnClick", &UIRichText::OnClick)
      .SafeForDownload();
}

// ---- UIButton

void UIButton::OnClick() {
  if (InDraggedList(sceneObject())) return;
  // Copied for the same reason as in UIRichText::OnClick. The message follows the handlers and
  // carries the button's object name, so one receiver can tell several buttons apart.
  const auto handlers = handlers_;
  for (const auto& h : handlers) h();
  if (!clickMessage.empty()) ComponentRoot(sceneObject())->CallOnTree(clickMessage, Value(sceneObject()->name()));
}

void UIButton::Register(TypeRegistry& r) { r.Type<UIButton>().Method("OnClick", &UIButton::OnClick).SafeForDownload(); }

// ---- UIGroup

void UIGroup::SetVisible(bool visible) {
  visible_ = visible;
  SceneObject* parent = sceneObject() ? sceneObject()->parent() : nullptr;
  if (!parent) return;
  // Members are names of siblings, looked up on each call. Siblings sharing a name are all
  // switched, and a name that matches none is passed over.
  for (const auto& m : members)
    for (const auto& ch : parent->children())
      if (ch->name() == m) ch->SetActive(visible);
}

void UIGroup::Register(TypeRegistry& r) {
  r.Type<UIGroup>().Method("SetVisible", &UIGroup::SetVisible).SafeForDownload();
}

// ---- UITextInput

namespace {
// One slot for the whole program, so focusing a field takes the focus from the one before.
Ref<SceneObject>& FocusedField() {
  static Ref<SceneObject> f;
  return f;
}
}  // namespace

void UITextInput::SetText(const std::string& t) {
  text_.clear();
  Insert(t);
  if (t.empty()) Show();
}

void UITextInput::Insert(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the length of the sequence: E4 shifted right by 4 is 14, so three bytes
    // are taken together.
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A continuation byte without a lead, or a sequence running past the end of the string, is
    // skipped one byte at a time, and reading goes on with the next.
    if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xC0) || i + n > utf8.size()) {
      ++i;  // control characters and broken sequences never enter a field
      continue;
    }
    // The limit counts characters, not bytes: with maxLength 2, two three-byte characters fit and
    // take 6 bytes. The rest of the input is dropped.
    if (static_cast<int>(Utf8Length(text_)) >= maxLength) break;
    text_.append(utf8, i, n);
    i += n;
  }
  Show();
}

void UITextInput::Backspace() {
  if (text_.empty()) return;
  // Steps back to the lead byte so a whole character goes: for 61 C3 A9, at moves from 2 to 1 and
  // 61 stays.
  size_t at = text_.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
  text_.erase(at);
  Show();
}

void UITextInput::Focus() { FocusedField().Reset(sceneObject()); }

void UITextInput::Blur() {
  // Without this test, deactivating an unfocused field would end text entry for the focused one.
  if (!focused()) return;
  FocusedField().Reset();
  TextEntry::Blur();
}

void UITextInput::Update() {
  if (!focused()) return;
  // Sent on each frame, so text entry learns the field's new place when it moves.
  if (const UINode* n = UINode::Of(sceneObject())) TextEntry::Focus(n->ScreenRect());
  if (!Input::inputString().empty()) Insert(Input::inputString());
  for (int i = Input::erasedCount(); i > 0; --i) Backspace();
}

bool UITextInput::focused() const { return FocusedField().get() == sceneObject(); }

UITextInput* UITextInput::Focused() {
  SceneObject* o = FocusedField().get();
  // A focused field in an inactive tree is not reported, though the slot may still hold it.
  return o && o->activeInTree() ? o->Get<UITextInput>() : nullptr;
}

void UITextInput::OnRemove() { Blur(); }

void UITextInput::Show() {
  auto* t = sceneObject() ? sceneObject()->Get<UIRichText>() : nullptr;
  if (!t) return;
  // With autoHeight on, Build would resize the node to the text and the field would lose its set
  // height.
  t->autoHeight = false;
  if (text_.empty()) {
    // The placeholder is escaped here because it goes in as HTML; SetText does its own escaping.
    t->SetHtml("<font color=\"#999999\">" + UIRichText::Escape(placeholder) + "</font>");
  } else {
    t->SetText(text_);
  }
}

void UITextInput::Register(TypeRegistry& r) {
  r.Type<UITextInput>()
      .Field("placeholder", &UITextInput::placeholder)
      .Field("maxLength", &UITextInput::maxLength)
      .Method("OnClick", &UITextInput::OnClick)
      .SafeForDownload();
}

// ---- UIList

UINode* UIList::node() const { return UINode::Of(sceneObject()); }

// Items can be removed from outside the list. Dropping dead references first lets the other
// methods use the remaining ones without a null check.
void UIList::Prune() {
  std::erase_if(shown_, [](const Shown& s) { return !s.obj || s.obj->removeRequested(); });
  std::erase_if(pool_, [](const Ref<SceneObject>& o) { return !o || o->removeRequested(); });
}

void UIList::SetItemRenderer(ItemRenderer r) {
  renderer_ = std::move(r);
  Prune();
  // Shown items go back to the pool so that Refill treats them as fresh and runs the new renderer
  // on them.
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
  // A shorter list may end above the old scroll position, so it is pulled back before items are
  // placed.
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
  // The step from one item to the next, gap included, measured once and kept. It is at least 1
  // because Refill divides by it.
  extent_ = std::max(1.0f, e + gap);
  return extent_;
}

float UIList::maxScroll() const {
  UINode* n = node();
  if (!n || extent_ <= 0) return 0;
  const float view = horizontal ? n->width : n->height;
  // The last item has no gap after it: 10 items with a step of 50 and a gap of 10 in a view of 120
  // scroll up to 500 - 10 - 120 = 370.
  return std::max(0.0f, count_ * extent_ - gap - view);
}

void UIList::SetScrollPosition(float pos) {
  // maxScroll gives 0 until the extent is measured, which would clamp any position to the start.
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
  // Nothing can be placed before the list is in the world; Update tries again later.
  if (!n || !sceneObject() || !sceneObject()->inWorld()) return;
  const float e = ItemExtent();
  const float view = horizontal ? n->width : n->height;
  int first = static_cast<int>(std::floor(scroll_ / e));
  // The small subtraction leaves out an item that just touches the far edge: with a step of 50, a
  // view of 100 and no scroll, last is 1 and not 2. With a count of 0 last becomes -1 and the loop
  // below does not run.
  int last = static_cast<int>(std::floor((scroll_ + view - 0.001f) / e));
  first = std::max(0, first);
  last = std::min(count_ - 1, last);
  // Must come before the loops below, which use shown and pooled objects directly.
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
    // The renderer runs when an object takes on an index, not when an item already in view just
    // moves.
    if (fresh && renderer_) renderer_(idx, obj);
  }
}

void UIList::Update() {
  UINode* n = node();
  if (!n) return;
  const Vec3 mouse = Input::mousePosition();
  const Rect clip = n->ScreenRect();
  const bool inside = clip.Contains(mouse.x, mouse.y);
  const float s = std::max(0.001f, RootScale());
  if (Input::GetMouseButtonDown() && inside) {
    pressed_ = true;
    dragMoved_ = false;
    pressAt_ = lastAt_ = mouse;
  }
  if (pressed_ && (Input::GetMouseButton() || Input::GetMouseButtonUp())) {
    const float d = horizontal ? mouse.x - lastAt_.x : mouse.y - lastAt_.y;
    const float total = horizontal ? mouse.x - pressAt_.x : mouse.y - pressAt_.y;
    // Up to 10 pixels of movement still count as a tap. Once past that the drag stays a drag, even
    // if the finger returns.
    if (std::fabs(total) > 10) dragMoved_ = true;
    // Mouse movement is in screen pixels and scroll in units: 20 pixels at scale 2 scroll by 10.
    if (dragMoved_ && d != 0) ScrollBy(-d / s);
    // Updated before the threshold is reached as well, so the list does not jump by the whole
    // distance when a drag begins.
    lastAt_ = mouse;
  }
  // The state outlives the frame of the release, so that frame's movement still scrolls, and is
  // cleared on the next one.
  if (!Input::GetMouseButton() && !Input::GetMouseButtonUp()) {
    pressed_ = false;
    dragMoved_ = false;
  }
  if (Input::wheelDelta() != 0 && inside) ScrollBy(Input::wheelDelta() / s);
  // Catches a count that was set before the list had a node or was in the world, when Refill
  // returned early.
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
