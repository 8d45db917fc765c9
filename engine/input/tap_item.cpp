/*
 * Delivers a press or click by calling a named method on the components of the target object.
 * SendDown and SendClick rebuild the interned names when the public text fields have changed, then
 * hand over to Send. CheckLoaded reports a custom method name that no component of the target has.
 */
#include "engine/input/tap_item.h"

#include <tuple>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"

namespace engine {

void TapItem::Intern() {
  // An empty text gives an empty name, which makes Send return at once.
  if (internedDown_ != onDown || downName_.empty()) {
    internedDown_ = onDown;
    downName_ = onDown.empty() ? Name() : Name(onDown);
  }
  if (internedClick_ != onClick || clickName_.empty()) {
    internedClick_ = onClick;
    clickName_ = onClick.empty() ? Name() : Name(onClick);
  }
}

// A name the data chose must have a receiver on the target; the default
// names go to whoever listens, and an object may well ignore a press.
Status TapItem::CheckLoaded() const {
  const SceneObject* to = target ? target.get() : sceneObject();
  if (!to) return Status::Ok();
  for (const auto& [field, method, fallback] :
       {std::tuple{"onDown", &onDown, "OnDown"}, std::tuple{"onClick", &onClick, "OnClick"}}) {
    if (method->empty() || *method == fallback) continue;
    const Name n(*method);
    bool found = false;
    for (const auto& c : to->components())
      if (c->type().FindMethod(n)) found = true;
    if (!found)
      return Status::Error(std::string("field \"") + field + "\": no component of \"" + to->name() +
                           "\" has a method \"" + *method + "\"");
  }
  return Status::Ok();
}

void TapItem::SendDown() {
  if (internedDown_ != onDown) Intern();
  Send(downName_, onDown);
}

void TapItem::SendClick() {
  if (internedClick_ != onClick) Intern();
  Send(clickName_, onClick);
}

void TapItem::Send(Name method, const std::string& text) {
  if (method.empty()) return;
  SceneObject* to = target ? target.get() : sceneObject();
  if (!to || !to->activeInTree()) return;
  bool received = false;
  // Handlers run inside the loop and may change the object, so this copy of the component list is
  // held until it ends.
  const auto keepAlive = to->components();
  for (Component* c : to->GetAll<Component>()) {
    // Checked at each step, because an earlier handler may have detached or disabled this
    // component.
    if (c->sceneObject() != to || !c->enabled()) continue;
    // The call stands left of ||, so later components are still called after one has answered.
    received = c->CallMethod(method) || received;
  }
  if (!received) Log::Debug("tap: \"" + to->name() + "\" has no " + text);
}

void TapItem::Register(TypeRegistry& r) {
  r.Type<TapItem>()
      .Field("target", &TapItem::target)
      .Field("onDown", &TapItem::onDown)
      .Field("onClick", &TapItem::onClick)
      .SafeForDownload();
}

}  // namespace engine
