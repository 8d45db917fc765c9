#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/name.h"
#include "engine/core/status.h"
#include "engine/render/renderable.h"
#include "engine/render/texture.h"

namespace engine {

struct AtlasSpriteInfo {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;      // pixels, top-left in the image
  float pivotX = 0.5f, pivotY = 0.5f;  // from left and bottom, 0..1
  bool opaque = false;                 // no transparent pixel inside
  bool opaqueKnown = false;            // said by the atlas, or read from the decoded pixels
  int page = 0;                        // which of the atlas's images holds it
  // A cut sprite stands for a larger one (fullW x fullH) whose middle rows
  // or columns are all alike: its page holds the border pixels on each side
  // and a few of the middle, which are stretched over the whole middle.
  SpriteCut cut;
  int fullWidth() const { return cut.cut() ? cut.fullW : w; }
  int fullHeight() const { return cut.cut() ? cut.fullH : h; }
};

struct AtlasClip {
  std::string name;
  std::vector<int> frames;  // sprite indices
  float fps = 10;
  bool loop = true;
};

// One atlas: a JSON list of named sprites and animation clips over one image
// or more (pages: a sprite may name its own image, so a screen decodes only
// the pages it shows).
class Atlas {
 public:
  // Built-in atlas by name (atlases/<name>.json and the image next to it), or
  // from a content source (the JSON by name, the image as a texture by its bare name).
  static Result<std::shared_ptr<Atlas>> Load(const std::string& name,
                                             const std::shared_ptr<AssetSource>& source);
  // From JSON text and an already decoded image.
  static Result<std::shared_ptr<Atlas>> Parse(const std::string& name, std::string_view json,
                                              TextureRef image, std::string* imageName = nullptr);
  static void ClearCache();

  const std::string& name() const { return name_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::vector<AtlasSpriteInfo>& sprites() const { return sprites_; }
  const std::vector<AtlasClip>& clips() const { return clips_; }
  // Index of a sprite by name; -1 when the atlas has none of that name.
  int FindSprite(std::string_view spriteName) const;
  const AtlasClip* FindClip(std::string_view clipName) const;
  const AtlasSpriteInfo* sprite(int index) const;
  // The first page.
  const TextureRef& texture() const {
    static const TextureRef none;
    return pages_.empty() ? none : pages_[0];
  }
  // The page a sprite is on; null for no such sprite.
  const TextureRef& textureOf(int spriteIndex) const;
  const std::vector<TextureRef>& pages() const { return pages_; }
  // Whether the sprite has no transparent pixel; read from its page's pixels
  // once they are decoded, when the atlas does not say.
  bool SpriteOpaque(int spriteIndex) const;
  // The images an atlas may have (the art tool refuses more).
  static constexpr size_t kMaxPages = 16;

 private:
  static constexpr int kMaxCutSide = 16384;
  Status CheckPage(int page) const;
  std::string name_;
  float pixelsPerUnit_ = 0;
  mutable std::vector<AtlasSpriteInfo> sprites_;  // opaque learnt on first draw
  std::vector<AtlasClip> clips_;
  std::vector<TextureRef> pages_;
  std::vector<std::string> pageNames_;  // image file of each page
};

using AtlasRef = std::shared_ptr<Atlas>;

}  // namespace engine
