/*
 * Declares the selector's scene references and caption colours; the mode itself lives in
 * GlobalVariable and in GameManager's storage.
 */
#pragma once

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"

namespace game {

// Mandarin / Cantonese selector: the chosen button fully shown, its caption green.
class LN_Control : public engine::Component {
  TS_COMPONENT(LN_Control)
 public:
  engine::Ref<engine::GameObject> lnMaBtn;
  engine::Ref<engine::GameObject> lnCaBtn;
  engine::Ref<engine::GameObject> lnMaText;
  engine::Ref<engine::GameObject> lnCaText;
  engine::Color whiteColor{1, 1, 1, 1};
  // Only a fallback: Awake replaces it with the colour of lnMaText when that object exists and has
  // an AtlasSprite.
  engine::Color greenColor{0, 1, 0, 1};

  void Setting_LnMode();
  void Click_MA_Btn();
  void Click_CA_Btn();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Awake() override;
  void Start() override { Setting_LnMode(); }
};

}  // namespace game
