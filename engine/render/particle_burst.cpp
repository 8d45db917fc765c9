/*
 * Simulates and draws a one-shot burst of sprites in world space. OnLoaded fetches the atlas,
 * OnBegin creates the particles, Update ages and moves them, and Draw skips those past lifeTime.
 * Dead particles stay in the vector until the burst ends, so its size is not the number alive.
 * Without an atlas nothing is drawn, but the burst still runs its time and can remove its object.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"

namespace engine {

void ParticleBurst::OnLoaded(LoadContext& ctx) {
  if (atlas.empty()) return;
  auto loaded = Atlas::Load(atlas, ctx.source);
  if (loaded.ok())
    atlas_ = *loaded;
  else
    Log::Error("particles: " + loaded.error());
}

void ParticleBurst::OnBegin() {
  // A second try, for when OnLoaded left no atlas; this one has no load source to pass.
  if (!atlas_ && !atlas.empty()) {
    auto loaded = Atlas::Load(atlas, nullptr);
    if (loaded.ok())
      atlas_ = *loaded;
    else
      Log::Error("particles: " + loaded.error());
  }
  spawned_ = true;
  // The generator is seeded anew here, so the same seed and fields repeat the same burst. Each
  // particle draws angle, speed and spin in that order; reordering the draws changes every
  // existing burst.
  std::minstd_rand rng(static_cast<unsigned>(seed));
  std::uniform_real_distribution<float> unit(0, 1);
  // Read once: particles already thrown do not follow the object if it moves.
  const Vec3 origin = transform().position();
  const int n = std::clamp(count, 0, 1000);
  particles_.clear();
  for (int i = 0; i < n; ++i) {
    const float angle = unit(rng) * 360.0f * kDegToRad;
    const float speed = speedMin + (speedMax - speedMin) * unit(rng);
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    // Maps 0..1 to -1..1: a draw of 0.25 with spinMax 180 gives -90 degrees per second.
    p.spin = (unit(rng) * 2 - 1) * spinMax;
    particles_.push_back(p);
  }
}

// Must use the same age limit as Draw, or the burst could end while particles still show.
int ParticleBurst::aliveCount() const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                        [&](const Particle& p) { return p.age < lifeTime; }));
}

void ParticleBurst::Update() {
  if (!spawned_ || finished_) return;
  Changed();
  const float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so a step already includes its own gravity: from 1
    // upwards, with gravity 4 and dt 0.1, it becomes 0.6 and the particle rises 0.06.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Also true at the first update when count or lifeTime is 0, so an empty burst ends at once.
  if (aliveCount() == 0) {
    finished_ = true;
    if (removeWhenDone) SceneObject::Remove(sceneObject());
  }
}

void ParticleBurst::Textures(std::vector<Texture*>& out) const {
  if (!atlas_) return;
  // Picks the sprite as Draw does, falling back to sprite 0 for an empty or unknown name, so the
  // page reported is the page drawn.
  const TextureRef& page =
      atlas_->textureOf(spriteName.empty() ? 0 : std::max(0, atlas_->FindSprite(spriteName)));
  if (page) out.push_back(page.get());
}

void ParticleBurst::Draw(RenderContext& rc) {
  if (!atlas_) return;
  const int id = spriteName.empty() ? 0 : std::max(0, atlas_->FindSprite(spriteName));
  const auto* info = atlas_->sprite(id);
  const TextureRef& page = atlas_->textureOf(id);
  if (!info || !page) return;
  // particleSize is the width, and the height follows the sprite: 64 x 32 gives 0.5, so 0.3 wide
  // is 0.15 high.
  const float aspect = info->w > 0 ? static_cast<float>(info->h) / info->w : 1;
  for (const auto& p : particles_) {
    if (p.age >= lifeTime) continue;
    Color c = color;
    // Scales the colour's own alpha linearly: at age 0.2 of 0.8 it is 0.75 of it.
    if (fade && lifeTime > 0) c.a *= 1 - p.age / lifeTime;
    rc.DrawWorldQuad(*page, info->x, info->y, info->w, info->h, p.position, particleSize,
                     particleSize * aspect, p.rotation, c, false, false);
  }
}

void ParticleBurst::Register(TypeRegistry& r) {
  r.Type<ParticleBurst>()
      .Field("atlas", &ParticleBurst::atlas)
      .Field("spriteName", &ParticleBurst::spriteName)
      .Field("color", &ParticleBurst::color)
      .Field("count", &ParticleBurst::count)
      .Field("speedMin", &ParticleBurst::speedMin)
      .Field("speedMax", &ParticleBurst::speedMax)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("spinMax", &ParticleBurst::spinMax)
      .Field("lifeTime", &ParticleBurst::lifeTime)
      .Field("particleSize", &ParticleBurst::particleSize)
      .Field("fade", &ParticleBurst::fade)
      .Field("removeWhenDone", &ParticleBurst::removeWhenDone)
      .Field("drawOrder", &ParticleBurst::drawOrder)
      .Field("seed", &ParticleBurst::seed);
}

}  // namespace engine
