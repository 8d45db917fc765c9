/*
 * Checks on each Update whether the Android back key went down and, if so, asks the running app to
 * quit.
 */
#include "game/settings/quit_app_control_android.h"

#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/input/input.h"
#include "engine/scene/type_builder.h"

namespace game {

void QuitAppControl_Android::Register(engine::TypeRegistry& r) { r.Type<QuitAppControl_Android>(); }

void QuitAppControl_Android::Update() {
  // On other platforms this returns before looking at the input.
  if (!engine::PlatformInfo::IsAndroid() || !engine::Input::GetBackKeyDown()) return;
  engine::Log::Debug("QuitAppControl_Android: quit");
  if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
}

}  // namespace game
