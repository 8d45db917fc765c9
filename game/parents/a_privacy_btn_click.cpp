/*
 * Answers the taps on the parents' area buttons by changing scene. Both policy buttons lead to the
 * same PrivatePage scene, so the choice between them travels in the static policyType.
 */
#include "game/parents/a_privacy_btn_click.h"

#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GA = GlobalVariable_Android;

}  // namespace

void A_PrivacyBtnClick::Register(engine::TypeRegistry& r) {
  r.Type<A_PrivacyBtnClick>()
      .Method("PrivacyBtn_Click", &A_PrivacyBtnClick::PrivacyBtn_Click)
      .Method("PrivacyKidsBtn_Click", &A_PrivacyBtnClick::PrivacyKidsBtn_Click)
      .Method("ContactUsBtn_Click", &A_PrivacyBtnClick::ContactUsBtn_Click)
      .Method("ReportInfoBtn_Click", &A_PrivacyBtnClick::ReportInfoBtn_Click);
}

void A_PrivacyBtnClick::PrivacyBtn_Click() {
  // Set before the scene change, so that the new scene finds the right value however soon it reads
  // it.
  GA::policyType = GA::PolicyType::User;
  GameUtility::GoToSceneName_NotAddSuffix("PrivatePage", false);
}

void A_PrivacyBtnClick::PrivacyKidsBtn_Click() {
  // Overwrites whatever the other button left there.
  GA::policyType = GA::PolicyType::Children;
  GameUtility::GoToSceneName_NotAddSuffix("PrivatePage", false);
}

void A_PrivacyBtnClick::ContactUsBtn_Click() { GameUtility::GoToSceneName_NotAddSuffix("Feedback"); }

void A_PrivacyBtnClick::ReportInfoBtn_Click() { GameUtility::GoToSceneName_NotAddSuffix("ReportInfo"); }

}  // namespace game
