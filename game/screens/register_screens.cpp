/*
 * Passes one type registry to the Register function of each screen component in turn.
 */
#include "game/screens/register_screens.h"

#include "game/screens/btn_level_map.h"
#include "game/screens/btn_level_select.h"
#include "game/screens/home_screen.h"
#include "game/screens/level_map.h"
#include "game/screens/level_select_control.h"
#include "game/screens/load_next_scene_object.h"
#include "game/screens/splash_screen.h"
#include "game/screens/splash_screen_music_control.h"
#include "game/screens/wheel_control.h"

namespace game {

// The list is written by hand: a new screen component needs a call here besides its own Register
// function, or this function leaves it out of the registry.
void RegisterScreensTypes(engine::TypeRegistry& r) {
  LevelMapControl::Register(r);
  Btn_LevelMap::Register(r);
  Btn_PageDot::Register(r);
  HomePageContral::Register(r);
  LevelSelectControl::Register(r);
  Btn_LevelSelect::Register(r);
  SplashScreenMusicControl::Register(r);
  SplashScreenControl::Register(r);
  WheelControl::Register(r);
  LoadNextSceneObject::Register(r);
}

}  // namespace game
