#include "game/screens/register_screens.h"

#include "engine/scene/type_registry.h"
#include "game/presentation/picture_pair_fit.h"
#include "game/presentation/screen_fit.h"
#include "game/screens/home_screen.h"
#include "game/screens/level_map.h"
#include "game/screens/splash_screen.h"
#include "game/settings/music_controls.h"
#include "game/settings/object_language_control_for_atlas.h"
#include "game/settings/settings_screen.h"

namespace game {

void RegisterScreenTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  LevelMapControl::Register(r);
  Btn_LevelMap::Register(r);
  HomePageContral::Register(r);
  LevelSelectControl::Register(r);
  Btn_LevelSelect::Register(r);
  SplashScreenMusicControl::Register(r);
  SplashScreenControl::Register(r);
  WheelControl::Register(r);
  LoadNextSceneObject::Register(r);
  ButtonSettingsControl::Register(r);
  SettingScene::Register(r);
  A_SettingScene::Register(r);
  LN_Control::Register(r);
  LanguageBtnControl::Register(r);
  SceneBgMusicControl::Register(r);
  BgSoundControl::Register(r);
  SettingBgMusicControl::Register(r);
  QuitAppControl_Android::Register(r);
  ObjectLanguageControlForAtlas::Register(r);
  UI_FitForScreen::Register(r);
  AtlasCameraMultiPlatformControl::Register(r);
  ScreenFitCamera::Register(r);
  ScreenAnchor::Register(r);
  BackgroundFill::Register(r);
  PicturePairFit::Register(r);
  ObjectOffsetForIphoneX::Register(r);
}

}  // namespace game
