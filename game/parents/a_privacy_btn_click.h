#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// Tap handlers of the parents' area: the two policy pages, contact and report.
class A_PrivacyBtnClick : public engine::Component {
  TS_COMPONENT(A_PrivacyBtnClick)
 public:
  void PrivacyBtn_Click();
  void PrivacyKidsBtn_Click();
  void ContactUsBtn_Click();
  void ReportInfoBtn_Click();

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
