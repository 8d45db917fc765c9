/*
 * Sorts a screen size into one of the named shape classes. ScreenClass::Of tries two exact sizes,
 * then a tolerance test against six ratios, then the nearest ratio, so odd sizes still get a
 * usable class and AspectOthers is never returned. Current applies it to the engine's present
 * screen size.
 */
#include "game/presentation/screen_fit.h"

#include <array>
#include <cmath>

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
  // The exact sizes come first because the ratio steps would class both as Aspect5by3: 800 / 480
  // is 1.667 and 1024 / 600 is 1.707.
  if (width == 800 && height == 480) return AspectRatio::AspectCustom800x480;
  if (width == 1024 && height == 600) return AspectRatio::AspectCustom1024x600;
  // Keeps the division below from a zero or negative height.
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
  // The two closest ratios, 1.6 and 1.667, are more than 0.06 apart, so at most one entry can
  // match within 0.03.
  for (const Entry& e : kOrder)
    if (std::fabs(r - e.ratio) < 0.03f) return e.cls;
  const Entry* best = &kOrder[0];
  // A 2400 x 1080 screen, ratio 2.22, ends as Aspect16by9, and a portrait one, below 1, as
  // Aspect5by4.
  for (const Entry& e : kOrder)
    if (std::fabs(r - e.ratio) < std::fabs(r - best->ratio)) best = &e;
  return best->cls;
}

AspectRatio ScreenClass::Current() { return Of(engine::Screen::width(), engine::Screen::height()); }

// The desktop and Android builds never run on an iPad.
Platform ScreenClass::CurrentPlatform() { return Platform::Unknown; }

}  // namespace game
