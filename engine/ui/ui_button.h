#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Click handlers for a tappable node; the tap comes through the node's collider.
class UIButton : public Component {
  TS_COMPONENT(UIButton)
 public:
  using Handler = std::function<void()>;
  void AddClickHandler(Handler h) { handlers_.push_back(std::move(h)); }
  void RemoveClickHandlers() { handlers_.clear(); }
  // Handler name from the package: sent to the component's root.
  std::string clickMessage;
  void OnClick();
  static void Register(TypeRegistry& r);

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
