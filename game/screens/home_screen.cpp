/*
 * Runs the entrance as a chain in which each step starts the next: the finished slide of PersonIn
 * calls PersonMove, which schedules TitlceIn, whose landing calls StartPlay. OnBegin first moves
 * the character and the title out of place, so the chain only has to bring them back. With a slide
 * of 1 s, a delay of 0.1 s and a drop of 0.5 s, the play button starts to pulse after about 1.6 s.
 */
#include "game/screens/home_screen.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/content/load_app_config.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/parent_gate.h"
#include "game/presentation/game_utility_ui.h"
#include "game/presentation/screen_fit.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

// Moves an object by `d` given in its own axes: turned with its world rotation,
// not stretched by any parent's scale.
void TranslateSelf(engine::Transform& t, const engine::Vec3& d) {
  // Only the turn about z counts. At 90 degrees c = 0 and s = 1, so a step of {7, 0, 0} becomes
  // {0, 7, 0} in the world.
  const float a = t.rotation().z * 3.14159265358979f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  t.SetPosition(t.position() + engine::Vec3{d.x * c - d.y * s, d.x * s + d.y * c, d.z});
}

}  // namespace

void HomePageContral::Register(engine::TypeRegistry& r) {
  r.Type<HomePageContral>()
      .Field("title", &HomePageContral::title)
      .Field("person1", &HomePageContral::person1)
      .Field("start1", &HomePageContral::start1)
      .Field("per", &HomePageContral::per)
      .Method("CheckGameLevelUpdate", &HomePageContral::CheckGameLevelUpdate)
      .Method("PersonIn", &HomePageContral::PersonIn)
      .Method("PersonMove", &HomePageContral::PersonMove)
      .Method("TitlceIn", &HomePageContral::TitlceIn)
      .Method("StartPlay", &HomePageContral::StartPlay)
      .Method("ClickPlay", &HomePageContral::ClickPlay)
      .Method("MoreApp_Click", &HomePageContral::MoreApp_Click)
      .Method("GoToParentZoneClick", &HomePageContral::GoToParentZoneClick);
}

void HomePageContral::OnBegin() {
  GlobalVariable_Android::viewPolicyFromPage = GlobalVariable_Android::ViewPolicyFromPage::Home;
  CheckGameLevelUpdate();
  // Cleared before the early return below, so the play button still answers when the title or the
  // character is missing.
  GV::mapOfButtonHasClick = false;
  engine::SceneObject* p = person1.get();
  engine::SceneObject* t = title.get();
  if (!p || !t) {
    engine::Log::Error("HomePageContral: title or character missing");
    return;
  }
  // Saved before the shift, as PersonIn slides the character back to exactly this point.
  per = p->transform().position();
  // Along each object's own axes, so a turned character starts out of place
  // along its own facing.
  TranslateSelf(p->transform(), {7, 0, 0});
  // TitlceIn lowers the title by the same 5 along the world's y axis, so the two numbers must
  // change together.
  TranslateSelf(t->transform(), {0, 5, 0});
  PersonIn();
}

void HomePageContral::CheckGameLevelUpdate() {
  if (auto* config = engine::SceneObject::FindInScene<LoadAppConfig>()) config->WebDataInit();
}

void HomePageContral::PersonIn() {
  // The tween may outlast this component, so the callback goes through a reference it can test
  // instead of a bare this.
  engine::Ref<HomePageContral> self(this);
  engine::Tween::MoveTo(person1.get(), per, 1).OnComplete([self] {
    if (auto* h = self.get()) h->PersonMove();
  });
}

void HomePageContral::PersonMove() {
  engine::SceneObject* p = person1.get();
  if (!p) return;
  engine::Tween::MoveTo(p, p->transform().position() + engine::Vec3{0, -0.2f, 0}, 1)
      .SetEase(engine::Ease::Linear)
      .SetLoop(engine::LoopType::PingPong, -1);
  // The bob loops without end and so never completes; a timer starts the title instead, while the
  // character is already moving.
  CallLater("TitlceIn", 0.1f);
}

void HomePageContral::TitlceIn() {
  engine::SceneObject* t = title.get();
  if (!t) return;
  engine::Ref<HomePageContral> self(this);
  engine::Tween::MoveTo(t, t->transform().position() + engine::Vec3{0, -5, 0}, 0.5f)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self] {
        if (auto* h = self.get()) h->StartPlay();
      });
}

void HomePageContral::StartPlay() {
  if (engine::SceneObject* s = start1.get())
    engine::Tween::ScaleTo(s, {1.1f, 1.1f, 1.1f}, 1)
        .SetEase(engine::Ease::Linear)
        .SetLoop(engine::LoopType::PingPong, -1);
}

void HomePageContral::ClickPlay() {
  if (GV::mapOfButtonHasClick) return;
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GameUtility::GoToSceneName("Level_Select");
}

void HomePageContral::MoreApp_Click() {
  GameUtility_UI::PlayButtonSound("btnClick");
  engine::Log::Debug("MoreApp_Click: AppsList");
  GameUtility::GoToSceneName_NotAddSuffix("AppsList");
}

void HomePageContral::GoToParentZoneClick() {
  // A scene change already under way wins over a second way out.
  if (GV::mapOfButtonHasClick) return;
  GameUtility_UI::PlayButtonSound("btnClick");
  // The click flag is raised inside the callback, not before the gate is shown, so the home
  // buttons keep working until the callback runs. The callback captures nothing and so does not
  // depend on this component still being there.
  ParentGate::Show(false, [] {
    GV::mapOfButtonHasClick = true;
    GameManager::Instance().SaveParentsZoneNewMsgFlag();
    const bool tablet = ScreenClass::Current() == AspectRatio::Aspect4by3;
    GameUtility::GoToSceneName_NotAddSuffix(tablet ? "ParentsZone" : "ParentsZone-Phone", false);
  });
}

}  // namespace game
