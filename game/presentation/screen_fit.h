#pragma once

#include <span>
#include <string_view>
#include <utility>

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

// The two platform queries the layouts rest on: aspect-ratio class and device kind.
class ScreenClass {
 public:
  // Exact sizes first, then the first ratio within 0.03, then the nearest.
  static AspectRatio Of(int width, int height);
  static AspectRatio Current();
  static Platform CurrentPlatform();
};

}  // namespace game

namespace engine {

template <>
struct EnumTraits<game::AspectRatio> {
  static std::span<const std::pair<std::string_view, game::AspectRatio>> Values();
};

}  // namespace engine
