/*
 * Helpers that find a scene's UI panel, set its texts and wire its buttons. ScenePanelRoot gives
 * the root that the other calls search by child name, and a missing root, child or component makes
 * them do nothing, so screens can wire optional parts without checks of their own.
 */
#include "game/parents/panel_wiring.h"

#include "engine/core/log.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/global_variable.h"
#include "game/parents/press_animation.h"
#include "game/presentation/game_utility_ui.h"

namespace game {

void PrepareScenePanel() {
  if (auto* panel = engine::SceneObject::FindInScene<engine::UIPanel>())
    panel->componentSuffix = GlobalVariable::GetOSLanguageSuffix();
}

engine::SceneObject* ScenePanelRoot() {
  auto* panel = engine::SceneObject::FindInScene<engine::UIPanel>();
  if (!panel) {
    engine::Log::Error("the scene has no UI panel");
    return nullptr;
  }
  return panel->root();
}

void SetPanelText(engine::SceneObject* root, const std::string& child, const std::string& text) {
  engine::SceneObject* o = root ? root->FindChild(child) : nullptr;
  if (auto* t = o ? o->Get<engine::UIRichText>() : nullptr) t->SetText(text);
}

// Adds a handler without removing earlier ones, so wiring the same button twice would run both
// actions on one click.
void OnPanelButton(engine::SceneObject* root, const std::string& child, std::function<void()> action) {
  engine::SceneObject* o = root ? root->FindChild(child) : nullptr;
  auto* b = o ? o->Get<engine::UIButton>() : nullptr;
  if (!b) return;
  engine::Ref<engine::SceneObject> button(o);
  b->AddClickHandler([button, action] {
    GameUtility_UI::PlayButtonSound("btnClick");
    // The action is handed to the animation instead of being called here, so each panel button
    // reacts in the same way.
    PressAnimation(button.get(), 0.9f, action);
  });
}

}  // namespace game
