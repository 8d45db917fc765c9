#include "game/presentation/screen_anchor.h"

#include <array>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/presentation/screen_fit_rule.h"

namespace engine {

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
  // Relies on the enum listing the sides row by row: BottomLeft is 6, which gives column 0 and row
  // 2.
  const int col = s % 3, row = s / 3;  // 0 left or top, 1 middle, 2 right or bottom
  engine::Vec3 p = transform().position();
  // At an edge a positive inset points inwards: a right edge at 6.67 and an inset of 1 give 5.67.
  // In the middle column or row it is a plain shift to the right or up.
  p.x = col == 0 ? a.left() + inset.x : col == 2 ? a.right() - inset.x : a.center.x + inset.x;
  p.y = row == 0 ? a.top() - inset.y : row == 2 ? a.bottom() + inset.y : a.center.y + inset.y;
  transform().SetPosition(p);
}

void ScreenAnchor::Update() {
  if (fittedW_ != engine::Screen::width() || fittedH_ != engine::Screen::height()) Apply();
  // Fitted: nothing to do until the screen changes size.
  RestUntilScreenResize();
}

}  // namespace game
