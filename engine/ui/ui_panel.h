#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"

namespace engine {

class SceneObject;

// A scene's panel of a built-in UI package: the component `component` +
// `componentSuffix` of the package at resource path `package`, built under the
// UI root when the panel starts (or first asked for its root).
class UIPanel : public Component {
  TS_COMPONENT(UIPanel)
 public:
  std::string package;  // resource path, e.g. "UI/PrivateTip"
  std::string component = "Main";
  std::string componentSuffix;  // set before the panel is built, e.g. a script suffix

  // The built component's root; null (with a log line) when it cannot be built.
  SceneObject* root();
  static void Register(TypeRegistry& r);

 protected:
  void OnBegin() override { root(); }
  void OnRemove() override;

 private:
  Ref<SceneObject> root_;
  bool tried_ = false;
};

}  // namespace engine
