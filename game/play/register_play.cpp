#include "game/play/register_play.h"

#include "game/play/award_objects_control.h"
#include "game/play/ballon_control.h"
#include "game/play/bic_button.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/error_control.h"
#include "game/play/error_control_for_net.h"
#include "game/play/game_control.h"
#include "game/play/help_icon_control.h"
#include "game/play/idle_hint_ticker.h"
#include "game/play/level_btn_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/picture_zoom_control.h"
#include "game/play/xiaohu_control.h"

namespace game {

void RegisterPlayTypes(engine::TypeRegistry& r) {
  GameControl::Register(r);
  BicButton::Register(r);
  ErrorControl::Register(r);
  LevelNet1_GameControl::Register(r);
  BicButtonForNet::Register(r);
  ErrorControlForNet::Register(r);
  HelpIcon_Control::Register(r);
  IdleHintTicker::Register(r);
  PictureZoomControl::Register(r);
  AwardObjectsControl::Register(r);
  XiaohuControl::Register(r);
  BallonControl::Register(r);
  LevelBtnControl::Register(r);
}

}  // namespace game
