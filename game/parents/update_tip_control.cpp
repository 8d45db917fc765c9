/*
 * Runs a notice panel with two answers, one leading on to another scene and one to the app's
 * market page. OnBegin plays the prompt and wires both buttons once OnCreate has prepared the
 * panel. Either answer sets the shared skipUpdateVersion flag, but only CloseWin changes the
 * scene.
 */
#include "game/parents/update_tip_control.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_manager.h"
#include "engine/os/platform.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/panel_wiring.h"
#include "game/parents/parent_gate.h"
#include "game/services/game_utility.h"

namespace game {

void UpdateTip_Control::Register(engine::TypeRegistry& r) {
  r.Type<UpdateTip_Control>()
      .Field("sceneName", &UpdateTip_Control::sceneName)
      .Method("CloseWin", &UpdateTip_Control::CloseWin)
      .Method("UpateLink_Click", &UpdateTip_Control::UpateLink_Click);
}

void UpdateTip_Control::OnCreate() { PrepareScenePanel(); }

void UpdateTip_Control::OnBegin() {
  engine::SoundManager::Get().PlaySound("Sounds/NeedToHelp");
  engine::SceneObject* root = ScenePanelRoot();
  // The click handlers hold a Ref and test it on each click, so a click that arrives after this
  // component is gone does nothing.
  engine::Ref<UpdateTip_Control> self(this);
  OnPanelButton(root, "btnClose", [self] {
    if (auto* c = self.get()) c->CloseWin();
  });
  OnPanelButton(root, "btnUpdate", [self] {
    if (auto* c = self.get()) c->UpateLink_Click();
  });
}

void UpdateTip_Control::CloseWin() {
  GlobalVariable_Android::skipUpdateVersion = true;
  GoToSceneName_NotAddSuffix(sceneName, false);
}

void UpdateTip_Control::UpateLink_Click() {
  // Set on the tap itself, before the gate is answered, so the flag stays set even if the market
  // page is never opened.
  GlobalVariable_Android::skipUpdateVersion = true;
  // The notice shows outside the parents' area: the market opens for a grown-up only.
  ParentGate::Show(false, [] {
    // The callback captures nothing, so it does not depend on this notice still being there when
    // the gate runs it.
    engine::Platform::OpenURL("market://details?id=" + engine::Platform::PackageIdentifier());
  });
}

void UpdateTip_Control::GoToSceneName_NotAddSuffix(const std::string& name) {
  GameUtility::GoToSceneName_NotAddSuffix(name);
}

void UpdateTip_Control::GoToSceneName_NotAddSuffix(const std::string& name, bool needFadeIn) {
  GameUtility::GoToSceneName_NotAddSuffix(name, needFadeIn);
}

}  // namespace game
