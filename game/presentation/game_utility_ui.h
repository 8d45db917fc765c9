#pragma once

#include <string>

#include "engine/core/math.h"

namespace game {

// Small toolbox of the screens: button sounds and world <-> UI coordinates.
// The UI root sits at the screen's lower-left corner in pixels, y up.
class GameUtility_UI {
 public:
  static void PlayButtonSound(const std::string& soundName);
  static void PlayButtonSound_Path(const std::string& soundName);
  static void PlayButtonSound_PathVolume(const std::string& soundName, float volume);

  static engine::Vec2 ConvertToUIPosition(const engine::Vec3& world);
  static engine::Vec3 ConvertToWorldPosition(const engine::Vec2& ui);
  static engine::Vec3 Offset_iPhoneX(const engine::Vec3& vt, float vt_x);
};

}  // namespace game
