/*
 * Builds one component of a UI package on first demand and disposes of it when the panel is
 * removed. OnBegin asks for root(), an earlier caller may do so first, and root_ keeps the result.
 * The registered fields are read in that single build, so set them before it.
 */
#include "engine/ui/ui_panel.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_package.h"

namespace engine {

void UIPanel::Register(TypeRegistry& r) {
  r.Type<UIPanel>()
      .Field("package", &UIPanel::package)
      .Field("component", &UIPanel::component)
      .Field("componentSuffix", &UIPanel::componentSuffix);
}

SceneObject* UIPanel::root() {
  if (SceneObject* r = root_.get()) return r;
  // One try per panel: a broken package is logged once, not every frame.
  if (tried_) return nullptr;
  tried_ = true;
  // Packages are found by the last path part: "UI/PrivateTip" is looked up as "PrivateTip" but
  // loaded by its full path.
  const size_t slash = package.rfind('/');
  const std::string name = slash == std::string::npos ? package : package.substr(slash + 1);
  if (!UIPackages::Find(name) && !UIPackages::AddPackageFromResource(package).ok()) return nullptr;
  SceneObject* made = UIPackages::CreateObject(name, component + componentSuffix);
  if (!made) {
    Log::Error("UIPanel: no component \"" + component + componentSuffix + "\" in \"" + package + "\"");
    return nullptr;
  }
  root_ = Ref<SceneObject>(made);
  return made;
}

void UIPanel::OnRemove() {
  if (SceneObject* r = root_.get()) UIPackages::Dispose(r);
}

}  // namespace engine
