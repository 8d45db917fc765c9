#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/renderable.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Sparkles and markers: on start, throws `count` copies of one atlas sprite
// out from the object's position with random speed and spin, pulls them down
// by gravity, fades them over their life, then removes its object.
class ParticleBurst : public Renderable {
  TS_COMPONENT(ParticleBurst)
 public:
  std::string atlas;
  std::string spriteName;
  Color color{1, 1, 1, 1};
  int count = 12;
  float speedMin = 1;
  float speedMax = 3;
  float gravity = 4;          // world units per second squared, downwards
  float spinMax = 180;        // degrees per second, either way
  float lifeTime = 0.8f;      // seconds
  float particleSize = 0.3f;  // world units
  bool fade = true;
  bool removeWhenDone = true;
  int seed = 1;

  int aliveCount() const;
  void Draw(RenderContext& rc) override;
  void Textures(std::vector<Texture*>& out) const override;
  static void Register(TypeRegistry& r);

 protected:
  void OnLoaded(LoadContext& ctx) override;
  void OnBegin() override;
  void Update() override;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float rotation = 0, spin = 0, age = 0;
  };
  AtlasRef atlas_;
  std::vector<Particle> particles_;
  bool spawned_ = false;
  bool finished_ = false;
};

}  // namespace engine
