#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/render/renderable.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/html_layout.h"

namespace engine {

class HttpRequest;
class SceneObject;

// A web page in a panel of the UI: fetched with the HTTP client (http and
// https) or read from the built-in resources ("builtin:Pages/privacy" reads
// resources/Pages/privacy.html), laid out by litehtml, shown inside its node's
// box and scrolled by drag and wheel. A tapped link opens in the system browser
// unless a link opener is set.
class WebView : public Renderable {
  TS_COMPONENT(WebView)
 public:
  // A web view of this box (design units, top-left from the parent's) under parent, or under the UI root.
  static WebView* Create(const Rect& box, SceneObject* parent = nullptr);

  // Starts loading; the end (any outcome) calls the loaded handlers with (address, status):
  // the HTTP status, 200 for a built-in page, 0 when nothing came (the view then shows its own error page).
  void LoadURL(const std::string& address);
  using LoadedHandler = std::function<void(const std::string& address, int status)>;
  void AddLoadedHandler(LoadedHandler h) { handlers_.push_back(std::move(h)); }

  void SetVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }
  bool loading() const { return loading_; }
  const std::string& address() const { return address_; }
  int status() const { return status_; }
  const std::string& pageTitle() const;
  // The shown page's text, tags left out; empty before a page came.
  std::string pageText() const;
  // Ok, or why the last page did not come (its error page is shown instead).
  Status loadStatus() const { return error_.empty() ? Status::Ok() : Status::Error(error_); }

  float scrollPosition() const { return scroll_; }  // design units from the page top
  void ScrollBy(float delta);
  float maxScroll() const;
  float pageHeight() const;  // design units
  // Links of the page with their boxes on screen (pixels), as shown now.
  struct ScreenLink {
    std::string href, text;
    std::vector<Rect> boxes;
  };
  std::vector<ScreenLink> Links();
  // What a tapped link's address is handed to instead of the system browser
  // (a page a child may be reading asks a grown-up first); empty: the browser.
  using LinkOpener = std::function<void(const std::string& address)>;
  void SetLinkOpener(LinkOpener open) { opener_ = std::move(open); }

  // Page bounds: the largest page and image taken, the images fetched per page.
  static constexpr uint64_t kMaxPageBytes = 2u << 20;
  static constexpr uint64_t kMaxImageBytes = 4u << 20;
  static constexpr int kMaxImages = 32;

  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);

 protected:
  void Update() override;

 private:
  void Finish(int status, const std::string& html, const std::string& reason);
  void LayoutPage();
  void HandleInput();
  void TapAt(const Vec3& screen);

  std::string address_, error_;
  int status_ = 0;
  bool loading_ = false, visible_ = true;
  std::shared_ptr<HttpRequest> request_;
  std::map<std::string, std::shared_ptr<HttpRequest>> images_;
  int imagesAsked_ = 0;
  long long imageBytes_ = 0;  // decoded bytes of this page's pictures
  std::unique_ptr<HtmlLayout> layout_;
  TextureRef texture_;
  float builtScale_ = 0, builtWidth_ = 0, builtHeight_ = 0;
  bool dirty_ = false;
  float scroll_ = 0;
  bool pressed_ = false, dragMoved_ = false;
  Vec3 pressAt_{}, lastAt_{};
  std::vector<LoadedHandler> handlers_;
  LinkOpener opener_;
};

}  // namespace engine
