/*
 * Drives the settings toggles, which work in pairs such as sound on and sound off. The chosen
 * values live in GlobalVariable, not in the buttons. A click changes one value, saves it through
 * GameManager, then calls OnStatus by name on the tree of the atlas camera, so the partner button
 * redraws as well. OnStatus works out both image names from the current globals and then applies
 * them.
 */
#include "game/settings/button_settings_control.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

// Click is registered under two names, so a layout can call it as either "Click" or "OnClick".
void ButtonSettingsControl::Register(engine::TypeRegistry& r) {
  r.Type<ButtonSettingsControl>()
      .Field("tagId", &ButtonSettingsControl::tagId)
      .Field("textObj", &ButtonSettingsControl::textObj)
      .Field("atlasCamera", &ButtonSettingsControl::atlasCamera)
      .Field("imgButtonBg", &ButtonSettingsControl::imgButtonBg)
      .Field("btnTextName", &ButtonSettingsControl::btnTextName)
      .Method("Click", &ButtonSettingsControl::Click)
      .Method("OnClick", &ButtonSettingsControl::Click)
      .Method("OnStatus", &ButtonSettingsControl::OnStatus)
      .Method("BroadcastMessage_OnStatus", &ButtonSettingsControl::BroadcastMessage_OnStatus)
      .Method("SwitchLanguageSC", &ButtonSettingsControl::SwitchLanguageSC)
      .Method("SwitchLanguageTC", &ButtonSettingsControl::SwitchLanguageTC)
      .Method("SetBgSoundOn", &ButtonSettingsControl::SetBgSoundOn)
      .Method("SetBgSoundOff", &ButtonSettingsControl::SetBgSoundOff)
      .Method("SetSpeakerOn", &ButtonSettingsControl::SetSpeakerOn)
      .Method("SetSpeakerOff", &ButtonSettingsControl::SetSpeakerOff)
      .Method("Switch_Mandarin", &ButtonSettingsControl::Switch_Mandarin)
      .Method("Switch_Cantonese", &ButtonSettingsControl::Switch_Cantonese);
}

// The sound and speaker flags are not loaded here, so they must already hold the stored values for
// the first drawing to be right.
void ButtonSettingsControl::OnBegin() {
  GV::CheckUserOSLanguage();
  GV::GetUserSavedLanguage();
  // Only "ca" selects ca; anything else, an empty value included, counts as cn.
  GV::readLanguageMode =
      GameManager::Instance().GetReadLanguage() == "ca" ? GV::ReadLanguageMode::ca : GV::ReadLanguageMode::cn;
  // Replaces whatever the layout put in the field. Without an active "AtlasCamera" it stays empty
  // and SendToCamera does nothing.
  atlasCamera = engine::Ref<engine::SceneObject>(engine::SceneObject::FindActive("AtlasCamera"));
  OnStatus();
}

// Compares the value this button stands for with the current global. An unknown tagId reports true
// and is drawn as chosen, though Click changes nothing for it.
bool ButtonSettingsControl::IsOn() const {
  switch (tagId) {
    case 1:
      return GV::osLanguage == GV::OSLanguage::SimplifiedChinese;
    case 2:
      return GV::osLanguage == GV::OSLanguage::TraditionalChinese;
    case 3:
      return GV::canSound == 1;
    case 4:
      return GV::canSound == 0;
    case 5:
      return GV::canSpeaker == 1;
    case 6:
      return GV::canSpeaker == 0;
    case 7:
      return GV::readLanguageMode == GV::ReadLanguageMode::cn;
    case 8:
      return GV::readLanguageMode == GV::ReadLanguageMode::ca;
    default:
      return true;
  }
}

void ButtonSettingsControl::OnStatus() {
  // Has to run first, since it fills in the two image names used below.
  SetButtonPropertysAction(IsOn());
  if (auto* t = textObj.get()) GameUtility::changeAtlasSpriteImage(t, btnTextName);
  GameUtility::changeAtlasSpriteImage(sceneObject(), imgButtonBg);
}

// The text image is the text object's name plus the language suffix. For a button that is not
// chosen, each '-' becomes "Gray-": "Music-x" turns into "MusicGray-x". A name without '-' comes
// out unchanged, so grey images must follow this pattern.
void ButtonSettingsControl::SetButtonPropertysAction(bool isOn) {
  btnTextName = (textObj ? textObj->name() : std::string()) + GV::GetOSLanguageSuffix();
  if (isOn) {
    imgButtonBg = "d";
  } else {
    std::string grey;
    for (char c : btnTextName) grey += c == '-' ? std::string("Gray-") : std::string(1, c);
    btnTextName = grey;
    imgButtonBg = "a";
  }
  engine::Log::Debug(btnTextName);
}

void ButtonSettingsControl::Click() {
  GameUtility_UI::PlayButtonSound("btnClick");
  switch (tagId) {
    case 1:
      SwitchLanguageSC();
      break;
    case 2:
      SwitchLanguageTC();
      break;
    case 3:
      SetBgSoundOn();
      break;
    case 4:
      SetBgSoundOff();
      break;
    case 5:
      SetSpeakerOn();
      break;
    case 6:
      SetSpeakerOff();
      break;
    case 7:
      Switch_Mandarin();
      break;
    case 8:
      Switch_Cantonese();
      break;
    default:
      break;
  }
  // Comes after the switch so that the buttons redraw from the new value. A click on the button
  // already chosen saves and redraws again.
  BroadcastMessage_OnStatus();
}

// With no camera the call is dropped: the setting is still changed and saved, but the buttons keep
// their old look.
void ButtonSettingsControl::SendToCamera(const char* method) {
  if (auto* cam = atlasCamera.get()) cam->CallOnTree(method);
}

void ButtonSettingsControl::BroadcastMessage_OnStatus() { SendToCamera("OnStatus"); }

void ButtonSettingsControl::SwitchLanguageSC() {
  // SaveOsLanguage takes no argument, so the global has to be set before it is called; the other
  // setters keep the same order. The message goes out last, when the new language is in place.
  GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
  GameManager::Instance().SaveOsLanguage();
  SendToCamera("SwitchLanguageForObjects");
}

void ButtonSettingsControl::SwitchLanguageTC() {
  GV::osLanguage = GV::OSLanguage::TraditionalChinese;
  GameManager::Instance().SaveOsLanguage();
  SendToCamera("SwitchLanguageForObjects");
}

// Changes only the mute flag of the settings music and leaves its playback alone. Both callers
// save the switch first, so a missing music object does not lose the choice.
void ButtonSettingsControl::ApplyMusicSwitch() {
  engine::SceneObject* music = engine::SceneObject::FindActive("BgMusicObjectForSetting");
  auto* source = music ? music->Get<engine::AudioSource>() : nullptr;
  if (!source) {
    engine::Log::Debug("ButtonSettingsControl: no BgMusicObjectForSetting audio source");
    return;
  }
  source->mute = GV::canSound != 1;
}

void ButtonSettingsControl::SetBgSoundOn() {
  engine::Log::Debug("SetBgSoundOn");
  GV::canSound = 1;
  GameManager::Instance().SaveSoundOnOff();
  ApplyMusicSwitch();
}

void ButtonSettingsControl::SetBgSoundOff() {
  engine::Log::Debug("SetBgSoundOff");
  GV::canSound = 0;
  GameManager::Instance().SaveSoundOnOff();
  ApplyMusicSwitch();
}

// Unlike the music switch, this one has no audio source to adjust; it just sets and saves the
// flag.
void ButtonSettingsControl::SetSpeakerOn() {
  GV::canSpeaker = 1;
  GameManager::Instance().SaveSpeakerOnOff();
}

void ButtonSettingsControl::SetSpeakerOff() {
  GV::canSpeaker = 0;
  GameManager::Instance().SaveSpeakerOnOff();
}

// Sends no message of its own; the buttons are redrawn by the broadcast at the end of Click.
void ButtonSettingsControl::Switch_Mandarin() {
  GV::readLanguageMode = GV::ReadLanguageMode::cn;
  GameManager::Instance().SaveReadLanguage();
}

void ButtonSettingsControl::Switch_Cantonese() {
  GV::readLanguageMode = GV::ReadLanguageMode::ca;
  GameManager::Instance().SaveReadLanguage();
}

}  // namespace game
