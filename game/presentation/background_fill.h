#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// Scales its background sprite so that it covers the whole visible area,
// whatever the screen's shape (cut at the edges, never stretched).
class BackgroundFill : public engine::Component {
  TS_COMPONENT(BackgroundFill)
 public:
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
