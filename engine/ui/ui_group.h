#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// A group: shows and hides the named members of its component together.
class UIGroup : public Component {
  TS_COMPONENT(UIGroup)
 public:
  std::vector<std::string> members;
  void SetVisible(bool visible);
  bool visible() const { return visible_; }
  static void Register(TypeRegistry& r);

 private:
  bool visible_ = true;
};

}  // namespace engine
