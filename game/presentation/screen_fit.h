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
}  // namespace engine
