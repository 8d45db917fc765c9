/*
 * Fetches a list of apps and shows it, each entry opening its store page. LoadNetData reads the
 * descriptor, then either hands over to LoadUIPackage for a downloaded bundle or goes to
 * FailProcess for the shipped one. Both paths meet in BundleReady, where Init_Data builds the view
 * and UI_DataInit fills the list from appIds. A click on an entry comes back through AppItem_Click
 * and the parent gate. The routines share bundle, _mainView and _list, so a refused view is
 * dropped before another is built under the same packageName.
 */
#include "game/parents/apps_list_control.h"

#include <algorithm>
#include <limits>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/os/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_widgets.h"
#include "game/content/json_text.h"
#include "game/content/level_address.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/apps_descriptor.h"
#include "game/parents/apps_list_item.h"
#include "game/parents/panel_wiring.h"
#include "game/parents/parent_gate.h"
#include "game/parents/press_animation.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using engine::Log;

// More ids than a screen could ever scroll through are a broken list.
constexpr size_t kMaxApps = 1000;

}  // namespace

void AppsList_Control::Register(engine::TypeRegistry& r) {
  r.Type<AppsList_Control>()
      .Field("packageName", &AppsList_Control::packageName)
      .Field("localAB", &AppsList_Control::localAB)
      .Field("localAB_crc", &AppsList_Control::localAB_crc)
      .Method("GoToHome", &AppsList_Control::GoToHome);
}

// Setting and path are joined as they stand, so the setting has to end with its own slash.
std::string AppsList_Control::DescriptorAddress() {
  return engine::Settings::Get().GetString("server.moreApps") + "HW/AppsList/HW_AppList3.json";
}

std::string AppsList_Control::StreamingBundleAddress(const std::string& file) {
  return ShippedBundleAddress(file);
}

// The clamp keeps an odd setting from skipping the wait or holding back the shipped list for long:
// 0 gives 0.5, 100 gives 60, and a missing setting gives 8.
double AppsList_Control::DescriptorTimeout() {
  return std::clamp(engine::Settings::Get().GetDouble("appsList.descriptorTimeoutSeconds", 8), 0.5, 60.0);
}

void AppsList_Control::OnBegin() {
  // Whatever the server does, the way out is there from the first frame.
  if (engine::SceneObject* frame = ScenePanelRoot()) {
    frame_ = engine::Ref<engine::SceneObject>(frame);
    if (engine::SceneObject* m = frame->FindChild("message")) m->SetActive(false);
    if (engine::SceneObject* c = frame->FindChild("messageCard")) c->SetActive(false);
    engine::Ref<AppsList_Control> self(this);
    // The handle is asked again at click time, so a click that arrives after the component is gone
    // does nothing.
    OnPanelButton(frame, "btnLeave", [self] {
      if (auto* c = self.get()) c->GoToHome();
    });
  }
  StartRoutine(LoadNetData());
}

void AppsList_Control::Update() {
  if (engine::Input::GetBackKeyDown()) GoToHome();
}

// Each way out that does not reach LoadUIPackage awaits FailProcess and then returns; without the
// co_return the routine would go on to load a second bundle over the first.
engine::Routine AppsList_Control::LoadNetData() {
  auto request = engine::HttpClient::Get().Get(DescriptorAddress());
  const double until = engine::Time::timeAsDouble() + DescriptorTimeout();
  // The wait condition holds a bare pointer, which stays valid because request lives in this
  // routine's frame across the await.
  engine::HttpRequest* r = request.get();
  co_await engine::WaitUntil{[r, until] { return r->IsDone() || engine::Time::timeAsDouble() >= until; }};
  // The wait ends on either condition, so IsDone is asked again to tell an answer from the
  // deadline. The log casts the seconds to int: a limit of 0.5 prints as 0.
  if (!request->IsDone()) {
    request->Cancel();
    Log::Error("AppsList: no descriptor within " + std::to_string(static_cast<int>(DescriptorTimeout())) +
               " s (" + request->Url() + ")");
    co_await FailProcess();
    co_return;
  }
  // A finished request can fail in two ways. An HTTP error such as 404 carries no error text in
  // status(), so the message is made from the code and the address.
  if (!request->status().ok() || request->StatusCode() >= 400) {
    Log::Error(!request->status().ok()
                   ? request->status().error()
                   : "HTTP " + std::to_string(request->StatusCode()) + " (" + request->Url() + ")");
    co_await FailProcess();
    co_return;
  }
  Log::Debug(request->Text());
  const std::optional<AppsDescriptor> d = ReadAppsDescriptor(request->Text());
  if (!d) {
    // A captive portal's page or a broken server: the shipped list still shows.
    Log::Error(
        "AppsList: the descriptor is not an object with \"A\" holding \"ab\", \"crc\", \"web\" and \"Ver\"");
    co_await FailProcess();
    co_return;
  }
  // LoadUIPackage takes no arguments and reads these members, so they are set before it starts.
  ab_name = d->ab;
  crc = d->crc;
  web = d->web;
  version = d->ver;
  // Compared as text. When both match, FailProcess is the normal path and saves a download; the
  // same name with a new CRC still downloads.
  if (crc == localAB_crc && ab_name == localAB) {
    Log::Debug("Load Local Data");
    co_await FailProcess();
    co_return;
  }
  co_await LoadUIPackage();
}

engine::Routine AppsList_Control::LoadUIPackage() {
  // The descriptor is rebuilt from the members to reuse its number conversions and its address
  // check.
  const AppsDescriptor d{ab_name, crc, web, version};
  const std::string address = web + ab_name;
  const uint32_t c = d.Crc();
  const int v = d.Version();
  Log::Debug("LoadUIPackage url: " + address);
  // The cache also reads "file://" addresses: a downloaded descriptor may only name web ones.
  if (!d.BundleAddress()) {
    Log::Error("AppsList: refused bundle address \"" + address + "\" (only http and https)");
    co_await FailProcess();
    co_return;
  }
  engine::BundleCache& cache = engine::BundleCache::Get();
  // The cache has to be ready before it is used. Protect and Fetch then get the same address and
  // version, so both speak of one cache entry.
  co_await cache.WhenReady();
  cache.Protect("more apps", address, v);
  auto fetch = cache.Fetch(address, v, c);
  co_await fetch;
  // The fetch is released once on either path: here after its error is logged, below after the
  // bundle is opened.
  if (auto st = fetch->status(); !st.ok()) {
    Log::Error(st.error());
    fetch->Release();
    co_await FailProcess();
    co_return;
  }
  bundle = fetch->OpenBundle();
  fetch->Release();
  if (!bundle) Log::Error("AppsList: the downloaded bundle cannot be opened (" + address + ")");
  // The null test comes first because BundleReady dereferences bundle.
  if (!bundle || !BundleReady()) co_await FailProcess();
}

// The last stage of loading, used after a failure and also when the shipped copy is already
// current. It has no further fallback: a failure in here ends in ShowUnavailable.
engine::Routine AppsList_Control::FailProcess() {
  // Whatever was refused before, nothing of it stays on the screen.
  DropMainView();
  auto request = engine::RequestLocalBundle(StreamingBundleAddress(localAB));
  co_await request;
  if (!request->status().ok()) {
    Log::Error(request->status().error());
    ShowUnavailable();
    co_return;
  }
  bundle = request->OpenBundle();
  if (!bundle) {
    Log::Error("AppsList: no built-in bundle at " + request->Address());
    ShowUnavailable();
    co_return;
  }
  if (!BundleReady()) ShowUnavailable();
}

// Needs a bundle that is not null and uses it up: whatever the result, it is unloaded and reset.
// That happens after Init_Data, which builds the package through an asset source on this same
// bundle.
bool AppsList_Control::BundleReady() {
  bool made = false;
  if (auto text = bundle->LoadText("AppsList_Data")) {
    appsList_Data = *text;
    made = Init_Data();
  } else {
    Log::Error("AppsList: AppsList_Data not found in the bundle");
  }
  bundle->Unload();
  bundle.reset();
  if (!made) DropMainView();
  return made;
}

// Clears the handles along with the view, so later code finds them empty. The frame's btnLeave is
// switched on again because the view's own close button goes with the view.
void AppsList_Control::DropMainView() {
  if (engine::SceneObject* main = _mainView.get()) engine::UIPackages::Dispose(main);
  _mainView = nullptr;
  _list = nullptr;
  engine::UIPackages::RemovePackage(packageName);
  if (engine::SceneObject* frame = frame_.get())
    if (engine::SceneObject* b = frame->FindChild("btnLeave")) b->SetActive(true);
}

// Shows again what OnBegin hid. Without a frame, the log entry is all that happens.
void AppsList_Control::ShowUnavailable() {
  Log::Error("AppsList: no list can be shown");
  engine::SceneObject* frame = frame_.get();
  if (!frame) return;
  for (const char* name : {"messageCard", "message", "btnLeave"})
    if (engine::SceneObject* o = frame->FindChild(name)) o->SetActive(true);
  SetPanelText(frame, "message", GameUtility::LocalizedString("AppsListUnavailable"));
}

// Works in a fixed order: package, main view, ids, item class, list. _mainView is set as soon as
// the view exists, so that DropMainView can dispose of it when a later step returns false.
bool AppsList_Control::Init_Data() {
  if (!engine::UIPackages::AddPackage(packageName, std::make_shared<engine::BundleAssetSource>(bundle)).ok())
    return false;
  engine::SceneObject* main = engine::UIPackages::CreateObject(packageName, "Main");
  if (!main) return false;
  _mainView = engine::Ref<engine::SceneObject>(main);
  if (auto* root = engine::UIRoot::Find()) {
    if (auto* n = engine::UINode::Of(main)) {
      n->SetSize(root->size().x, root->size().y);
      // A main view that brings its own anchors keeps them.
      if (n->anchors().empty()) {
        n->AddAnchor({true, engine::UIAnchorKind::Width});
        n->AddAnchor({true, engine::UIAnchorKind::Height});
      }
    }
  }

  appIds.clear();
  const OrderedJson data = engine::ReadJson<OrderedJson>(appsList_Data, "AppsList_Data");
  if (data.is_object() && data.contains("ShowAppIds") && data["ShowAppIds"].is_array()) {
    for (const auto& id : data["ShowAppIds"]) {
      // Tested before the push: exactly 1000 ids are kept, and the 1001st ends the loop.
      if (appIds.size() == kMaxApps) {
        Log::Error("AppsList: more than " + std::to_string(kMaxApps) +
                   " ids in ShowAppIds; the rest are left out");
        break;
      }
      appIds.push_back(TextForm(id));
      Log::Debug(appIds.back());
    }
  } else {
    // Not a refusal: the view is still built, with a list of zero items.
    Log::Error("AppsList: AppsList_Data has no ShowAppIds list");
  }
  // Registered before UI_DataInit sets the item count, so the items built for the list get this
  // class, which RenderListItem looks for.
  engine::UIPackages::RegisterItemClass<AppsList_Item>(packageName, "AppsList_Item");
  UI_DataInit();
  if (!_list.get()) {
    Log::Error("AppsList: the package \"" + packageName + "\" has no list \"apps_list\"");
    return false;
  }
  // The list's own close button takes over; without one, the frame's stays.
  engine::SceneObject* close = main->FindChild("btnClose");
  if (close && close->Get<engine::UIButton>())
    if (engine::SceneObject* frame = frame_.get())
      if (engine::SceneObject* b = frame->FindChild("btnLeave")) b->SetActive(false);
  return true;
}

// Wires whatever parts the main view has. A missing list leaves _list empty, which Init_Data reads
// as failure.
void AppsList_Control::UI_DataInit() {
  engine::SceneObject* main = _mainView.get();
  if (!main) return;
  if (engine::SceneObject* title = main->FindChild("title")) {
    GameUtility_UI::Loader_SetLanguage(title->Get<engine::UIImage>(), packageName);
    title->SetActive(false);
  }
  if (engine::SceneObject* l = main->FindChild("apps_list")) {
    if (auto* list = l->Get<engine::UIList>()) {
      _list = engine::Ref<engine::UIList>(list);
      engine::Ref<AppsList_Control> self(this);
      // The renderer is set before the count, so it is in place when the list starts to ask for
      // items.
      list->SetItemRenderer([self](int index, engine::SceneObject* obj) {
        if (auto* c = self.get()) c->RenderListItem(index, obj);
      });
      list->SetItemCount(static_cast<int>(appIds.size()));
    }
  }
  engine::Ref<AppsList_Control> self(this);
  OnPanelButton(main, "btnClose", [self] {
    if (auto* c = self.get()) c->GoToHome();
  });
}

// An index outside appIds is ignored. The item gets this control as well, because it reads
// appsList_Data from it and reports its click to it.
void AppsList_Control::RenderListItem(int index, engine::SceneObject* obj) {
  if (!obj || index < 0 || index >= static_cast<int>(appIds.size())) return;
  if (auto* n = engine::UINode::Of(obj)) n->SetPivot(0.5f, 0.5f);
  if (auto* item = obj->Get<AppsList_Item>()) item->InitData(appIds[index], packageName, this);
}

void AppsList_Control::AppItem_Click(const std::string& appId, const std::string& hwID) {
  using GA = GlobalVariable_Android;
  // The Huawei channel uses hwID and the others use appId. An hwID of 123 gives an address ending
  // in "#/app/C123".
  const std::string address =
      GA::appChannel == GA::AppChannel::Huawei
          ? engine::Settings::Get().GetString("store.appGalleryWeb") + "#/app/C" + hwID
          : "market://details?id=" + appId;
  // A child reaches this screen from Home: the store opens only for a grown-up.
  ParentGate::Show(false, [address] { engine::Platform::OpenURL(address); });
}

// The back key, btnLeave and btnClose all lead here, and leaving_ lets just the first call
// through, so the scene change is asked for once.
void AppsList_Control::GoToHome() {
  if (leaving_) return;
  leaving_ = true;
  // Loading is stopped before the view goes, or a routine still waiting could build a new view
  // while the scene is being left.
  StopAllRoutines();
  if (engine::SceneObject* main = _mainView.get()) engine::UIPackages::Dispose(main);
  _mainView = nullptr;
  engine::UIPackages::RemoveAllPackages();
  GameUtility::GoToSceneName_NotAddSuffix("Home");
}

}  // namespace game
