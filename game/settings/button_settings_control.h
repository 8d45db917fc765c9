/*
 * Declares a settings toggle that keeps no on or off state of its own and derives its look from
 * the global settings.
 */
#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// One toggle of the settings screen; tagId says which value it selects.
class ButtonSettingsControl : public engine::Component {
  TS_COMPONENT(ButtonSettingsControl)
 public:
  // 1 and 2 pick Simplified or Traditional Chinese, 3 and 4 sound on or off, 5 and 6 speaker on or
  // off, 7 and 8 reading mode cn or ca.
  int tagId = 1;
  engine::Ref<engine::SceneObject> textObj;
  engine::Ref<engine::SceneObject> atlasCamera;
  std::string imgButtonBg = "a";
  std::string btnTextName;

  void Click();
  void OnStatus();
  void SetButtonPropertysAction(bool isOn);
  void BroadcastMessage_OnStatus();

  void SwitchLanguageSC();
  void SwitchLanguageTC();
  void SetBgSoundOn();
  void SetBgSoundOff();
  void SetSpeakerOn();
  void SetSpeakerOff();
  void Switch_Mandarin();
  void Switch_Cantonese();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  bool IsOn() const;
  void SendToCamera(const char* method);
  static void ApplyMusicSwitch();
};

}  // namespace game
