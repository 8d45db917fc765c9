#include "game/presentation/screen_fit.h"

#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/type_builder.h"

namespace engine {
std::span<const std::pair<std::string_view, game::AspectRatio>> EnumTraits<game::AspectRatio>::Values() {
  using A = game::AspectRatio;
  static constexpr std::array<std::pair<std::string_view, A>, 9> kValues{{
      {"Aspect4by3", A::Aspect4by3},
      {"Aspect5by4", A::Aspect5by4},
      {"Aspect5by3", A::Aspect5by3},
      {"Aspect16by9", A::Aspect16by9},
      {"Aspect16by10", A::Aspect16by10},
      {"Aspect3by2", A::Aspect3by2},
      {"AspectCustom1024x600", A::AspectCustom1024x600},
      {"AspectCustom800x480", A::AspectCustom800x480},
      {"AspectOthers", A::AspectOthers},
  }};
  return kValues;
}
}  // namespace engine

namespace game {

AspectRatio ScreenClass::Of(int width, int height) {
  if (width == 800 && height == 480) return AspectRatio::AspectCustom800x480;
  if (width == 1024 && height == 600) return AspectRatio::AspectCustom1024x600;
  if (height <= 0) return AspectRatio::Aspect3by2;
  struct Entry {
    float ratio;
    AspectRatio cls;
  };
  static constexpr std::array<Entry, 6> kOrder{{{4.0f / 3.0f, AspectRatio::Aspect4by3},
                                                {5.0f / 4.0f, AspectRatio::Aspect5by4},
                                                {5.0f / 3.0f, AspectRatio::Aspect5by3},
                                                {16.0f / 9.0f, AspectRatio::Aspect16by9},
                                                {16.0f / 10.0f, AspectRatio::Aspect16by10},
                                                {3.0f / 2.0f, AspectRatio::Aspect3by2}}};
  const float r = static_cast<float>(width) / static_cast<float>(height);
  for (const Entry& e : kOrder)
    if (std::fabs(r - e.ratio) < 0.03f) return e.cls;
  const Entry* best = &kOrder[0];
  for (const Entry& e : kOrder)
    if (std::fabs(r - e.ratio) < std::fabs(r - best->ratio)) best = &e;
  return best->cls;
}

AspectRatio ScreenClass::Current() { return Of(engine::Screen::width(), engine::Screen::height()); }

// The desktop and Android builds never run on an iPad.
Platform ScreenClass::CurrentPlatform() { return Platform::Unknown; }

void UI_FitForScreen::Register(engine::TypeRegistry& r) {
  r.Type<UI_FitForScreen>()
      .Field("aspectRatio", &UI_FitForScreen::aspectRatio)
      .Field("scaleSize", &UI_FitForScreen::scaleSize)
      .Field("offset", &UI_FitForScreen::offset)
      .Method("Setting", &UI_FitForScreen::Setting);
}

void UI_FitForScreen::Setting() {
  if (ScreenClass::Current() != aspectRatio) return;
  transform().SetLocalScale(scaleSize);
  transform().SetPosition(transform().position() + offset);
}

engine::Vec3 UI_FitForScreen::GetCurrentScaleSize() const { return transform().localScale(); }

void AtlasCameraMultiPlatformControl::Register(engine::TypeRegistry& r) {
  r.Type<AtlasCameraMultiPlatformControl>();
}

void AtlasCameraMultiPlatformControl::Awake() {
  auto* cam = GetComponent<engine::Camera>();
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

void ObjectOffsetForIphoneX::Register(engine::TypeRegistry& r) {
  r.Type<ObjectOffsetForIphoneX>().Field("refPonit", &ObjectOffsetForIphoneX::refPonit);
}

}  // namespace game
