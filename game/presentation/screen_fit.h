#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"

namespace game {

// The class of the screen's shape; scenes store the number.
enum class AspectRatio {
  Aspect4by3 = 43,
  Aspect5by4 = 54,
  Aspect5by3 = 53,
  Aspect16by9 = 169,
  Aspect16by10 = 1610,
  Aspect3by2 = 32,
  AspectCustom1024x600 = 1024600,
  AspectCustom800x480 = 800480,
  AspectOthers = 0,
};

// Device kinds; only the two iPad kinds matter to the layouts.
enum class Platform { Unknown = 0, iPad = 3, iPadRetina = 9 };

class ScreenClass {
 public:
  // Exact sizes first, then the first ratio within 0.03, then the nearest.
  static AspectRatio Of(int width, int height);
  static AspectRatio Current();
  static Platform CurrentPlatform();
};

// Rescales and shifts its object once, when created, on one screen class.
class UI_FitForScreen : public engine::Component {
  TS_COMPONENT(UI_FitForScreen)
 public:
  AspectRatio aspectRatio = AspectRatio::Aspect16by9;
  engine::Vec3 scaleSize{1, 1, 1};
  engine::Vec3 offset{0, 0, 0};

  void Setting();
  engine::Vec3 GetCurrentScaleSize() const;

  static void Register(engine::TypeRegistry& r);

 protected:
  void Awake() override { Setting(); }
};

// The sprite camera's design resolution by device kind.
class AtlasCameraMultiPlatformControl : public engine::Component {
  TS_COMPONENT(AtlasCameraMultiPlatformControl)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Awake() override;
};

// The one fitting rule of every scene: the 13.33 x 10 unit safe area round the
// camera is always wholly visible. A wider screen shows more width, a narrower
// one (portrait included) more height.
struct VisibleArea {
  engine::Vec3 center{};
  float halfWidth = 20.0f / 3.0f;
  float halfHeight = 5;

  float left() const { return center.x - halfWidth; }
  float right() const { return center.x + halfWidth; }
  float top() const { return center.y + halfHeight; }
  float bottom() const { return center.y - halfHeight; }
};

class ScreenFit {
 public:
  static constexpr float kSafeHalfWidth = 20.0f / 3.0f;
  static constexpr float kSafeHalfHeight = 5;
  // How far a corner button's tap area stays from the screen's edges.
  static constexpr float kEdgeMargin = 0.15f;

  // The camera's half-height that keeps the safe area in view on this screen.
  static float HalfHeightFor(int width, int height);
  static VisibleArea For(int width, int height, const engine::Vec3& center = {});
  // Round the main camera, on the current screen.
  static VisibleArea Current();
};

// On every scene's camera: takes the rule's height, and again at once when the
// window changes size.
class ScreenFitCamera : public engine::Component {
  TS_COMPONENT(ScreenFitCamera)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Awake() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

enum class ScreenAnchorSide { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Keeps its object at `inset` from a corner or an edge of the visible area
// (towards the inside), so corner buttons sit at the screen's real corners.
class ScreenAnchor : public engine::Component {
  TS_COMPONENT(ScreenAnchor)
 public:
  ScreenAnchorSide side = ScreenAnchorSide::TopLeft;
  engine::Vec3 inset{1, 1, 0};

  void Apply();
  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override { Apply(); }
  void Update() override;

 private:
  int fittedW_ = 0, fittedH_ = 0;
};

// Scales its background sprite so that it covers the whole visible area,
// whatever the screen's shape (cut at the edges, never stretched).
class BackgroundFill : public engine::Component {
  TS_COMPONENT(BackgroundFill)
 public:
  void Apply();
  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override { Apply(); }
  void Update() override;

 private:
  int fittedW_ = 0, fittedH_ = 0;
};

// Stands on objects laid out for notched phones; nothing to do on this platform.
class ObjectOffsetForIphoneX : public engine::Component {
  TS_COMPONENT(ObjectOffsetForIphoneX)
 public:
  engine::Ref<engine::GameObject> refPonit;

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game

namespace engine {
template <>
struct EnumTraits<game::AspectRatio> {
  static std::span<const std::pair<std::string_view, game::AspectRatio>> Values();
};
template <>
struct EnumTraits<game::ScreenAnchorSide> {
  static std::span<const std::pair<std::string_view, game::ScreenAnchorSide>> Values();
};
}  // namespace engine
