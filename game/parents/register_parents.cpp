/*
 * Passes one registry through the Register of each component of this area, then starts the log
 * capture that the report page reads.
 */
#include "game/parents/register_parents.h"

#include "engine/scene/type_registry.h"
#include "game/parents/a_privacy_btn_click.h"
#include "game/parents/apps_list_control.h"
#include "game/parents/apps_list_item.h"
#include "game/parents/apps_list_net_control.h"
#include "game/parents/feedback_scene_control.h"
#include "game/parents/parents_zone_control.h"
#include "game/parents/private_control.h"
#include "game/parents/private_page_control.h"
#include "game/parents/rate_us_button.h"
#include "game/parents/report_info_control.h"
#include "game/parents/update_tip_control.h"
#include "game/parents/volume_slider.h"

namespace game {

// A component added to this area needs its own line here, or this call leaves it unknown to the
// registry.
void RegisterParentsTypes(engine::TypeRegistry& r) {
  Private_Control::Register(r);
  PrivatePage_Control::Register(r);
  A_PrivacyBtnClick::Register(r);
  Feedback_SceneControl::Register(r);
  ReportInfo_Control::Register(r);
  UpdateTip_Control::Register(r);
  AppsList_Control::Register(r);
  AppsList_Item::Register(r);
  AppsList_NetControl::Register(r);
  RateUsButton::Register(r);
  ParentsZoneControl::Register(r);
  VolumeSlider::Register(r);
  // Started here and not by the report page, since a capture begun there would miss the lines
  // logged before it.
  ReportInfo_Control::KeepRecentLog();
}

}  // namespace game
