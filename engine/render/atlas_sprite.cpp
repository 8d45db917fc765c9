/*
 * Turns the names in a sprite's fields into a loaded atlas or texture, works out size and pivot,
 * and hands quads to the render context. Loading goes through EnsureLoaded, which compares the
 * names with those tried last, so the setters can call it freely. The Draw methods take their
 * pixels from Source() and their place from LocalRect(); in both a whole texture wins over the
 * atlas sprite.
 */
#include "engine/render/atlas_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/resources.h"
#include "engine/render/render_types.h"
#include "engine/scene/load_context.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"

namespace engine {

void AtlasSprite::OnLoaded(LoadContext& ctx) {
  // A scene's picture is decoded once the scene before it has gone; its
  // atlas is read now, so one both scenes use stays as it is.
  if (ctx.afterRelease && !texture.empty() && texture != triedTexture_) {
    // This call also stores the source, which the deferred call, passing null, then reads the
    // texture from.
    EnsureLoaded(ctx.source, false);
    // The sprite may be gone when the callback runs, so it holds a Ref and checks it instead of
    // capturing this.
    Ref<AtlasSprite> self(this);
    ctx.afterRelease->push_back([self] {
      if (AtlasSprite* s = self.get()) s->EnsureLoaded(nullptr);
    });
    return;
  }
  EnsureLoaded(ctx.source);
}

void AtlasSprite::OnCreate() { EnsureLoaded(nullptr); }

// A null source keeps the one remembered from an earlier call. With withTexture false a new
// texture name stays pending: triedTexture_ is not touched, so the next full call picks it up.
void AtlasSprite::EnsureLoaded(const std::shared_ptr<AssetSource>& source, bool withTexture) {
  if (source) source_ = source;
  const bool textureChanged = withTexture && texture != triedTexture_;
  const bool atlasChanged = atlas != triedAtlas_;
  if (!textureChanged && !atlasChanged) return;
  const std::string who = sceneObject() ? "\"" + sceneObject()->name() + "\"" : std::string("a sprite");
  if (textureChanged) {
    // Recorded before the read, so a missing or broken file is not tried again until the field
    // names another. An emptied name just drops the texture, and the atlas sprite shows again.
    triedTexture_ = texture;
    texture_.reset();
    if (!texture.empty()) {
      auto src = source_ ? source_ : Resources::BuiltIn();
      auto bytes = src->ReadBytes(texture, AssetKind::Texture);
      std::string error;
      if (bytes) {
        // Decoded on the loader thread from here, beside the scene's other
        // pictures: two of a level take the time of one. A draw, or
        // Texture::FinishDecode, waits for what is left.
        auto made = Texture::FromBytes(std::move(*bytes), texture, true);
        if (made.ok()) {
          texture_ = *made;
          texture_->DecodeAhead();
        } else {
          error = made.error();
        }
      }
      if (!texture_)
        Log::Error("sprite " + who + ": texture \"" + texture +
                   "\": " + (bytes ? error : "not found in " + src->Describe()));
    }
  }
  if (atlasChanged) {
    triedAtlas_ = atlas;
    atlas_.reset();
    if (!atlas.empty()) {
      auto loaded = Atlas::Load(atlas, source_);
      // A downloaded template may use the app's own atlases.
      if (!loaded.ok() && source_ && source_ != Resources::BuiltIn()) loaded = Atlas::Load(atlas, nullptr);
      if (loaded.ok())
        atlas_ = *loaded;
      else
        Log::Error("sprite " + who + ": " + loaded.error());
    }
    if (atlas_) {
      const int id = spriteName.empty() ? 0 : atlas_->FindSprite(spriteName);
      if (id < 0)
        Log::Warning("sprite " + who + ": atlas \"" + atlas + "\" has no sprite \"" + spriteName + "\"");
      spriteId_ = std::max(id, 0);
    }
  }
  // Comes last because the snap needs the texture or sprite found above. If nothing loaded, size
  // stays [0, 0] for a later load to fill.
  if (size.x == 0 && size.y == 0) SnapToPixelSize();
}

// EnsureLoaded looks up spriteName just when the atlas changed, so an atlas already loaded needs
// the look-up here. A size already set is kept, even if the new sprite has other dimensions.
void AtlasSprite::SetSprite(const std::string& name) {
  Changed();
  spriteName = name;
  EnsureLoaded(nullptr);
  if (!atlas_) return;
  const int id = atlas_->FindSprite(name);
  if (id < 0) Log::Debug("atlas \"" + atlas + "\" has no sprite \"" + name + "\", using its first");
  spriteId_ = std::max(id, 0);
}

void AtlasSprite::SetAtlas(const std::string& atlasName) {
  Changed();
  atlas = atlasName;
  EnsureLoaded(nullptr);
}

void AtlasSprite::SetTexture(TextureRef tex) {
  Changed();
  // Must run before the assignment: it settles a pending texture name, which would otherwise
  // replace tex at the next load. A null tex brings the atlas sprite back.
  EnsureLoaded(nullptr);
  texture_ = std::move(tex);
}

int AtlasSprite::pixelWidth() const {
  if (texture_) return texture_->width();
  const auto* i = info();
  return i ? i->fullWidth() : 0;
}

int AtlasSprite::pixelHeight() const {
  if (texture_) return texture_->height();
  const auto* i = info();
  return i ? i->fullHeight() : 0;
}

void AtlasSprite::SnapToPixelSize() {
  // A whole texture uses the camera's native scale even beside an atlas. At 64 pixels per unit a
  // 128 x 96 picture becomes 2 x 1.5 world units.
  const float ppu = (!texture_ && atlas_ && atlas_->pixelsPerUnit() > 0) ? atlas_->pixelsPerUnit()
                                                                         : Camera::NativePixelsPerUnit();
  if (pixelWidth() == 0 || ppu <= 0) return;
  const Vec2 snapped{pixelWidth() / ppu, pixelHeight() / ppu};
  if (snapped == size) return;
  size = snapped;
  Changed();
}

float AtlasSprite::pivotX() const {
  const auto* i = texture_ ? nullptr : info();
  return i ? i->pivotX : 0.5f;
}

float AtlasSprite::pivotY() const {
  const auto* i = texture_ ? nullptr : info();
  return i ? i->pivotY : 0.5f;
}

void AtlasSprite::Textures(std::vector<Texture*>& out) const {
  if (auto src = Source()) out.push_back(src->texture);
}

// Puts the pivot at the local origin: size 2 x 1 with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1.
Rect AtlasSprite::LocalRect() const { return {-pivotX() * size.x, -pivotY() * size.y, size.x, size.y}; }

// Empty when there is no sprite or its page is null; the Draw methods then draw nothing. The
// texture pointer is borrowed from texture_ or the atlas, so use it before either is replaced.
std::optional<AtlasSprite::SourceArea> AtlasSprite::Source() const {
  if (texture_) {
    return SourceArea{texture_.get(),
                      0,
                      0,
                      static_cast<float>(texture_->width()),
                      static_cast<float>(texture_->height()),
                      texture_->opaque(),
                      {}};
  }
  const auto* i = info();
  const TextureRef& page = i ? atlas_->textureOf(spriteId_) : nullptr;
  if (!page) return std::nullopt;
  return SourceArea{page.get(),
                    static_cast<float>(i->x),
                    static_cast<float>(i->y),
                    static_cast<float>(i->w),
                    static_cast<float>(i->h),
                    atlas_->SpriteOpaque(spriteId_),
                    i->cut};
}

void AtlasSprite::Draw(RenderContext& rc) {
  const auto src = Source();
  if (!src) return;
  const Rect r = LocalRect();
  rc.DrawCutQuad(*src->texture, src->x, src->y, src->w, src->h, src->cut, transform(), r.x, r.y,
                 r.x + r.width, r.y + r.height, color, flipX, flipY, src->opaque);
}

void AtlasTiledSprite::Draw(RenderContext& rc) {
  const float ppu =
      (atlas_ && atlas_->pixelsPerUnit() > 0) ? atlas_->pixelsPerUnit() : Camera::NativePixelsPerUnit();
  const auto src = Source();
  if (!src) return;
  Texture* tex = src->texture;
  const float sx = src->x, sy = src->y, sw = src->w, sh = src->h;
  const float tileW = sw / ppu, tileH = sh / ppu;
  if (tileW <= 0 || tileH <= 0) return;
  const Rect r = LocalRect();
  // A huge area of tiny tiles would stall the frame; cap the tile count.
  const int cols = std::min(256, static_cast<int>(std::ceil(r.width / tileW - 1e-4f)));
  // The 1e-4 keeps float error from adding a sliver tile: 3.00001 tiles count as 3, while 2.5
  // still become 3 with the last one halved. Past 256 tiles a side the rest of the area stays
  // undrawn.
  const int rows = std::min(256, static_cast<int>(std::ceil(r.height / tileH - 1e-4f)));
  for (int row = 0; row < rows; ++row) {
    const float y0 = r.y + row * tileH;
    const float y1 = std::min(y0 + tileH, r.y + r.height);
    // The share of the tile that fits below the top edge. At 0.25 of a 64 pixel high sprite the
    // quad reads the bottom 16 rows, from row 48, since image rows run down while y0 runs up.
    const float fracH = (y1 - y0) / tileH;
    for (int col = 0; col < cols; ++col) {
      const float x0 = r.x + col * tileW;
      const float x1 = std::min(x0 + tileW, r.x + r.width);
      const float fracW = (x1 - x0) / tileW;
      // Partial tiles keep their left and bottom part.
      rc.DrawQuad(*tex, sx, sy + sh * (1 - fracH), sw * fracW, sh * fracH, transform(), x0, y0, x1, y1, color,
                  flipX, flipY);
    }
  }
}

void AtlasClippedSprite::Draw(RenderContext& rc) {
  const float cx = std::clamp(clipRect.x, 0.0f, 1.0f);
  const float cy = std::clamp(clipRect.y, 0.0f, 1.0f);
  // Limited to what is left after the start, so the read stays inside the sprite: x 0.75 with
  // width 0.5 leaves 0.25. A negative width becomes 0 and draws nothing.
  const float cw = std::clamp(clipRect.width, 0.0f, 1.0f - cx);
  const float ch = std::clamp(clipRect.height, 0.0f, 1.0f - cy);
  if (cw <= 0 || ch <= 0) return;
  const auto src = Source();
  if (!src) return;
  Texture* tex = src->texture;
  const float sx = src->x, sy = src->y, sw = src->w, sh = src->h;
  const Rect r = LocalRect();
  const float x0 = r.x + cx * r.width, y0 = r.y + cy * r.height;
  // clipRect counts from the bottom but image rows from the top: y 0 with height 0.25 starts
  // reading at 0.75 of sh.
  rc.DrawQuad(*tex, sx + cx * sw, sy + (1 - cy - ch) * sh, cw * sw, ch * sh, transform(), x0, y0,
              x0 + cw * r.width, y0 + ch * r.height, color, flipX, flipY);
}

void AtlasSprite::Register(TypeRegistry& r) {
  r.Type<AtlasSprite>()
      .Field("atlas", &AtlasSprite::atlas)
      .Field("spriteName", &AtlasSprite::spriteName)
      .Field("texture", &AtlasSprite::texture)
      .Field("color", &AtlasSprite::color)
      .Field("drawOrder", &AtlasSprite::drawOrder)
      .Field("size", &AtlasSprite::size)
      .Field("flipX", &AtlasSprite::flipX)
      .Field("flipY", &AtlasSprite::flipY)
      .Method("SetSprite", &AtlasSprite::SetSprite)
      .Method("SnapToPixelSize", &AtlasSprite::SnapToPixelSize)
      .SafeForDownload();
}

void AtlasTiledSprite::Register(TypeRegistry& r) {
  r.Type<AtlasTiledSprite>().Base<AtlasSprite>().SafeForDownload();
}

void AtlasClippedSprite::Register(TypeRegistry& r) {
  r.Type<AtlasClippedSprite>()
      .Base<AtlasSprite>()
      .Field("clipRect", &AtlasClippedSprite::clipRect)
      .SafeForDownload();
}

}  // namespace engine
