/*
 * Loads a page over HTTP or from the built-in resources, paints it into one tall texture and shows
 * the part under the panel. LoadURL drops all work for the old page and starts the new; Update
 * polls the request and passes its outcome to Finish, which loads the HTML and tells the handlers.
 * Update then fetches the page's pictures, and each finished one marks the layout dirty.
 * LayoutPage rebuilds the texture when needed, called from Draw and Links. Scrolling moves the
 * visible slice without a new layout.
 */
#include "engine/ui/web_view.h"

#include <SDL.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/input/box_collider.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/os/platform.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_widgets.h"

namespace engine {
namespace {

std::string Escape(const std::string& s) { return UIRichText::Escape(s); }

// The view's own page for a load that brought nothing, in both scripts.
std::string ErrorPage(const std::string& address, const std::string& reason) {
  // Address and reason come from outside the page's markup, so both are escaped before they are
  // put into it.
  return "<html><head><title>Error</title></head><body style=\"background:#ffffff;color:#333333\">"
         "<h2>无法打开网页 / 無法打開網頁</h2><p>" +
         Escape(address) + "</p><p>" + Escape(reason) + "</p></body></html>";
}

// rfind with position 0 can match at the start alone, which makes it a prefix test.
bool IsHttp(const std::string& a) { return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0; }

float RootScale() {
  UIRoot* r = UIRoot::Find();
  return r ? r->scale() : 1.0f;
}

uint32_t Be32(const unsigned char* p) {
  // Widening before the shift keeps a first byte of 0x80 or more from overflowing a signed int.
  // The bytes 00 00 01 00 give 256.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The picture size a PNG or WebP file's header declares; false when it
// cannot be read.
bool DeclaredSize(const std::string& bytes, long long& w, long long& h) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Both sizes lie within the first 24 bytes, at 16 and 20, so a shorter file is refused before it
  // is read. The signature and chunk name are checked first, so other data is not taken for a
  // size.
  if (n >= 24 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
    w = Be32(b + 16);
    h = Be32(b + 20);
    return true;
  }
  int iw = 0, ih = 0;
  if (n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0 &&
      WebPGetInfo(b, n, &iw, &ih)) {
    w = iw;
    h = ih;
    return true;
  }
  return false;
}

}  // namespace

WebView* WebView::Create(const Rect& box, SceneObject* parent) {
  if (!parent) {
    UIRoot* root = UIRoot::Get();
    if (!root) return nullptr;
    parent = root->sceneObject();
  }
  // Built detached and given its box and components first, so it enters the tree complete. Apply
  // comes last, once the node has its parent.
  auto obj = SceneObject::CreateDetached("WebView");
  auto* node = obj->Add<UINode>();
  node->x = box.x;
  node->y = box.y;
  node->width = box.width;
  node->height = box.height;
  obj->Add<BoxCollider>();
  auto* view = obj->Add<WebView>();
  obj->SetParent(parent, false);
  node->Apply();
  return view;
}

const std::string& WebView::pageTitle() const {
  // A static empty string, so a reference can be returned before any page has loaded.
  static const std::string none;
  return layout_ ? layout_->title() : none;
}

void WebView::LoadURL(const std::string& address) {
  SetDrawOrder(UIRoot::kDrawOrder);
  // Requests of the old page are cancelled and forgotten, or their late answers would be taken for
  // parts of the new one.
  if (request_) request_->Cancel();
  request_.reset();
  for (auto& [_, r] : images_)
    if (r) r->Cancel();
  images_.clear();
  imagesAsked_ = 0;
  imageBytes_ = 0;
  address_ = address;
  status_ = 0;
  error_.clear();
  scroll_ = 0;
  loading_ = true;
  // Hidden until Finish has a page to show, so the old page is neither drawn nor given input while
  // the new one loads.
  visible_ = false;
  Changed();
  if (address.rfind("builtin:", 0) == 0) {
    // 8 is the length of "builtin:". The path is checked before it is joined to the resource root,
    // so "builtin:help/start" reads resources/help/start.html. These pages finish at once, and the
    // load handlers run before LoadURL returns.
    const std::string path = address.substr(8);
    std::optional<std::string> text;
    if (Resources::IsSafeRelativePath(path))
      text = ReadWholeFile(Resources::Root() + "/resources/" + path + ".html");
    if (text) {
      Finish(200, *text, "");
    } else {
      Finish(0, "", "no built-in page \"" + path + "\"");
    }
    return;
  }
  if (!IsHttp(address)) {
    Finish(0, "", "only http and https addresses are loaded");
    return;
  }
  HttpOptions options;
  options.maxBytes = kMaxPageBytes;
  request_ = HttpClient::Get().Get(address, options);
  // A request that is already done is handled now instead of a frame later.
  if (request_->IsDone()) Update();
}

std::string WebView::pageText() const { return layout_ ? layout_->Text() : std::string(); }

void WebView::Finish(int status, const std::string& html, const std::string& reason) {
  loading_ = false;
  status_ = status;
  error_ = reason;
  if (!layout_) layout_ = std::make_unique<HtmlLayout>();
  HtmlLayout::Style style;
  style.fontSize = 16;
  // Relative links need a web address as their base; a built-in page has none.
  const std::string base = IsHttp(address_) ? address_ : "";
  // Status 0 stands for a load that brought nothing. Any other status shows the body that came, so
  // a 404 page is shown as the server sent it.
  Status loaded = status == 0 ? Status::Error(reason) : layout_->Load(html, base, style);
  if (!loaded.ok()) {
    if (status != 0) {
      error_ = loaded.error();
      // HTML that cannot be loaded is reported like a failed request, whatever status the server
      // gave.
      status_ = 0;
    }
    // The error page is the engine's own text; if even that fails the view stays blank.
    (void)layout_->Load(ErrorPage(address_, error_), "", style);
  }
  dirty_ = true;
  Changed();
  visible_ = true;
  Log::Info("web view: loaded " + address_ + " (" + std::to_string(status_) + ")" +
            (error_.empty() ? "" : ": " + error_));
  // Handlers run last, when status, error and layout already describe the finished page, and over
  // a copy, so the list may change meanwhile.
  const auto handlers = handlers_;
  for (const auto& h : handlers) h(address_, status_);
}

void WebView::LayoutPage() {
  UINode* n = UINode::Of(sceneObject());
  if (!layout_ || !layout_->loaded() || !n) return;
  const float s = RootScale();
  // Unlike in UIRichText, height counts here too, because the texture is made at least as tall as
  // the panel.
  if (!dirty_ && s == builtScale_ && n->width == builtWidth_ && n->height == builtHeight_) return;
  dirty_ = false;
  builtScale_ = s;
  builtWidth_ = n->width;
  builtHeight_ = n->height;
  HtmlLayout::Style style;
  style.scale = s;
  style.fontSize = 16;
  std::string error;
  const int w = std::max(1, static_cast<int>(std::lround(n->width * s)));
  const int viewH = std::max(1, static_cast<int>(std::lround(n->height * s)));
  const int h = layout_->Layout(w);
  // A short page still fills the panel with white: 500 pixels of page in a panel 400 units high at
  // scale 2 give a texture 800 pixels high.
  texture_ = layout_->Paint(0, std::max(h, viewH), Color{1, 1, 1, 1});
  // A new width or a late picture can shorten the page, so the old scroll may lie past its end.
  scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
}

float WebView::pageHeight() const { return builtScale_ > 0 && layout_ ? layout_->height() / builtScale_ : 0; }

float WebView::maxScroll() const {
  UINode* n = UINode::Of(sceneObject());
  return n ? std::max(0.0f, pageHeight() - n->height) : 0;
}

void WebView::ScrollBy(float delta) {
  const float to = std::clamp(scroll_ + delta, 0.0f, maxScroll());
  // At either end of the page nothing moves, and no change is reported.
  if (to == scroll_) return;
  scroll_ = to;
  Changed();
}

void WebView::Update() {
  if (request_ && request_->IsDone()) {
    // The request is moved out before Finish, because a load handler may call LoadURL and put a
    // new one in request_.
    auto r = std::move(request_);
    request_.reset();
    if (!r->status().ok()) {
      Finish(0, "", r->status().error());
    } else {
      Finish(static_cast<int>(r->StatusCode()), r->TakeText(), "");
    }
  }
  // During a load layout_ still holds the page before, whose pictures must not be asked for.
  if (layout_ && !loading_) {
    // Pictures of the page, through the same client, a bounded number per page.
    for (const std::string& url : layout_->WantedImages()) {
      // The key stays in the map after the request is done, so each address is fetched once per
      // page, even if it failed.
      if (images_.count(url)) continue;
      if (imagesAsked_ >= kMaxImages || !IsHttp(url)) {
        // A refused picture is answered with none at once and costs no request.
        layout_->SetImage(url, nullptr);
        continue;
      }
      ++imagesAsked_;
      HttpOptions options;
      options.maxBytes = kMaxImageBytes;
      images_[url] = HttpClient::Get().Get(url, options);
    }
    for (auto it = images_.begin(); it != images_.end();) {
      if (!it->second || !it->second->IsDone()) {
        ++it;
        continue;
      }
      SDL_Surface* pic = nullptr;
      if (it->second->status().ok() && it->second->StatusCode() == 200) {
        const std::string& text = it->second->Text();
        // The page's pictures together are bounded too, by what their headers declare.
        const long long budget =
            std::clamp(Settings::Get().GetInt("web.maxImageBytes", 64LL << 20), 0LL, 1LL << 31);
        const long long maxSide = std::clamp(Settings::Get().GetInt("image.maxSide", 4096), 1LL, 16384LL);
        long long w = 0, h = 0;
        // The side tests come before the product, which therefore stays at or below 16384 * 16384
        // * 4 = 2^30 and cannot overflow. At 4 bytes a pixel a 1000 x 1000 picture takes 4,000,000
        // bytes, so 16 of them fit the default budget of 67,108,864 and a 17th does not.
        if (DeclaredSize(text, w, h) && w > 0 && h > 0 && w <= maxSide && h <= maxSide &&
            imageBytes_ + w * h * 4 > budget) {
          Log::Warning("web view: no picture from " + it->first +
                       ": it would take the page's pictures past " + std::to_string(budget) +
                       " decoded bytes");
        } else {
          // The declared size is checked against image.maxSide before anything is decoded.
          auto decoded = Texture::DecodeSurface(std::vector<uint8_t>(text.begin(), text.end()));
          if (decoded.ok()) {
            pic = *decoded;
            // The total grows by the size really decoded, not the declared one.
            imageBytes_ += static_cast<long long>(pic->w) * pic->h * 4;
          } else {
            Log::Warning("web view: no picture from " + it->first + ": " + decoded.error());
          }
        }
      } else {
        Log::Warning("web view: no picture from " + it->first);
      }
      layout_->SetImage(it->first, pic);
      // Resetting the pointer but keeping the entry marks this address as done for the tests
      // above.
      it->second.reset();
      // A picture can change the height of the page, so the whole page is laid out again.
      dirty_ = true;
      Changed();
      ++it;
    }
  }
  if (visible_) HandleInput();
}

void WebView::HandleInput() {
  UINode* n = UINode::Of(sceneObject());
  if (!n) return;
  const Vec3 mouse = Input::mousePosition();
  const Rect r = n->ScreenRect();
  const float s = std::max(0.001f, RootScale());
  if (Input::GetMouseButtonDown() && r.Contains(mouse.x, mouse.y)) {
    // Only when nothing is over the page at that point.
    BoxCollider* hit = Input::Pick(mouse);
    // A press counts if the topmost collider is the view's own, or if there is none; a widget
    // lying over the page keeps its press.
    if (!hit || hit->sceneObject() == sceneObject()) {
      pressed_ = true;
      dragMoved_ = false;
      pressAt_ = lastAt_ = mouse;
    }
  }
  if (pressed_ && (Input::GetMouseButton() || Input::GetMouseButtonUp())) {
    // Movement on either axis rules out a tap, though only vertical movement scrolls. The drag
    // goes on when the pointer leaves the panel.
    if (std::fabs(mouse.y - pressAt_.y) > 10 || std::fabs(mouse.x - pressAt_.x) > 10) dragMoved_ = true;
    if (dragMoved_) ScrollBy(-(mouse.y - lastAt_.y) / s);
    lastAt_ = mouse;
    if (Input::GetMouseButtonUp()) {
      pressed_ = false;
      // Links open on release, since a press may still turn into a drag.
      if (!dragMoved_) TapAt(mouse);
    }
  }
  if (Input::wheelDelta() != 0 && r.Contains(mouse.x, mouse.y)) ScrollBy(Input::wheelDelta() / s);
}

void WebView::TapAt(const Vec3& screen) {
  for (const ScreenLink& l : Links())
    for (const Rect& b : l.boxes)
      if (b.Contains(screen.x, screen.y)) {
        const std::string address = layout_->Resolve(l.href);
        if (opener_) {
          opener_(address);
        } else {
          Platform::OpenURL(address);
        }
        // One tap opens one link, the first in page order, even where boxes overlap.
        return;
      }
}

std::vector<WebView::ScreenLink> WebView::Links() {
  std::vector<ScreenLink> out;
  // Boxes must match the current scale and size, so the layout is brought up to date first.
  LayoutPage();
  UINode* n = UINode::Of(sceneObject());
  if (!layout_ || !n || builtScale_ <= 0) return out;
  const Rect clip = n->ScreenRect();
  const Rect lr = n->LocalRect();
  // Box positions are pixels from the top of the page, and the scroll is in units. At scale 2 a
  // box at y 300 with a scroll of 100 lies 150 - 100 = 50 units below the panel's top.
  const float top = lr.y + lr.height, s = builtScale_;
  const View v = Camera::CurrentView();
  for (const HtmlLink& l : layout_->Links()) {
    ScreenLink sl{l.href, l.text, {}};
    for (const Rect& b : l.boxes) {
      const Vec3 a =
          v.WorldToScreen(transform().LocalToWorld({lr.x + b.x / s, top - (b.y / s - scroll_), 0}));
      const Vec3 c = v.WorldToScreen(
          transform().LocalToWorld({lr.x + (b.x + b.width) / s, top - ((b.y + b.height) / s - scroll_), 0}));
      Rect sr{std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
      // Only the part inside the panel can be tapped.
      const float x0 = std::max(sr.x, clip.x), y0 = std::max(sr.y, clip.y);
      const float x1 = std::min(sr.x + sr.width, clip.x + clip.width),
                  y1 = std::min(sr.y + sr.height, clip.y + clip.height);
      // Boxes fully outside the panel are dropped, but their link stays in the list, perhaps with
      // no boxes.
      if (x1 > x0 && y1 > y0) sl.boxes.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    out.push_back(std::move(sl));
  }
  return out;
}

void WebView::Draw(RenderContext& rc) {
  if (!visible_) return;
  LayoutPage();
  UINode* n = UINode::Of(sceneObject());
  if (!texture_ || !n || builtScale_ <= 0) return;
  const Rect r = n->LocalRect();
  const float s = builtScale_;
  // The page rows under the panel, cut from the page image: no clip needed.
  const float srcY = std::round(scroll_ * s);
  // At scale 2 a scroll of 50 in a panel 400 high takes 800 rows from row 100. Rounding can put
  // the end past the last row, so the slice is cut to what the texture holds.
  const float srcH = std::min(static_cast<float>(texture_->height()) - srcY, std::round(n->height * s));
  if (srcH <= 0) return;
  const float srcW = static_cast<float>(texture_->width());
  const float top = r.y + r.height;
  // The quad hangs from the panel's top and takes its height from srcH, so a shortened slice is
  // not stretched.
  rc.DrawQuad(*texture_, 0, srcY, srcW, srcH, transform(), r.x, top - srcH / s, r.x + srcW / s, top,
              Color{1, 1, 1, 1}, false, false, true);
}

void WebView::Register(TypeRegistry& r) { r.Type<WebView>(); }

}  // namespace engine
