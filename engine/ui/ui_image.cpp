/*
 * Draws one atlas sprite stretched over the box of the node on the same object. SetItem resolves
 * package and item names to an atlas and sprite index, SetPicture stores those, and Draw reads the
 * box again each time, so a resized node needs no call here.
 */
#include "engine/ui/ui_image.h"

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

bool UIImage::SetItem(const std::string& package, const std::string& item) {
  const UIPackage* p = UIPackages::Find(package);
  const int sprite = p && p->atlas ? p->atlas->FindSprite(item) : -1;
  // A missing package, a package without an atlas and an unknown item all end below zero. The old
  // picture is then cleared instead of staying on show.
  if (sprite < 0) {
    Log::Warning("UI: no item \"" + item + "\" in package \"" + package + "\"");
    Clear();
    return false;
  }
  package_ = package;
  item_ = item;
  SetPicture(p->atlas, sprite);
  return true;
}

void UIImage::SetPicture(AtlasRef atlas, int sprite) {
  atlas_ = std::move(atlas);
  sprite_ = sprite;
  SetDrawOrder(UIRoot::kDrawOrder);
}

void UIImage::Clear() {
  atlas_.reset();
  sprite_ = -1;
  package_.clear();
  item_.clear();
}

void UIImage::Draw(RenderContext& rc) {
  UINode* n = UINode::Of(sceneObject());
  if (!atlas_ || !n) return;
  const AtlasSpriteInfo* s = atlas_->sprite(sprite_);
  const TextureRef& page = atlas_->textureOf(sprite_);
  if (!s || !page) return;
  // This box is y up about the node's origin, the space transform() maps from, so pivot and scale
  // need no extra work.
  const Rect r = n->LocalRect();
  rc.DrawCutQuad(*page, static_cast<float>(s->x), static_cast<float>(s->y), static_cast<float>(s->w),
                 static_cast<float>(s->h), s->cut, transform(), r.x, r.y, r.x + r.width, r.y + r.height,
                 color, false, false, atlas_->SpriteOpaque(sprite_));
}

void UIImage::Register(TypeRegistry& r) {
  r.Type<UIImage>().Field("color", &UIImage::color).SafeForDownload();
}

}  // namespace engine
