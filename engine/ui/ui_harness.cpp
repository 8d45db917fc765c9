/*
 * Finds screen points for a link or a scrollable panel by searching the active objects. Both
 * lookups return nothing when there is no match, so a caller has to test the result before using
 * the point.
 */
#include "engine/ui/ui_harness.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_widgets.h"
#include "engine/ui/web_view.h"

namespace engine {

std::optional<Vec3> UIHarness::LinkPoint(const std::string& text) {
  World* w = World::Current();
  if (!w) return std::nullopt;
  std::optional<Vec3> found;
  auto take = [&](const std::string& linkText, const std::vector<Rect>& boxes) {
    // The first match wins. A link without boxes is passed over, so a later one with the same text
    // can still match.
    if (found || linkText != text || boxes.empty()) return;
    const Rect& b = boxes.front();
    found = Vec3{b.x + b.width * 0.5f, b.y + b.height * 0.5f, 0};
  };
  w->ForEachActiveObject([&](SceneObject& o) {
    for (auto* t : o.GetAll<UIRichText>())
      for (const auto& l : t->Links()) take(l.text, l.boxes);
    for (auto* v : o.GetAll<WebView>())
      if (v->visible())
        for (const auto& l : v->Links()) take(l.text, l.boxes);
    return !found;
  });
  return found;
}

std::optional<Vec3> UIHarness::ScrollablePoint(const std::string& name) {
  SceneObject* o = SceneObject::FindActive(name);
  if (!o || !(o->Get<UIList>() || o->Get<WebView>())) return std::nullopt;
  UINode* n = UINode::Of(o);
  if (!n) return std::nullopt;
  const Rect r = n->ScreenRect();
  return Vec3{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
}

}  // namespace engine
