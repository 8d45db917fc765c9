/*
 * Turns an HTML fragment into a texture, draws it on the node and maps screen points back to
 * links. The setters only store the markup and mark it dirty; Build does the layout when Draw,
 * Links or LinkAtScreen next needs it. Layout works in pixels with y down from the top, the node
 * in design units with y up, and builtScale_ converts between them.
 */
#include "engine/ui/ui_rich_text.h"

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

std::string UIRichText::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void UIRichText::SetHtml(const std::string& html) {
  html_ = html.size() > UIPackages::kMaxText ? html.substr(0, UIPackages::kMaxText) : html;
  dirty_ = true;
  Changed();
  SetDrawOrder(UIRoot::kDrawOrder);
}

void UIRichText::SetText(const std::string& text) {
  // Laying a text out costs memory by the character: no box shows more than
  // this many, so a longer one (from downloaded data, say) is cut.
  size_t chars = 0, end = 0;
  // Counts UTF-8 characters, not bytes: the inner loop takes in continuation bytes (10xxxxxx), so
  // a cut never splits a character. In valid UTF-8, 4096 characters escape to at most 4096 * 6 =
  // 24576 bytes, under SetHtml's own limit.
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
  const float scale = UIRootScale();
  // Draw comes here each time, so work is redone only for new markup, scale or width. Clearing
  // dirty_ before loading means a fragment that fails is logged once and shows nothing until one
  // of these changes.
  if (!dirty_ && scale == builtScale_ && n->width == builtWidth_) return;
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
  // With width 200 and scale 1.5 the layout is 300 pixels wide; a result 90 pixels high makes the
  // node 60 units high. Differences up to half a unit are ignored.
  const int w = std::max(1, static_cast<int>(std::lround(n->width * scale)));
  const int h = layout_->Layout(w);
  if (autoHeight && h > 0 && std::fabs(h / scale - n->height) > 0.5f) {
    n->height = h / scale;
    n->Apply();
  }
  if (h > 0) texture_ = layout_->Paint(0, h, Color{color.r, color.g, color.b, 0});
}

std::vector<UIRichText::ScreenLink> UIRichText::Links() {
  Build();
  std::vector<ScreenLink> out;
  UINode* n = UINode::Of(sceneObject());
  if (!layout_ || !n) return out;
  const Rect r = n->LocalRect();
  const float top = r.y + r.height, s = builtScale_ > 0 ? builtScale_ : 1;
  const View v = Camera::CurrentView();
  for (const HtmlLink& l : layout_->Links()) {
    ScreenLink sl{l.href, l.text, {}};
    for (const Rect& b : l.boxes) {
      // Flips y and undoes the scale: with top 50 and scale 2, a box at y 20, height 10, spans
      // local y 40 down to 35. The projected corners can come in either order, hence min and fabs
      // below.
      const Vec3 a = v.WorldToScreen(transform().LocalToWorld({r.x + b.x / s, top - b.y / s, 0}));
      const Vec3 c = v.WorldToScreen(
          transform().LocalToWorld({r.x + (b.x + b.width) / s, top - (b.y + b.height) / s, 0}));
      sl.boxes.push_back(
          {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)});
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
  // The reverse of the mapping in Links: top 50, scale 2 and local y 38 give pixel row 24. Floor
  // keeps a point just outside the left or top edge negative, where a plain cast would give 0.
  return layout_->LinkAt(static_cast<int>(std::floor((local.x - r.x) * s)),
                         static_cast<int>(std::floor((r.y + r.height - local.y) * s)));
}

void UIRichText::OnClick() {
  if (InDraggedUIList(sceneObject())) return;
  auto href = LinkAtScreen(Input::mousePosition());
  if (!href) return;
  Log::Info("UI: link \"" + *href + "\" of \"" + sceneObject()->name() + "\"");
  // Iterates over a copy, so a handler may add another without upsetting the loop.
  const auto handlers = handlers_;
  for (const auto& h : handlers) h(*href);
  if (!linkMessage.empty()) UIComponentRoot(sceneObject())->CallOnTree(linkMessage, Value(*href));
}

void UIRichText::Draw(RenderContext& rc) {
  Build();
  UINode* n = UINode::Of(sceneObject());
  if (!texture_ || !n || builtScale_ <= 0) return;
  const Rect r = n->LocalRect();
  const float top = r.y + r.height;
  // The quad takes its size from the texture, not the node, and hangs from the node's top edge, so
  // text taller than a fixed-height node runs out below it.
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

}  // namespace engine
