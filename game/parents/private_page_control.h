#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_registry.h"

namespace engine {
class WebView;
}

namespace game {

// The policy page scene "PrivatePage": one of the two policies in a web view,
// shown once its page has finished loading.
class PrivatePage_Control : public engine::Component {
  TS_COMPONENT(PrivatePage_Control)
 public:
  engine::Ref<engine::WebView> _webView;
  float initializationDelay = 0.1f;

  void CloseWin();
  // The policy site's address of the page for `policyType`.
  static std::string PolicyAddress();
  // The copy of that page built into the app, shown when the site cannot serve it.
  static std::string BuiltInAddress();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override;

 private:
  engine::Routine LoadPage();
  void OnPageLoaded(const std::string& address, int status);
  void ShowLoading(bool on);
  static std::string PolicyFile();
};

}  // namespace game
