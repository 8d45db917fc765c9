#include "game/parents/register_parents.h"

#include "engine/scene/type_registry.h"
#include "game/parents/a_privacy_btn_click.h"
#include "game/parents/parents_zone_control.h"
#include "game/parents/rate_us_button.h"
#include "game/parents/volume_slider.h"

namespace game {

void RegisterParentsTypes(engine::TypeRegistry& r) {
  A_PrivacyBtnClick::Register(r);
  RateUsButton::Register(r);
  ParentsZoneControl::Register(r);
  VolumeSlider::Register(r);
}

}  // namespace game
