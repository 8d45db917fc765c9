#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderable.h"
#include "engine/render/texture.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/html_layout.h"

namespace engine {

// Text and rich text: a small HTML fragment laid out by litehtml inside the
// node's width. A tap inside a link calls the link handlers with its href.
class UIRichText : public Renderable {
  TS_COMPONENT(UIRichText)
 public:
  float fontSize = 24;  // design units
  Color color{0, 0, 0, 1};

}  // namespace engine
