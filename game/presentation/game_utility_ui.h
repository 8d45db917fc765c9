#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class UIImage;
}

namespace game {

// Small toolbox of the screens: button sounds and world <-> UI coordinates.
// UI positions are the UI root's local coordinates: design units from the
// screen's lower-left corner, y up.
class GameUtility_UI {
 public:
  static void PlayButtonSound(const std::string& soundName);
  static void PlayButtonSound_Path(const std::string& soundName);
  static void PlayButtonSound_PathVolume(const std::string& soundName, float volume);

  // Points the image loader at the package item named as the loader followed by the script suffix.
  static void Loader_SetLanguage(engine::UIImage* loader, const std::string& package);
  static engine::Vec2 ConvertToUIPosition(const engine::Vec3& world);
  static engine::Vec3 ConvertToWorldPosition(const engine::Vec2& ui);
  static engine::Vec3 Offset_iPhoneX(const engine::Vec3& vt, float vt_x);
};

}  // namespace game
