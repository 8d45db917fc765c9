#include "game/presentation/game_utility_ui.h"

#include "engine/audio/sound_manager.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace game {

void GameUtility_UI::PlayButtonSound(const std::string& soundName) { PlayButtonSound_Path("EffectSounds/" + soundName); }

void GameUtility_UI::PlayButtonSound_Path(const std::string& soundName) {
  engine::SoundManager::Get().PlaySound(soundName);
}

void GameUtility_UI::PlayButtonSound_PathVolume(const std::string& soundName, float volume) {
  engine::SoundManager::Get().PlaySound(soundName, volume);
}

// The engine's screen y already points down; the UI's points up.
engine::Vec2 GameUtility_UI::ConvertToUIPosition(const engine::Vec3& world) {
  const engine::View view = engine::Camera::CurrentView();
  const engine::Vec3 screen = view.WorldToScreen(world);
  return {screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
}

engine::Vec3 GameUtility_UI::ConvertToWorldPosition(const engine::Vec2& ui) {
  const engine::View view = engine::Camera::CurrentView();
  engine::Vec3 world = view.ScreenToWorld({ui.x, static_cast<float>(engine::Screen::height()) - ui.y, 0});
  world.z = 0;
  return world;
}

engine::Vec3 GameUtility_UI::Offset_iPhoneX(const engine::Vec3& vt, float) { return vt; }

}  // namespace game
