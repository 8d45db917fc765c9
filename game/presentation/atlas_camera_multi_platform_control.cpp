#include "game/presentation/atlas_camera_multi_platform_control.h"

#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/render/camera.h"
#include "engine/scene/type_builder.h"
#include "game/presentation/screen_fit.h"

namespace game {

void AtlasCameraMultiPlatformControl::Register(engine::TypeRegistry& r) {
  r.Type<AtlasCameraMultiPlatformControl>();
}

void AtlasCameraMultiPlatformControl::OnCreate() {
  auto* cam = Get<engine::Camera>();
  if (!cam) {
    engine::Log::Debug("AtlasCameraMultiPlatformControl: \"" + name() + "\" has no camera");
    return;
  }
  const Platform p = ScreenClass::CurrentPlatform();
  if (engine::PlatformInfo::IsIOS() && (p == Platform::iPad || p == Platform::iPadRetina)) {
    engine::Log::Debug("is ipad");
    cam->SetNativeResolution(1024, 768);
  } else {
    cam->SetNativeResolution(960, 640);
  }
}

}  // namespace game
