#include "game/presentation/register_presentation.h"

#include "game/presentation/atlas_camera_multi_platform_control.h"
#include "game/presentation/fade_change_control.h"
#include "game/presentation/fade_change_text_control.h"
#include "game/presentation/object_offset_for_iphone_x.h"
#include "game/presentation/ui_fit_for_screen.h"

namespace game {

void RegisterPresentationTypes(engine::TypeRegistry& r) {
  FadeChangeControl::Register(r);
  FadeChangeTextControl::Register(r);
  UI_FitForScreen::Register(r);
  AtlasCameraMultiPlatformControl::Register(r);
  ObjectOffsetForIphoneX::Register(r);
}

}  // namespace game
