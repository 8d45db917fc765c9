#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"

namespace game {

// One toggle of the settings screen; tagId says which value it selects.
class ButtonSettingsControl : public engine::Component {
  TS_COMPONENT(ButtonSettingsControl)
 public:
  int tagId = 1;
  engine::Ref<engine::GameObject> textObj;
  engine::Ref<engine::GameObject> atlasCamera;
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
  void Start() override;

 private:
  bool IsOn() const;
  void SendToCamera(const char* method);
  static void ApplyMusicSwitch();
};

class SettingScene : public engine::Component {
  TS_COMPONENT(SettingScene)
 public:
  void OnBackMap();
  void RateUs() {}
  void ShowMoreApps() {}

  static void Register(engine::TypeRegistry& r);
};

// Channel-dependent layout change of the settings screen.
class A_SettingScene : public engine::Component {
  TS_COMPONENT(A_SettingScene)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;
};

// Mandarin / Cantonese selector: the chosen button fully shown, its caption green.
class LN_Control : public engine::Component {
  TS_COMPONENT(LN_Control)
 public:
  engine::Ref<engine::GameObject> lnMaBtn;
  engine::Ref<engine::GameObject> lnCaBtn;
  engine::Ref<engine::GameObject> lnMaText;
  engine::Ref<engine::GameObject> lnCaText;
  engine::Color whiteColor{1, 1, 1, 1};
  engine::Color greenColor{0, 1, 0, 1};

  void Setting_LnMode();
  void Click_MA_Btn();
  void Click_CA_Btn();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Awake() override;
  void Start() override { Setting_LnMode(); }
};

// Chinese / English voice selector.
class LanguageBtnControl : public engine::Component {
  TS_COMPONENT(LanguageBtnControl)
 public:
  engine::Ref<engine::GameObject> cnBtn;
  engine::Ref<engine::GameObject> enBtn;
  engine::Ref<engine::GameObject> rightPanel;

  void SettingBtnColor();
  void CN_Click();
  void EN_Click();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;

 private:
  void Choose(int mode);
};

}  // namespace game
