#pragma once

#include <random>
#include <string>

#include "engine/audio/sound_manager.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace game {

// Shared operations of the screens: scene switches, sprite and text changes by
// object, one vector helper, localised dialog texts.
class GameUtility {
 public:
  // Scene switch through the fade transition.
  static void GoToSceneName(const std::string& sceneName);
  static void GoToSceneName_NotAddSuffix(const std::string& sceneName);
  // needFadeIn false: an immediate load with no transition.
  static void GoToSceneName_NotAddSuffix(const std::string& sceneName, bool needFadeIn);

  // Sprite and vector operations.
  static void changeAtlasSpriteImage(engine::SceneObject* targetObj, const std::string& imageName);
  static void changeAtlasText(engine::SceneObject* targetObj, const std::string& text);
  static void changeAtlasSpriteAlphaColor(engine::SceneObject* targetObj, float value);
  static void changeAtlasSpriteColor(engine::SceneObject* targetObj, const engine::Color& color);
  static void SetAtlasSpriteSortingOrder(engine::SceneObject* targetObj, int wantOrderId);
  static engine::Vec3 VT_AddY(const engine::Vec3& vt, float vt_y);

  // The localised text of a key for the device's language.
  static std::string LocalizedString(const std::string& skey);

  // The grown-ups' question ("100 X 7 =") and its product.
  static std::string GetParentQuestion(int& answer);
  // Where the question's factor comes from (ParentGate::Seed seeds it for tests).
  static std::mt19937& ParentQuestionRandom();
  // The ask-a-grown-up voice, never over itself.
  static void SpeakNeedToHelpForParent();
  static inline engine::SoundHandle ac;
};

}  // namespace game
