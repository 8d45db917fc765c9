#include "game/parents/zoom_switch.h"

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/play/picture_zoom_control.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {

void ZoomSwitch::Register(engine::TypeRegistry& r) {
  r.Type<ZoomSwitch>()
      .Field("toggle", &ZoomSwitch::toggle)
      .Field("spriteStem", &ZoomSwitch::spriteStem)
      .Method("Click", &ZoomSwitch::Click)
      .Method("SwitchLanguageForObjects", &ZoomSwitch::SwitchLanguageForObjects);
}

void ZoomSwitch::OnBegin() {
  // The script may not be loaded yet: the scene's other starts run in any order.
  GlobalVariable::CheckUserOSLanguage();
  GlobalVariable::GetUserSavedLanguage();
  on_ = PictureZoomControl::Enabled();
  Show();
}

void ZoomSwitch::Click() {
  GameUtility_UI::PlayButtonSound("btnClick");
  // Flip what the store holds, not what was shown: the two never drift apart.
  on_ = !PictureZoomControl::Enabled();
  PictureZoomControl::SetEnabled(on_);
  engine::Log::Debug(std::string("ParentsZone: picture zoom ") + (on_ ? "on" : "off"));
  Show();
}

void ZoomSwitch::SwitchLanguageForObjects() { Show(); }

void ZoomSwitch::Show() {
  engine::SceneObject* target = toggle.get() ? toggle.get() : sceneObject();
  GameUtility::changeAtlasSpriteImage(
      target, spriteStem + (on_ ? "On" : "Off") + GlobalVariable::GetOSLanguageSuffix());
}

}  // namespace game
