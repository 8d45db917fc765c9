#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "engine/ui/ui_package.h"

namespace engine {
class UIImage;
class UIRichText;
}  // namespace engine

namespace game {

class AppsList_Control;

// One entry of the more-apps list, made by the UI package for every item
// built from its template "AppsList_Item".
class AppsList_Item : public engine::UIItemClass {
  TS_COMPONENT(AppsList_Item)
 public:
  engine::Ref<engine::UIImage> _pic;
  engine::Ref<engine::UIRichText> _appTitle, _appDesc;
  std::string _appId, hwID;
  engine::Ref<AppsList_Control> _gameContrl;

  void OnConstruct() override;
  void InitData(const std::string& keyId, const std::string& package, AppsList_Control* gameContrl);
  void OnClick();

  static void Register(engine::TypeRegistry& r);

 private:
  bool clickAdded_ = false;
};

}  // namespace game
