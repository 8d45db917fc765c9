#include "game/presentation/screen_fit.h"

#include <array>
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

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
std::span<const std::pair<std::string_view, game::ScreenAnchorSide>>
EnumTraits<game::ScreenAnchorSide>::Values() {
  using S = game::ScreenAnchorSide;
  static constexpr std::array<std::pair<std::string_view, S>, 9> kValues{{
      {"TopLeft", S::TopLeft},
      {"Top", S::Top},
      {"TopRight", S::TopRight},
      {"Left", S::Left},
      {"Center", S::Center},
      {"Right", S::Right},
      {"BottomLeft", S::BottomLeft},
      {"Bottom", S::Bottom},
      {"BottomRight", S::BottomRight},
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

float ScreenFit::HalfHeightFor(int width, int height) {
  if (width <= 0 || height <= 0) return kSafeHalfHeight;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return std::max(kSafeHalfHeight, kSafeHalfWidth / aspect);
}

VisibleArea ScreenFit::For(int width, int height, const engine::Vec3& center) {
  VisibleArea a;
  a.center = center;
  a.halfHeight = HalfHeightFor(width, height);
  a.halfWidth = height > 0 ? a.halfHeight * static_cast<float>(width) / static_cast<float>(height) : kSafeHalfWidth;
  return a;
}

VisibleArea ScreenFit::Current() {
  engine::Vec3 c{};
  if (engine::Camera* cam = engine::Camera::main())
    if (cam->gameObject()) c = cam->gameObject()->transform().position();
  c.z = 0;
  return For(engine::Screen::width(), engine::Screen::height(), c);
}

void ScreenFitCamera::Register(engine::TypeRegistry& r) { r.Type<ScreenFitCamera>(); }

void ScreenFitCamera::Apply() {
  auto* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  const float half = ScreenFit::HalfHeightFor(engine::Screen::width(), engine::Screen::height());
  if (cam->orthographicSize != half) cam->orthographicSize = half;
}

void ScreenAnchor::Register(engine::TypeRegistry& r) {
  r.Type<ScreenAnchor>()
      .Field("side", &ScreenAnchor::side)
      .Field("inset", &ScreenAnchor::inset)
      .Method("Apply", &ScreenAnchor::Apply);
}

void ScreenAnchor::Apply() {
  fittedW_ = engine::Screen::width();
  fittedH_ = engine::Screen::height();
  const VisibleArea a = ScreenFit::Current();
  const int s = static_cast<int>(side);
  const int col = s % 3, row = s / 3;  // 0 left/top, 1 middle, 2 right/bottom
  const float x = col == 0 ? a.left() + inset.x : col == 2 ? a.right() - inset.x : a.center.x + inset.x;
  const float y = row == 0 ? a.top() - inset.y : row == 2 ? a.bottom() + inset.y : a.center.y + inset.y;
  engine::Vec3 p = transform().position();
  p.x = x;
  p.y = y;
  transform().SetPosition(p);
}

void ScreenAnchor::Update() {
  if (fittedW_ != engine::Screen::width() || fittedH_ != engine::Screen::height()) Apply();
}

void BackgroundFill::Register(engine::TypeRegistry& r) {
  r.Type<BackgroundFill>().Method("Apply", &BackgroundFill::Apply);
}

void BackgroundFill::Apply() {
  auto* sprite = GetComponent<engine::AtlasSprite>();
  if (!sprite) return;
  const engine::Rect rect = sprite->LocalRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  fittedW_ = engine::Screen::width();
  fittedH_ = engine::Screen::height();
  const VisibleArea a = ScreenFit::Current();
  // Covers the area round its own position, with a hair to spare against rounding.
  const engine::Vec3 p = transform().position();
  const float needW = 2 * (a.halfWidth + std::fabs(p.x - a.center.x)) + 0.02f;
  const float needH = 2 * (a.halfHeight + std::fabs(p.y - a.center.y)) + 0.02f;
  const float s = std::max(needW / rect.width, needH / rect.height);
  transform().SetLocalScale({s, s, transform().localScale().z});
}

void BackgroundFill::Update() {
  if (fittedW_ != engine::Screen::width() || fittedH_ != engine::Screen::height()) Apply();
}

void ObjectOffsetForIphoneX::Register(engine::TypeRegistry& r) {
  r.Type<ObjectOffsetForIphoneX>().Field("refPonit", &ObjectOffsetForIphoneX::refPonit);
}

}  // namespace game
