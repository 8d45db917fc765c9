#include "game/presentation/picture_pair_fit.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/presentation/screen_fit_rule.h"

namespace game {

void PicturePairFit::Register(engine::TypeRegistry& r) {
  r.Type<PicturePairFit>()
      .Field("designSize", &PicturePairFit::designSize)
      .Field("topBar", &PicturePairFit::topBar)
      .Field("margin", &PicturePairFit::margin)
      .Method("Apply", &PicturePairFit::Apply)
      .Method("ResetToDesign", &PicturePairFit::ResetToDesign);
}

void PicturePairFit::OnCreate() { designPosition_ = transform().position(); }

void PicturePairFit::ResetToDesign() {
  transform().SetPosition(designPosition_);
  transform().SetLocalScale({1, 1, 1});
  fittedScale_ = 1;
}

void PicturePairFit::Apply() {
  fittedW_ = engine::Screen::width();
  fittedH_ = engine::Screen::height();
  if (designSize.x <= 0 || designSize.y <= 0) return;
  const VisibleArea a = ScreenFit::Current();
  const float top = a.top() - topBar, bottom = a.bottom() + margin;
  const float roomW = 2 * (a.halfWidth - margin), roomH = top - bottom;
  // With the default fields and a 13.33 x 10 area the room is 12.93 x 7.9, so s is min(0.958,
  // 1.45) = 0.958. The floor of 0.1 keeps the scale positive when the margins use up the room.
  const float s = std::max(0.1f, std::min(roomW / designSize.x, roomH / designSize.y));
  fittedScale_ = s;
  transform().SetLocalScale({s, s, 1});
  transform().SetPosition({a.center.x, (top + bottom) / 2, designPosition_.z});
}

void PicturePairFit::Update() {
  if (fittedW_ != engine::Screen::width() || fittedH_ != engine::Screen::height()) Apply();
  // Fitted: nothing to do until the screen changes size.
  RestUntilScreenResize();
}

}  // namespace game
