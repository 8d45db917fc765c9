/*
 * Shows which of two reading languages is active through button alpha and caption colour. A click
 * paints the buttons, sets the mode in GlobalVariable, has GameManager save it and then calls
 * Setting_LnMode, which asks GameManager for the language again and paints buttons and captions
 * from the answer.
 */
#include "game/settings/ln_control.h"

#include <string>

#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

void LN_Control::Register(engine::TypeRegistry& r) {
  r.Type<LN_Control>()
      .Field("lnMaBtn", &LN_Control::lnMaBtn)
      .Field("lnCaBtn", &LN_Control::lnCaBtn)
      .Field("lnMaText", &LN_Control::lnMaText)
      .Field("lnCaText", &LN_Control::lnCaText)
      .Field("whiteColor", &LN_Control::whiteColor)
      .Field("greenColor", &LN_Control::greenColor)
      .Method("Setting_LnMode", &LN_Control::Setting_LnMode)
      .Method("Click_MA_Btn", &LN_Control::Click_MA_Btn)
      .Method("Click_CA_Btn", &LN_Control::Click_CA_Btn);
}

void LN_Control::OnCreate() {
  // The caption's own colour becomes the highlight. It has to be read before Setting_LnMode runs,
  // because in "ca" mode that paints this caption with whiteColor; without a sprite the field
  // keeps its value.
  if (auto* t = lnMaText.get())
    if (auto* s = t->Get<engine::AtlasSprite>()) greenColor = s->color;
}

void LN_Control::Setting_LnMode() {
  const std::string mode = GameManager::Instance().GetReadLanguage();
  const bool ma = mode == "cn";
  // With any other string the four sprites stay as they are.
  if (!ma && mode != "ca") return;
  GameUtility::changeAtlasSpriteAlphaColor(lnMaBtn.get(), ma ? 255.0f : 0.0f);
  GameUtility::changeAtlasSpriteAlphaColor(lnCaBtn.get(), ma ? 0.0f : 255.0f);
  GameUtility::changeAtlasSpriteColor(lnMaText.get(), ma ? greenColor : whiteColor);
  GameUtility::changeAtlasSpriteColor(lnCaText.get(), ma ? whiteColor : greenColor);
}

void LN_Control::Click_MA_Btn() {
  GameUtility::changeAtlasSpriteAlphaColor(lnMaBtn.get(), 255);
  GameUtility::changeAtlasSpriteAlphaColor(lnCaBtn.get(), 0);
  // SaveReadLanguage takes no argument, so the mode has to be set before the call.
  GV::readLanguageMode = GV::ReadLanguageMode::cn;
  GameManager::Instance().SaveReadLanguage();
  Setting_LnMode();
}

void LN_Control::Click_CA_Btn() {
  GameUtility::changeAtlasSpriteAlphaColor(lnMaBtn.get(), 0);
  GameUtility::changeAtlasSpriteAlphaColor(lnCaBtn.get(), 255);
  GV::readLanguageMode = GV::ReadLanguageMode::ca;
  GameManager::Instance().SaveReadLanguage();
  Setting_LnMode();
}

}  // namespace game
