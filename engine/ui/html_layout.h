#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/texture.h"

struct SDL_Surface;

namespace engine {

class HtmlPainter;

// How deep the elements of an HTML text nest, never less than the parser
// would build, and how deep its tables nest; read without building anything.
int HtmlNestingDepth(std::string_view html, int* tableDepth = nullptr);
// The deepest page or fragment taken in: setting "html.maxDepth", 256 by default.
int HtmlMaxDepth();
// Why a page or fragment is too deep to lay out (elements past HtmlMaxDepth,
// tables past 8), or none.
std::optional<std::string> HtmlNestingRefusal(std::string_view html);

// One link of a laid-out page: its target, visible text and boxes in page pixels.
struct HtmlLink {
  std::string href;
  std::string text;
  std::vector<Rect> boxes;  // x, y from the page's top-left, y down
};

// An HTML page or fragment laid out by litehtml and painted with the CJK
// font into an RGBA image. Pixel sizes are the page's own: `scale` turns CSS
// pixels into them, so text stays sharp on any screen.
class HtmlLayout {
 public:
  struct Style {
    float scale = 1;
    int fontSize = 16;  // CSS pixels
    std::string font = "wqy-microhei";
    Color color{0, 0, 0, 1};
  };

  HtmlLayout();
  ~HtmlLayout();
  HtmlLayout(const HtmlLayout&) = delete;
  HtmlLayout& operator=(const HtmlLayout&) = delete;

  // Parses the text; an error with the reason when no document was made.
  Status Load(const std::string& html, const std::string& baseUrl, const Style& style);
  bool loaded() const;
  // Lays the page out at this width (page pixels); returns its height.
  int Layout(int widthPx);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& title() const;

  // Paints the rows [y0, y0 + h) of the page over a background (alpha 0 for
  // none) into a new texture.
  TextureRef Paint(int y0, int h, const Color& background);

  // The href of the link at a page point, if any.
  std::optional<std::string> LinkAt(int x, int y) const;
  std::vector<HtmlLink> Links() const;
  // The page's text as laid out, tags left out.
  std::string Text() const;

  // Images the page asked for, by resolved address, that have no picture yet.
  std::vector<std::string> WantedImages() const;
  // Gives a picture to an address (taking the surface); null marks it failed.
  void SetImage(const std::string& url, SDL_Surface* picture);
  // Resolves an address against the page's base address.
  std::string Resolve(const std::string& href) const;

 private:
  std::unique_ptr<HtmlPainter> painter_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
