/*
 * Asks for consent to the policies before the game goes on to its splash scene. OnCreate takes the
 * early decision: with consent stored it hides the panel and loads the splash, otherwise it
 * chooses the text script for the dialog. OnBegin then finds the panel's nodes and attaches the
 * handlers for closing, the two policy links and the two answers. What the policy page needs to
 * know travels in the static fields of GlobalVariable_Android.
 */
#include "game/parents/private_control.h"

#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/panel_wiring.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GA = GlobalVariable_Android;

void LoadDirect(const std::string& scene) { GameUtility::GoToSceneName_NotAddSuffix(scene, false); }

}  // namespace

void Private_Control::Register(engine::TypeRegistry& r) { r.Type<Private_Control>(); }

// A key that was never stored reads as 0 and so counts as not agreed.
bool Private_Control::Agreed() { return engine::PrefsStore::Get().GetInt(kAgreeKey, 0) == 1; }

GlobalVariable::OSLanguage Private_Control::ConsentLanguage() {
  using Language = GlobalVariable::OSLanguage;
  engine::PrefsStore& store = engine::PrefsStore::Get();
  // The two sources lean opposite ways: a stored value other than "SimplifiedChinese" gives
  // Traditional, while a device answer other than "tc" gives Simplified.
  if (store.HasKey("OSLanguage"))
    return store.GetString("OSLanguage") == "SimplifiedChinese" ? Language::SimplifiedChinese
                                                                : Language::TraditionalChinese;
  return GlobalVariable::GetDeviceOSLanguage() == "tc" ? Language::TraditionalChinese
                                                       : Language::SimplifiedChinese;
}

void Private_Control::OnCreate() {
  if (Agreed()) {
    // Nothing of the dialog is built, not even for the one frame before the load.
    if (auto* panel = engine::SceneObject::FindInScene<engine::UIPanel>())
      panel->sceneObject()->SetActive(false);
    LoadDirect("SplashScreen");
    return;
  }
  // What opens from the dialog before the splash reads the settings (the
  // policy page's loading line, the grown-ups' question) speaks its script too.
  GlobalVariable::osLanguage = ConsentLanguage();
  // Set here rather than in OnBegin, which already searches the panel's tree for its nodes.
  if (auto* panel = engine::SceneObject::FindInScene<engine::UIPanel>())
    panel->componentSuffix = GlobalVariable::GetOSLanguageSuffix();
}

void Private_Control::OnBegin() {
  // The policy page reads this: opened from here, it closes back to this scene and puts its links
  // behind the grown-ups' question.
  GA::viewPolicyFromPage = GA::ViewPolicyFromPage::FisrtStart;
  // OnCreate has already hidden the panel and asked for the splash, so there is nothing to wire.
  if (Agreed()) return;

  if (auto* cam = engine::SceneObject::FindInScene<engine::Camera>()) {
    camera_ = engine::Ref<engine::Camera>(cam);
    // Remembered so that btnClose can put the colour back.
    cameraBackground_ = cam->backgroundColor;
  }
  auto* panel = engine::SceneObject::FindInScene<engine::UIPanel>();
  engine::SceneObject* root = panel ? panel->root() : nullptr;
  if (!root) {
    engine::Log::Error("Private_Control: the scene has no consent panel");
    return;
  }
  _mainView = engine::Ref<engine::SceneObject>(root);

  auto group = [root](const char* name) -> engine::UIGroup* {
    engine::SceneObject* o = root->FindChild(name);
    return o ? o->Get<engine::UIGroup>() : nullptr;
  };
  engine::UIGroup* g1 = group("WinPanel1");
  engine::UIGroup* g2 = group("WinPanel2");
  // Both groups are checked before a handler is attached, because the btnClose handler uses their
  // UIGroup without checking it again.
  if (!g1 || !g2) {
    engine::Log::Error("Private_Control: the consent panel lacks WinPanel1 or WinPanel2");
    return;
  }
  winPanel1_ = engine::Ref<engine::SceneObject>(g1->sceneObject());
  winPanel2_ = engine::Ref<engine::SceneObject>(g2->sceneObject());
  g1->SetVisible(true);
  g2->SetVisible(false);

  // The handlers hold a Ref and look it up at each tap, since the component may be gone by then.
  engine::Ref<Private_Control> self(this);
  OnPanelButton(root, "btnClose", [self] {
    Private_Control* p = self.get();
    if (!p) return;
    if (auto* w1 = p->winPanel1_.get()) w1->Get<engine::UIGroup>()->SetVisible(true);
    if (auto* w2 = p->winPanel2_.get()) w2->Get<engine::UIGroup>()->SetVisible(false);
    if (auto* cam = p->camera_.get()) cam->backgroundColor = p->cameraBackground_;
  });

  // T3 carries the link to the user policy, T4 the one to the children's. If one is missing it is
  // logged and the other still gets its handler.
  for (const auto& [name, children] : {std::pair{"T3", false}, std::pair{"T4", true}}) {
    engine::SceneObject* o = root->FindChild(name);
    auto* text = o ? o->Get<engine::UIRichText>() : nullptr;
    if (!text) {
      engine::Log::Error(std::string("Private_Control: the consent panel lacks ") + name);
      continue;
    }
    // A plain copy, because lambdas could not capture structured bindings before C++20.
    const bool kids = children;
    text->AddLinkHandler([self, kids](const std::string& href) {
      if (Private_Control* c = self.get()) c->OnLink(href, kids);
    });
  }

  // The two answers press about their centres.
  for (const char* name : {"btnNo", "btnYes"})
    if (engine::SceneObject* o = root->FindChild(name))
      if (auto* n = engine::UINode::Of(o)) n->SetPivot(0.5f, 0.5f);
  OnPanelButton(root, "btnNo", [] {
    // Nothing is stored: the next start asks again.
    engine::Log::Debug("Private_Control: consent refused, quitting");
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
  });
  OnPanelButton(root, "btnYes", [] {
    engine::PrefsStore::Get().SetInt(kAgreeKey, 1);
    // From here on the policy page closes to Home and opens its links without the question.
    GA::viewPolicyFromPage = GA::ViewPolicyFromPage::Home;
    LoadDirect("SplashScreen");
  });
}

void Private_Control::OnLink(const std::string& href, bool children) {
  // Has to be set before the load: the policy page picks its file by this value. The sound plays
  // for any link, but only "OnClick" opens the page.
  GA::policyType = children ? GA::PolicyType::Children : GA::PolicyType::User;
  GameUtility_UI::PlayButtonSound("btnClick");
  if (href == "OnClick") LoadDirect("PrivatePage");
}

}  // namespace game
