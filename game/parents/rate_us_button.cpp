/*
 * Decides when its scene begins whether the rate button shows, and opens the store from its taps.
 * OnBegin hides the button when RateAddress finds nothing; otherwise it updates the count kept by
 * GameManager and either slides the button in or parks it lower. ForParentsClick asks the
 * grown-ups' question first, while Click and Android_Click open the market address directly.
 */
#include "game/parents/rate_us_button.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/os/platform.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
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

std::string RateUsButton::RateAddress() {
  // An App Store build rates on its review page, when it knows its id.
  if (!GlobalVariable::AppleAppId.empty())
    return engine::Settings::Get().GetString("store.appStoreHost") + "/app/itunes-u/id" +
           GlobalVariable::AppleAppId + "?action=write-review";
  const engine::Settings& s = engine::Settings::Get();
  const std::string key = "store.market." + std::string(engine::EnumName(GlobalVariable_Android::appChannel));
  // A channel's own entry wins even when it is empty: the default is then not tried and the result
  // is "".
  const std::string market = s.Has(key) ? s.GetString(key) : s.GetString("store.market.default");
  const std::string id = engine::Platform::PackageIdentifier();
  return market.empty() || id.empty() ? std::string() : market + id;
}

void RateUsButton::OnBegin() {
  // Nowhere to rate this build: no button rather than a link to nothing.
  if (RateAddress().empty()) {
    engine::Log::Debug("RateMe: no store address for this build; the button is hidden");
    sceneObject()->SetActive(false);
    return;
  }
  GameManager& gm = GameManager::Instance();
  // Saved before it is read, so that the count includes this visit: a count of 11 still parks the
  // button, 12 slides it in.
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
  // The slide starts after a delay of 1 s and takes 0.5 s; its end saves the count once more.
  engine::Tween::MoveFrom(sceneObject(), {0, -6, 0}, 0.5f)
      .SetSpace(engine::Space::Local)
      .SetDelay(1)
      .SetEase(engine::Ease::Linear)
      .OnComplete([] { GameManager::Instance().SaveRateMeCount(); });
}

void RateUsButton::ForParentsClick() {
  const std::string address = RateAddress();
  if (address.empty()) return;
  // The address is copied into the action, so the answer can arrive after this button is gone.
  ParentGate::Show(true, [address] { engine::Platform::OpenURL(address); });
}

void RateUsButton::Click() { Android_Click(); }

void RateUsButton::Android_Click() {
  engine::Platform::OpenURL("market://details?id=" + engine::Platform::PackageIdentifier());
}

}  // namespace game
