/*
 * Lets the user choose between the reading modes cn and en with two buttons. OnBegin takes the
 * mode from the game manager, and both click handlers go through Choose, which stores the new mode
 * and refreshes the texts and buttons.
 */
#include "game/settings/language_btn_control.h"

#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

void LanguageBtnControl::Register(engine::TypeRegistry& r) {
  r.Type<LanguageBtnControl>()
      .Field("cnBtn", &LanguageBtnControl::cnBtn)
      .Field("enBtn", &LanguageBtnControl::enBtn)
      .Field("rightPanel", &LanguageBtnControl::rightPanel)
      .Method("SettingBtnColor", &LanguageBtnControl::SettingBtnColor)
      .Method("CN_Click", &LanguageBtnControl::CN_Click)
      .Method("EN_Click", &LanguageBtnControl::EN_Click);
}

void LanguageBtnControl::OnBegin() {
  // Only "cn" selects cn; any other stored value, "ca" or an empty one included, becomes en here.
  GV::readLanguageMode =
      GameManager::Instance().GetReadLanguage() == "cn" ? GV::ReadLanguageMode::cn : GV::ReadLanguageMode::en;
  SettingBtnColor();
}

void LanguageBtnControl::SettingBtnColor() {
  const bool cn = GV::readLanguageMode == GV::ReadLanguageMode::cn;
  // The "-b" image marks the button not chosen: in cn mode the pair is "CN" and "UN-b".
  GameUtility::changeAtlasSpriteImage(cnBtn.get(), cn ? "CN" : "CN-b");
  GameUtility::changeAtlasSpriteImage(enBtn.get(), cn ? "UN-b" : "UN");
}

// The global is set before the save, which takes no argument, and before the panel is told to
// change its texts.
void LanguageBtnControl::Choose(int mode) {
  GV::readLanguageMode = static_cast<GV::ReadLanguageMode>(mode);
  GameManager::Instance().SaveReadLanguage();
  if (auto* panel = rightPanel.get()) panel->CallOnTree("ChangeText_ReadLanguage", {}, false);
  SettingBtnColor();
}

void LanguageBtnControl::CN_Click() { Choose(static_cast<int>(GV::ReadLanguageMode::cn)); }

void LanguageBtnControl::EN_Click() { Choose(static_cast<int>(GV::ReadLanguageMode::en)); }

}  // namespace game
