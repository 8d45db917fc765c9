#include "game/parents/private_page_control.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/os/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_widgets.h"
#include "engine/ui/web_view.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/parent_gate.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GA = GlobalVariable_Android;

}  // namespace

void PrivatePage_Control::Register(engine::TypeRegistry& r) {
  r.Type<PrivatePage_Control>()
      .Field("_webView", &PrivatePage_Control::_webView)
      .Field("initializationDelay", &PrivatePage_Control::initializationDelay)
      .Method("CloseWin", &PrivatePage_Control::CloseWin);
}

std::string PrivatePage_Control::PolicyFile() {
  return GA::policyType == GA::PolicyType::Children ? "children_fd_policy1_android_hw.html"
                                                    : "fd_policy1_android_hw.html";
}

std::string PrivatePage_Control::PolicyAddress() {
  return engine::Settings::Get().GetString("server.policy") + PolicyFile();
}

std::string PrivatePage_Control::BuiltInAddress() {
  const std::string file = PolicyFile();
  return "builtin:Pages/" + file.substr(0, file.size() - 5);
}

// Hidden from the first frame on: a web view is drawn as soon as it exists;
// the loading sign stands in its place until the page is there.
void PrivatePage_Control::OnCreate() {
  engine::WebView* view = _webView ? _webView.get() : sceneObject()->Get<engine::WebView>();
  if (view) view->SetVisible(false);
  ShowLoading(true);
}

void PrivatePage_Control::ShowLoading(bool on) {
  engine::SceneObject* parent = sceneObject()->parent();
  engine::SceneObject* sign = parent ? parent->FindChild("loading") : nullptr;
  if (!sign) return;
  sign->SetActive(on);
  if (on)
    if (auto* t = sign->Get<engine::UIRichText>()) t->SetText(GameUtility::LocalizedString("PageLoading"));
}

void PrivatePage_Control::OnBegin() {
  // The close button sits beside the page in the same panel.
  engine::Ref<PrivatePage_Control> self(this);
  for (engine::SceneObject* p = sceneObject(); p; p = p->parent()) {
    engine::SceneObject* close = p->FindChild("btnClose");
    auto* b = close ? close->Get<engine::UIButton>() : nullptr;
    if (!b) continue;
    b->AddClickHandler([self] {
      if (auto* c = self.get()) c->CloseWin();
    });
    break;
  }

  if (!_webView) _webView = engine::Ref<engine::WebView>(sceneObject()->Get<engine::WebView>());
  engine::WebView* view = _webView.get();
  if (!view) {
    engine::Log::Error(
        "PrivatePage_Control: _webView is not assigned and no web view is on this object; set it in the "
        "scene");
    return;
  }
  view->SetVisible(false);
  // Opened from the first start's consent dialog, the page may be in a child's
  // hands: its links leave the app only past the grown-ups' question. From the
  // parents' area a grown-up already answered it.
  if (GA::viewPolicyFromPage != GA::ViewPolicyFromPage::Home)
    view->SetLinkOpener([](const std::string& address) {
      ParentGate::Show(false, [address] { engine::Platform::OpenURL(address); });
    });
  StartRoutine(LoadPage());
}

engine::Routine PrivatePage_Control::LoadPage() {
  engine::Log::Debug("PrivatePage_Control: waiting " + std::to_string(initializationDelay) + " s");
  co_await engine::WaitSeconds{initializationDelay};
  engine::Log::Debug("PrivatePage_Control: wait over");
  engine::WebView* view = _webView.get();
  // Looked up again after the wait, because the view may have gone in the meantime.
  if (!view) co_return;
  engine::Ref<PrivatePage_Control> self(this);
  // Added before LoadURL, so that even a very quick load finds its handler in place.
  view->AddLoadedHandler([self](const std::string& address, int status) {
    if (auto* c = self.get()) c->OnPageLoaded(address, status);
  });
  view->LoadURL(PolicyAddress());
}

void PrivatePage_Control::OnPageLoaded(const std::string& address, int status) {
  engine::Log::Debug("Page finished loading: " + address + ", Status Code: " + std::to_string(status));
  // No server or an error from it: the copy shipped with the app is shown instead.
  if ((status == 0 || status >= 400) && address.rfind("builtin:", 0) != 0) {
    if (engine::WebView* view = _webView.get()) {
      engine::Log::Debug("PrivatePage_Control: showing the built-in page");
      view->LoadURL(BuiltInAddress());
      return;
    }
  }
  ShowLoading(false);
  if (engine::WebView* view = _webView.get()) {
    view->SetVisible(true);
  } else {
    engine::Log::Error("PrivatePage_Control: the web view is gone");
  }
}

void PrivatePage_Control::CloseWin() {
  GameUtility::GoToSceneName_NotAddSuffix(
      GA::viewPolicyFromPage == GA::ViewPolicyFromPage::Home ? "Home" : "PrivateTip", false);
}

}  // namespace game
