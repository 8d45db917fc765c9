/*
 * Shows an app list from a shipped bundle, without any download. OnBegin collects the ids from a
 * built-in resource and then starts LoadUIPackage, which builds the main view and calls
 * UI_DataInit. The ids serve just for their number: the renderer ignores the index and leaves each
 * entry as its template has it. A press on an entry plays a sound and an animation and opens
 * nothing.
 */
#include "game/parents/apps_list_net_control.h"

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_widgets.h"
#include "game/content/json_text.h"
#include "game/parents/apps_list_control.h"
#include "game/parents/apps_list_item.h"
#include "game/parents/panel_wiring.h"
#include "game/parents/press_animation.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

// OnBegin stops collecting at this many ids, without a log entry.
constexpr size_t kMaxApps = 1000;

}  // namespace

void AppsList_NetControl::Register(engine::TypeRegistry& r) {
  r.Type<AppsList_NetControl>()
      .Field("packageName", &AppsList_NetControl::packageName)
      .Field("configDataName", &AppsList_NetControl::configDataName)
      .Method("GoToHome", &AppsList_NetControl::GoToHome);
}

// The ids are the keys of "Apps", not a separate list of ids. They are gathered before the routine
// starts because UI_DataInit takes the item count from them. A missing resource is logged and the
// view still loads, with zero items.
void AppsList_NetControl::OnBegin() {
  appIds.clear();
  if (auto text = engine::Resources::ReadText(configDataName)) {
    const OrderedJson j = engine::ReadJson<OrderedJson>(*text, configDataName);
    if (j.is_object() && j.contains("Apps") && j["Apps"].is_object())
      for (auto it = j["Apps"].begin(); it != j["Apps"].end() && appIds.size() < kMaxApps; ++it)
        appIds.push_back(it.key());
  } else {
    engine::Log::Error("AppsList_NetControl: no resource \"" + configDataName + "\"");
  }
  StartRoutine(LoadUIPackage());
}

// There is no second source here: when the bundle cannot be had, the error is logged and the
// screen stays without its main view.
engine::Routine AppsList_NetControl::LoadUIPackage() {
  auto request = engine::RequestLocalBundle(AppsList_Control::StreamingBundleAddress(kBundle));
  co_await request;
  // A failed request and a bundle that does not open both end as null, so one test covers them;
  // the log then tells the two apart.
  bundle = request->status().ok() ? request->OpenBundle() : nullptr;
  if (!bundle) {
    engine::Log::Error(!request->status().ok()
                           ? request->status().error()
                           : "AppsList_NetControl: no built-in bundle at " + request->Address());
    co_return;
  }
  if (engine::UIPackages::AddPackage(packageName, std::make_shared<engine::BundleAssetSource>(bundle)).ok()) {
    if (engine::SceneObject* main = engine::UIPackages::CreateObject(packageName, "Main")) {
      _mainView = engine::Ref<engine::SceneObject>(main);
      if (auto* root = engine::UIRoot::Find())
        if (auto* n = engine::UINode::Of(main)) n->SetSize(root->size().x, root->size().y);
      // Has to come before UI_DataInit, which sets the item count and so makes the list ask for
      // items.
      engine::UIPackages::RegisterItemClass<AppsList_Item>(packageName, "AppsList_Item");
      UI_DataInit();
    }
  }
  // Reached whether or not the package or view could be built, so the bundle is given back in
  // either case.
  bundle->Unload();
  bundle.reset();
}

// Needs _mainView and the finished appIds. Parts the view lacks are passed over.
void AppsList_NetControl::UI_DataInit() {
  engine::SceneObject* main = _mainView.get();
  if (!main) return;
  if (engine::SceneObject* title = main->FindChild("title"))
    GameUtility_UI::Loader_SetLanguage(title->Get<engine::UIImage>(), packageName);
  if (engine::SceneObject* l = main->FindChild("apps_list")) {
    if (auto* list = l->Get<engine::UIList>()) {
      _list = engine::Ref<engine::UIList>(list);
      // Captures nothing, since no data is written into the entry. InitData is not called here, so
      // the items have no control to report a click to.
      list->SetItemRenderer([](int, engine::SceneObject* obj) {
        if (!obj) return;
        if (auto* n = engine::UINode::Of(obj)) n->SetPivot(0.5f, 0.5f);
        engine::SceneObject* hit = obj->FindChild("hit");
        auto* b = hit ? hit->Get<engine::UIButton>() : nullptr;
        if (!b) return;
        // Pooled items come back for other indices: one handler each.
        b->RemoveClickHandlers();
        // The handler keeps a handle to the item rather than the bare pointer it was given, as the
        // click comes long after this call.
        engine::Ref<engine::SceneObject> target(obj);
        b->AddClickHandler([target] {
          GameUtility_UI::PlayButtonSound("btnClick");
          // With no action given, the press ends with the animation.
          PressAnimation(target.get(), 0.9f, nullptr);
        });
      });
      list->SetItemCount(static_cast<int>(appIds.size()));
    }
  }
  engine::Ref<AppsList_NetControl> self(this);
  OnPanelButton(main, "btnClose", [self] {
    if (auto* c = self.get()) c->GoToHome();
  });
}

// The view is disposed of before the packages it was made from are removed, and the scene change
// comes last.
void AppsList_NetControl::GoToHome() {
  if (engine::SceneObject* main = _mainView.get()) engine::UIPackages::Dispose(main);
  _mainView = nullptr;
  engine::UIPackages::RemoveAllPackages();
  GameUtility::GoToSceneName("Home");
}

}  // namespace game
