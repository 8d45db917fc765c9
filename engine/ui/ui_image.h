#pragma once

#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/renderable.h"
#include "engine/scene/type_registry.h"

namespace engine {

// A picture of a package's atlas filling its node's box. Image nodes name
// theirs in the package; loaders are set at run time by package and item.
class UIImage : public Renderable {
  TS_COMPONENT(UIImage)
 public:
  Color color{1, 1, 1, 1};

  // The item `item` of the added package `package`; false (and nothing shown) when there is none.
  bool SetItem(const std::string& package, const std::string& item);
  void SetPicture(AtlasRef atlas, int sprite);
  void Clear();
  const std::string& package() const { return package_; }
  const std::string& item() const { return item_; }
  bool shown() const { return atlas_ != nullptr; }
  void Textures(std::vector<Texture*>& out) const override {
    if (atlas_ && atlas_->textureOf(sprite_)) out.push_back(atlas_->textureOf(sprite_).get());
  }

  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);

 private:
  AtlasRef atlas_;
  int sprite_ = -1;
  std::string package_, item_;
};

}  // namespace engine
