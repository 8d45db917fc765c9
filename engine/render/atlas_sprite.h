#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/math.h"
#include "engine/core/redraw.h"
#include "engine/render/atlas.h"
#include "engine/render/renderable.h"

namespace engine {

// One named sprite of an atlas, or (with `texture` set) a whole texture such
// as a level picture from a bundle. size is in world units; [0, 0] means
// pixel-perfect once the sprite is known. The pivot of the sprite sits on the
// object's position.
class AtlasSprite : public Renderable {
  TS_COMPONENT(AtlasSprite)
 public:
  std::string atlas;
  std::string spriteName;
  std::string texture;
  Color color{1, 1, 1, 1};
  Vec2 size{0, 0};
  bool flipX = false;
  bool flipY = false;

  // Selects a sprite of the atlas by name; an unknown name selects sprite 0.
  void SetSprite(const std::string& name);
  // The size follows the sprite's pixels at the atlas's pixels per unit (the
  // camera's native scale when the atlas gives none).
  void SnapToPixelSize();
  void SetAtlas(const std::string& atlasName);
  void SetTexture(TextureRef tex);
  void SetAlpha(float a) {
    if (a != color.a) Changed();
    color.a = a;
  }

  int spriteId() const { return spriteId_; }
  const AtlasRef& atlasRef() const { return atlas_; }
  const TextureRef& textureRef() const { return texture_; }
  // Pixel size of the current sprite (or texture); 0 when there is none.
  int pixelWidth() const;
  int pixelHeight() const;
  // The local rectangle covered (before the transform's scale).
  Rect LocalRect() const;

  void Draw(RenderContext& rc) override;
  void Textures(std::vector<Texture*>& out) const override;
  static void Register(TypeRegistry& r);

 protected:
  void OnLoaded(LoadContext& ctx) override;
  void OnCreate() override;
  // Loads the atlas and texture named in the fields when they name others
  // than last time (from the source the sprite was loaded from).
  void EnsureLoaded(const std::shared_ptr<AssetSource>& source, bool withTexture = true);
  const AtlasSpriteInfo* info() const { return atlas_ ? atlas_->sprite(spriteId_) : nullptr; }
  float pivotX() const;
  float pivotY() const;
  // What the sprite draws from: the whole texture, or its rectangle of the atlas.
  struct SourceArea {
    Texture* texture;
    float x, y, w, h;
    bool opaque;
    SpriteCut cut{};
  };
  std::optional<SourceArea> Source() const;

  AtlasRef atlas_;
  TextureRef texture_;
  int spriteId_ = 0;
  std::shared_ptr<AssetSource> source_;
  std::string triedAtlas_, triedTexture_;
};

// Repeats its sprite, at the sprite's pixel-perfect size, over `size`.
class AtlasTiledSprite : public AtlasSprite {
  TS_COMPONENT(AtlasTiledSprite)
 public:
  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);
};

// Shows the part of its sprite inside clipRect (x, y from the left and the
// bottom, width and height, all 0..1 of the sprite): [0, 0, v, 1] shows the
// left v of it, in place.
class AtlasClippedSprite : public AtlasSprite {
  TS_COMPONENT(AtlasClippedSprite)
 public:
  Rect clipRect{0, 0, 1, 1};
  void SetClipRect(const Rect& r) {
    if (r == clipRect) return;
    clipRect = r;
    Changed();
  }
  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);
};

}  // namespace engine
