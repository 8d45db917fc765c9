#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

enum class AnimatorWrap { FromClip, Loop, Once };

template <>
struct EnumTraits<AnimatorWrap> {
  static std::vector<std::pair<std::string_view, AnimatorWrap>> Values() {
    return {{"FromClip", AnimatorWrap::FromClip}, {"Loop", AnimatorWrap::Loop}, {"Once", AnimatorWrap::Once}};
  }
};

// Plays a clip of the atlas of the AtlasSprite on its object, frame by frame
// in game time. A clip played once stops on its last frame.
class SpriteAnimator : public Component {
  TS_COMPONENT(SpriteAnimator)
 public:
  std::string clipName;
  float fps = 0;  // 0: the clip's own rate
  AnimatorWrap wrap = AnimatorWrap::FromClip;
  bool playOnStart = true;

  void Play(const std::string& clip);
  void Stop() { playing_ = false; }
  bool playing() const { return playing_; }
  int frameIndex() const { return frame_; }

  static void Register(TypeRegistry& r);

 protected:
  void OnBegin() override;
  void Update() override;

 private:
  void ShowFrame();
  bool playing_ = false;
  float elapsed_ = 0;
  double clock_ = -1;  // a loop's own clock at its last step
  int frame_ = 0;
};

}  // namespace engine
