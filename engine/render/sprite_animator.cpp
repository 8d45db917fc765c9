/*
 * Steps an atlas clip in game time and shows its current frame through the AtlasSprite on the same
 * object. Play resets the clock and shows frame 0; Update then turns the time since Play into a
 * frame index, and ShowFrame turns that index into a sprite name. The clip is looked up by name
 * each time, so no pointer into the atlas is held between frames.
 */
#include "engine/render/sprite_animator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/rest.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"

namespace engine {

void SpriteAnimator::OnBegin() {
  // A clip already started by Play is not restarted here.
  if (playOnStart && !clipName.empty() && !playing_) Play(clipName);
}

void SpriteAnimator::Play(const std::string& clip) {
  auto* sprite = Get<AtlasSprite>();
  const AtlasClip* c = sprite && sprite->atlasRef() ? sprite->atlasRef()->FindClip(clip) : nullptr;
  // A failed Play also stops the clip that was running, but leaves clipName as it was.
  if (!c || c->frames.empty()) {
    Log::Warning("animator on \"" + (sceneObject() ? sceneObject()->name() : std::string()) +
                 "\": no clip \"" + clip + "\"");
    playing_ = false;
    return;
  }
  clipName = clip;
  playing_ = true;
  elapsed_ = 0;
  // Negative means no earlier reading, so a loop's first step adds deltaTime instead of a clock
  // difference.
  clock_ = -1;
  frame_ = 0;
  ShowFrame();
}

void SpriteAnimator::Update() {
  if (!playing_) return;
  auto* sprite = Get<AtlasSprite>();
  const AtlasClip* c = sprite && sprite->atlasRef() ? sprite->atlasRef()->FindClip(clipName) : nullptr;
  if (!c || c->frames.empty()) {
    playing_ = false;
    return;
  }
  const bool loop = wrap == AnimatorWrap::Loop || (wrap == AnimatorWrap::FromClip && c->loop);
  // A loop is decoration: it rests on its frame while nobody touches the screen.
  const double now = Time::timeAsDouble();
  if (loop && Rest::resting(now)) return;
  Redraw::Mark();
  // A loop's clock leaves out the rest it woke from.
  const double clock = now - Rest::rested(now);
  elapsed_ += loop && clock_ >= 0 ? static_cast<float>(clock - clock_) : Time::deltaTime();
  clock_ = clock;
  const float rate = fps > 0 ? fps : c->fps;
  const int n = static_cast<int>(c->frames.size());
  // The small addend keeps a product rounded to 2.99999 on frame 3 rather than 2.
  int f = static_cast<int>(std::floor(elapsed_ * rate + 1e-4f));
  if (loop) {
    // With 4 frames, step 9 shows frame 1.
    f %= n;
  } else if (f >= n) {
    f = n - 1;
    playing_ = false;
  }
  if (f != frame_) {
    frame_ = f;
    ShowFrame();
  }
}

void SpriteAnimator::ShowFrame() {
  auto* sprite = Get<AtlasSprite>();
  if (!sprite || !sprite->atlasRef()) return;
  const AtlasClip* c = sprite->atlasRef()->FindClip(clipName);
  if (!c || frame_ >= static_cast<int>(c->frames.size())) return;
  if (const auto* info = sprite->atlasRef()->sprite(c->frames[frame_])) sprite->SetSprite(info->name);
}

void SpriteAnimator::Register(TypeRegistry& r) {
  r.Type<SpriteAnimator>()
      .Field("clipName", &SpriteAnimator::clipName)
      .Field("fps", &SpriteAnimator::fps)
      .Field("wrap", &SpriteAnimator::wrap)
      .Field("playOnStart", &SpriteAnimator::playOnStart)
      .Method("Play", &SpriteAnimator::Play)
      .Method("Stop", &SpriteAnimator::Stop);
}

}  // namespace engine
