/*
 * Passes one registry to the Register function of each render component in turn, so a component
 * left out of this list is not registered by this call.
 */
#include "engine/render/register_render.h"

#include "engine/render/atlas_sprite.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/text_mesh.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) {
  Camera::Register(r);
  AtlasSprite::Register(r);
  AtlasTiledSprite::Register(r);
  AtlasClippedSprite::Register(r);
  SpriteAnimator::Register(r);
  TextMesh::Register(r);
  ParticleBurst::Register(r);
  ClipRect::Register(r);
}

}  // namespace engine
