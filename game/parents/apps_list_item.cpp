/*
 * Fills one entry of the app list and passes its click on. OnConstruct looks up the icon and text
 * parts, and InitData writes the app's data into them each time the list assigns the item an
 * index. The click handler is added once and reads the ids when it runs, so a reused item reports
 * the app it shows at that moment. The click goes through a press animation to AppItem_Click on
 * the control.
 */
#include "game/parents/apps_list_item.h"

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_widgets.h"
#include "game/content/json_text.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/apps_list_control.h"
#include "game/parents/press_animation.h"
#include "game/presentation/game_utility_ui.h"

namespace game {
namespace {

// A missing root, child or component gives an empty handle, so callers test the handle alone.
template <class T>
engine::Ref<T> ChildComponent(engine::SceneObject* root, const char* name) {
  engine::SceneObject* o = root ? root->FindChild(name) : nullptr;
  return engine::Ref<T>(o ? o->Get<T>() : nullptr);
}

// A missing key gives empty text. The caller has already checked that app is an object.
std::string Member(const OrderedJson& app, const std::string& key) {
  return app.contains(key) ? TextForm(app[key]) : std::string();
}

}  // namespace

void AppsList_Item::Register(engine::TypeRegistry& r) {
  r.Type<AppsList_Item>().Method("OnClick", &AppsList_Item::OnClick);
}

void AppsList_Item::OnConstruct() {
  _pic = ChildComponent<engine::UIImage>(sceneObject(), "appIcon");
  _appTitle = ChildComponent<engine::UIRichText>(sceneObject(), "appTitle");
  _appDesc = ChildComponent<engine::UIRichText>(sceneObject(), "appDesc");
}

// The JSON text stays with the control and is parsed again on each fill. keyId is the entry's key
// under "Apps"; the store id comes from the entry's own "appId".
void AppsList_Item::InitData(const std::string& keyId, const std::string& package,
                             AppsList_Control* gameContrl) {
  _gameContrl = engine::Ref<AppsList_Control>(gameContrl);
  if (!gameContrl) return;
  const OrderedJson data = engine::ReadJson<OrderedJson>(gameContrl->appsList_Data, "AppsList_Data");
  // The order counts: each test guards the lookup in the one after it.
  if (!data.is_object() || !data.contains("Apps") || !data["Apps"].is_object() ||
      !data["Apps"].contains(keyId) || !data["Apps"][keyId].is_object()) {
    engine::Log::Error("AppsList: no app \"" + keyId + "\" in Apps");
    return;
  }
  const OrderedJson& app = data["Apps"][keyId];
  const std::string suffix = GlobalVariable::GetOSLanguageSuffix();
  // The language suffix is part of the key: with a suffix of "_en", say, the title is read from
  // "title_en". The picture has no suffix.
  const std::string title = Member(app, "title" + suffix);
  const std::string desc = Member(app, "desc" + suffix);
  const std::string pic = Member(app, "pic");
  _appId = Member(app, "appId");
  using GA = GlobalVariable_Android;
  // Filled on the Huawei channel alone, the one place where AppItem_Click reads it.
  if (GA::appChannel == GA::AppChannel::Huawei) hwID = Member(app, "hwID");
  engine::Log::Debug("pic_name : " + pic);
  if (auto* p = _pic.get()) p->SetItem(package, pic);
  if (auto* t = _appTitle.get()) t->SetText(title);
  if (auto* d = _appDesc.get()) d->SetText(desc);
  if (clickAdded_) return;  // a pooled item is filled again for each index it shows
  // The button may sit on the item itself or on its child "hit". When neither has one, clickAdded_
  // stays false and the next fill looks again.
  auto* button = sceneObject()->Get<engine::UIButton>();
  if (!button) {
    engine::SceneObject* hit = sceneObject()->FindChild("hit");
    button = hit ? hit->Get<engine::UIButton>() : nullptr;
  }
  if (!button) return;
  clickAdded_ = true;
  engine::Ref<AppsList_Item> self(this);
  button->AddClickHandler([self] {
    if (auto* i = self.get()) i->OnClick();
  });
}

void AppsList_Item::OnClick() {
  GameUtility_UI::PlayButtonSound("btnClick");
  engine::Ref<AppsList_Item> self(this);
  // The item and the control are each checked inside the callback, since either may be gone by the
  // time it runs.
  PressAnimation(sceneObject(), 0.98f, [self] {
    AppsList_Item* i = self.get();
    if (!i) return;
    if (auto* c = i->_gameContrl.get()) c->AppItem_Click(i->_appId, i->hwID);
  });
}

}  // namespace game
