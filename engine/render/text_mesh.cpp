/*
 * Turns a string into a texture with SDL_ttf and draws it as one quad placed by its anchor. Commit
 * copies text, font and size aside and marks them dirty; rasterising waits until Draw or a size
 * query reaches worldSize, which calls Build. Colour and anchor are not copied but read at each
 * draw.
 */
#include "engine/render/text_mesh.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/text.h"
#include "engine/render/fonts.h"
#include "engine/scene/type_builder.h"

namespace engine {

void TextMesh::CloseFonts() { Fonts::CloseAll(); }

size_t TextMesh::OpenFontCount() { return Fonts::OpenCount(); }

void TextMesh::Commit() {
  Changed();
  committed_ = text;
  committedFont_ = font;
  committedSize_ = size;
  dirty_ = true;
}

void TextMesh::Build() {
  dirty_ = false;
  texture_.reset();
  if (committed_.empty() || committedSize_ <= 0) return;
  // Rasterise at the screen's scale so text stays sharp on big screens.
  const int pixels =
      std::clamp(static_cast<int>(std::lround(committedSize_ * Screen::height() / 10.0f)), 6, 300);
  // Noted before the font is opened, so a failed build is not retried until the next Commit or a
  // change of pixel size.
  builtPixels_ = pixels;
  TTF_Font* f = Fonts::Open(committedFont_, pixels);
  if (!f) return;
  // A broken byte in a downloaded text would make the font engine refuse the
  // whole line: valid UTF-8 only, its own line breaks kept.
  const std::string shown = text::Clean(committed_, committed_.size(), true);
  if (shown.empty()) return;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) {
    Log::Warning(std::string("text: cannot draw \"") + committed_ + "\": " + TTF_GetError());
    return;
  }
  // FromSurface takes ownership, so the surface is not freed here.
  texture_ = Texture::FromSurface(s);
}

Vec2 TextMesh::worldSize() {
  // Same formula as in Build, or the two would never agree and each call would rasterise again.
  // Size 0.5 on a screen 1080 high gives 54 pixels.
  const int want =
      std::clamp(static_cast<int>(std::lround(committedSize_ * Screen::height() / 10.0f)), 6, 300);
  if (dirty_ || want != builtPixels_) Build();
  if (!texture_ || builtPixels_ <= 0) return {0, 0};
  const float unitsPerPixel = committedSize_ / static_cast<float>(builtPixels_);
  return {texture_->width() * unitsPerPixel, texture_->height() * unitsPerPixel};
}

Rect TextMesh::LocalRect() {
  const Vec2 s = worldSize();
  // Counts on TextAnchor being listed in rows of three: LowerCenter is 7, so fx is 0.5 and fy is
  // 0.
  const int a = static_cast<int>(anchor);
  const float fx = (a % 3) * 0.5f;         // left, centre, right
  const float fy = 1.0f - (a / 3) * 0.5f;  // upper, middle, lower
  return {-fx * s.x, -fy * s.y, s.x, s.y};
}

void TextMesh::Draw(RenderContext& rc) {
  const Rect r = LocalRect();
  if (!texture_) return;
  rc.DrawQuad(*texture_, 0, 0, texture_->width(), texture_->height(), transform(), r.x, r.y, r.x + r.width,
              r.y + r.height, color, false, false);
}

void TextMesh::Register(TypeRegistry& r) {
  r.Type<TextMesh>()
      .Field("text", &TextMesh::text)
      .Field("font", &TextMesh::font)
      .Field("color", &TextMesh::color)
      .Field("size", &TextMesh::size)
      .Field("anchor", &TextMesh::anchor)
      .Field("drawOrder", &TextMesh::drawOrder)
      .Method("SetText", &TextMesh::SetText)
      .Method("Commit", &TextMesh::Commit)
      .SafeForDownload();
}

}  // namespace engine
