/*
 * Gathers the settings components' registrations into one call, so that a caller needs only the
 * TypeRegistry and none of the component headers.
 */
#include "game/settings/register_settings.h"

#include "game/settings/a_setting_scene.h"
#include "game/settings/bg_sound_control.h"
#include "game/settings/button_settings_control.h"
#include "game/settings/language_btn_control.h"
#include "game/settings/ln_control.h"
#include "game/settings/object_language_control_for_atlas.h"
#include "game/settings/quit_app_control_android.h"
#include "game/settings/scene_bg_music_control.h"
#include "game/settings/setting_bg_music_control.h"
#include "game/settings/settings_screen.h"

namespace game {

// A new settings component needs its own line here. Its Register function also lists the method
// names that string messages such as "OnStatus" or "SwitchLanguageForObjects" refer to.
void RegisterSettingsTypes(engine::TypeRegistry& r) {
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
}

}  // namespace game
