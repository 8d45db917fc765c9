#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderable.h"
#include "engine/render/texture.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/html_layout.h"

namespace engine {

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

}  // namespace engine
