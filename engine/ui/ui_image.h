#pragma once

#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/renderable.h"
#include "engine/scene/type_registry.h"

namespace engine {

// A picture of a package's atlas filling its node's box. Image nodes name
// theirs in the package; loaders are set at run time by package and item.
class UIImage : public Renderable {
  TS_COMPONENT(UIImage)
 public:
  Color color{1, 1, 1, 1};

}  // namespace engine
