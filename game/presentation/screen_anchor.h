#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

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
  // In place from the load on, so a tap in the first frame finds it there.
  void OnCreate() override { Apply(); }
  void OnBegin() override { Apply(); }
  void Update() override;

 private:
  int fittedW_ = 0, fittedH_ = 0;
};

}  // namespace game

namespace engine {

template <>
struct EnumTraits<game::ScreenAnchorSide> {
  static std::span<const std::pair<std::string_view, game::ScreenAnchorSide>> Values();
};

}  // namespace engine
