#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_registry.h"

namespace engine {
class Bundle;
class SceneObject;
class UIList;
}  // namespace engine

namespace game {

// The more-apps scene "AppsList": the list of the maker's other apps from the
// bundle the more-apps server names, or from the copy shipped with the app.
class AppsList_Control : public engine::Component {
  TS_COMPONENT(AppsList_Control)
 public:
  std::string packageName = "AppsList";
  std::string appsList_Data;
  engine::Ref<engine::SceneObject> _mainView;
  std::vector<std::string> appIds;
  engine::Ref<engine::UIList> _list;
  std::string ab_name, crc, web, version;
  std::string localAB = "appslist.3";
  std::string localAB_crc = "2196459367";
  std::shared_ptr<engine::Bundle> bundle;

  // A store page opens only after the grown-ups' question.
  void AppItem_Click(const std::string& appId, const std::string& hwID);
  // False when the bundle's package cannot make the list (the caller falls back).
  bool Init_Data();
  void UI_DataInit();
  void RenderListItem(int index, engine::SceneObject* obj);
  void GoToHome();

  // Longest wait for the descriptor before the shipped copy shows ("appsList.descriptorTimeoutSeconds").
  static double DescriptorTimeout();
  // The descriptor's address on the more-apps server.
  static std::string DescriptorAddress();
  // The local address of a bundle file shipped in the streaming-assets folder.
  static std::string StreamingBundleAddress(const std::string& file);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
  void Update() override;

 private:
  engine::Routine LoadNetData();
  engine::Routine LoadUIPackage();
  // The shipped copy; when that fails too, a short message beside the close button.
  engine::Routine FailProcess();
  // False when the bundle was refused (no list data, a package that cannot be built).
  bool BundleReady();
  void ShowUnavailable();
  void DropMainView();

  // The screen's own frame: a close button from the first frame, and the message.
  engine::Ref<engine::SceneObject> frame_;
  bool leaving_ = false;
};

}  // namespace game
