#include "game/presentation/game_utility_ui.h"

#include "engine/audio/sound_manager.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/global_variable.h"

namespace game {

void GameUtility_UI::PlayButtonSound(const std::string& soundName) {
  PlayButtonSound_Path("EffectSounds/" + soundName);
}

void GameUtility_UI::PlayButtonSound_Path(const std::string& soundName) {
  engine::SoundManager::Get().PlaySound(soundName);
}

void GameUtility_UI::PlayButtonSound_PathVolume(const std::string& soundName, float volume) {
  engine::SoundManager::Get().PlaySound(soundName, volume);
}

void GameUtility_UI::Loader_SetLanguage(engine::UIImage* loader, const std::string& package) {
  if (!loader || !loader->sceneObject()) return;
  loader->SetItem(package, loader->sceneObject()->name() + GlobalVariable::GetOSLanguageSuffix());
}

// The engine's screen y already points down; the UI's points up. Without a UI
// root the units are screen pixels.
engine::Vec2 GameUtility_UI::ConvertToUIPosition(const engine::Vec3& world) {
  const engine::View view = engine::Camera::CurrentView();
  const engine::Vec3 screen = view.WorldToScreen(world);
  const float s = engine::UIRoot::Find() ? engine::UIRoot::Find()->scale() : 1.0f;
  // With a screen height of 720 and a scale of 2, the screen point (200, 120) becomes (100, 300).
  return {screen.x / s, (static_cast<float>(engine::Screen::height()) - screen.y) / s};
}

engine::Vec3 GameUtility_UI::ConvertToWorldPosition(const engine::Vec2& ui) {
  const engine::View view = engine::Camera::CurrentView();
  const float s = engine::UIRoot::Find() ? engine::UIRoot::Find()->scale() : 1.0f;
  engine::Vec3 world =
      view.ScreenToWorld({ui.x * s, static_cast<float>(engine::Screen::height()) - ui.y * s, 0});
  world.z = 0;
  return world;
}

engine::Vec3 GameUtility_UI::Offset_iPhoneX(const engine::Vec3& vt, float) { return vt; }

}  // namespace game
