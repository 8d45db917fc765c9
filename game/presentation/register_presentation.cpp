/*
 * Passes the one registry it is given to the Register function of each fade and screen-fitting
 * component in turn. RegisterGameTypes calls it as one of its group steps, so a new component of
 * this group needs its own line here to be registered with the others.
 */
#include "game/presentation/register_presentation.h"

#include "game/presentation/atlas_camera_multi_platform_control.h"
#include "game/presentation/background_fill.h"
#include "game/presentation/fade_change_control.h"
#include "game/presentation/fade_change_text_control.h"
#include "game/presentation/object_offset_for_iphone_x.h"
#include "game/presentation/picture_pair_fit.h"
#include "game/presentation/screen_anchor.h"
#include "game/presentation/screen_fit_camera.h"
#include "game/presentation/ui_fit_for_screen.h"

namespace game {

void RegisterPresentationTypes(engine::TypeRegistry& r) {
  FadeChangeControl::Register(r);
  FadeChangeTextControl::Register(r);
  UI_FitForScreen::Register(r);
  AtlasCameraMultiPlatformControl::Register(r);
  ObjectOffsetForIphoneX::Register(r);
  ScreenFitCamera::Register(r);
  ScreenAnchor::Register(r);
  BackgroundFill::Register(r);
  PicturePairFit::Register(r);
}

}  // namespace game
