/*
 * Declares a component with two pairs of button and caption; OnBegin paints them from the saved
 * reading language through Setting_LnMode.
 */
#pragma once

#include "engine/core/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// Mandarin / Cantonese selector: the chosen button fully shown, its caption green.
class LN_Control : public engine::Component {
  TS_COMPONENT(LN_Control)
 public:
  engine::Ref<engine::SceneObject> lnMaBtn;
  engine::Ref<engine::SceneObject> lnCaBtn;
  engine::Ref<engine::SceneObject> lnMaText;
  engine::Ref<engine::SceneObject> lnCaText;
  engine::Color whiteColor{1, 1, 1, 1};
  // A fallback: OnCreate overwrites it with the colour of lnMaText when that object has an atlas
  // sprite.
  engine::Color greenColor{0, 1, 0, 1};

  void Setting_LnMode();
  void Click_MA_Btn();
  void Click_CA_Btn();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override { Setting_LnMode(); }
};

}  // namespace game
