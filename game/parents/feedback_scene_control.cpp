/*
 * Runs a contact page that shows an address from the settings and offers to write to it. OnCreate
 * gives the scene's panel its language suffix; OnBegin then fills in the address and wires the
 * three buttons through the panel helpers. Both ways out load the same scene.
 */
#include "game/parents/feedback_scene_control.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/os/platform.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widgets.h"
#include "game/parents/panel_wiring.h"
#include "game/services/game_utility.h"

namespace game {

void Feedback_SceneControl::Register(engine::TypeRegistry& r) {
  r.Type<Feedback_SceneControl>()
      .Method("GoToParentsZone", &Feedback_SceneControl::GoToParentsZone)
      .Method("GoToHome", &Feedback_SceneControl::GoToHome);
}

void Feedback_SceneControl::OnCreate() { PrepareScenePanel(); }

void Feedback_SceneControl::OnBegin() {
  engine::SceneObject* root = ScenePanelRoot();
  // Without a panel there is nothing to wire; ScenePanelRoot has already logged a missing one.
  if (!root) return;
  const std::string address = engine::Settings::Get().GetString("feedback.contactAddress");
  SetPanelText(root, "address", address);
  engine::Ref<Feedback_SceneControl> self(this);
  OnPanelButton(root, "btnHome", [self] {
    if (auto* c = self.get()) c->GoToHome();
  });
  OnPanelButton(root, "btnParents", [self] {
    if (auto* c = self.get()) c->GoToParentsZone();
  });
  // The address is captured by value, as the click comes after OnBegin has returned. With an empty
  // address the button still reacts but opens nothing.
  OnPanelButton(root, "btnMail", [address] {
    if (!address.empty()) engine::Platform::OpenURL("mailto:" + address);
  });
}

void Feedback_SceneControl::GoToParentsZone() { GameUtility::GoToSceneName_NotAddSuffix("Home"); }

void Feedback_SceneControl::GoToHome() { GameUtility::GoToSceneName_NotAddSuffix("Home"); }

}  // namespace game
