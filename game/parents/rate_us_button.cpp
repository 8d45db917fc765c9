#include "game/parents/rate_us_button.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/os/platform.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/parents/parent_gate.h"
#include "game/services/game_utility.h"

namespace game {

void RateUsButton::Register(engine::TypeRegistry& r) {
  r.Type<RateUsButton>()
      .Method("MoveInScreen", &RateUsButton::MoveInScreen)
      .Method("ForParentsClick", &RateUsButton::ForParentsClick)
      .Method("Click", &RateUsButton::Click)
      .Method("Android_Click", &RateUsButton::Android_Click);
}

void RateUsButton::OnBegin() {
  GameManager& gm = GameManager::Instance();
  gm.SaveRateMeCount();
  const int count = gm.GetRateMeCount();
  engine::Log::Debug("RateMe: " + std::to_string(count));
  if (count > 11) {
    MoveInScreen();
  } else {
    transform().SetPosition(GameUtility::VT_AddY(transform().position(), -6));
  }
}

void RateUsButton::MoveInScreen() {
  engine::Tween::MoveFrom(sceneObject(), {0, -6, 0}, 0.5f)
      .SetSpace(engine::Space::Local)
      .SetDelay(1)
      .SetEase(engine::Ease::Linear)
      .OnComplete([] { GameManager::Instance().SaveRateMeCount(); });
}

void RateUsButton::ForParentsClick() {
  ParentGate::Show(true, [] {
    const std::string host = engine::Settings::Get().GetString("store.appStoreHost");
    engine::Platform::OpenURL(host + "/app/itunes-u/id" + GlobalVariable::AppleAppId + "?action=write-review");
  });
}

void RateUsButton::Click() { Android_Click(); }

void RateUsButton::Android_Click() {
  engine::Platform::OpenURL("market://details?id=" + engine::Platform::PackageIdentifier());
}

}  // namespace game
