#include "game/play/xiaohu_control.h"

#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"

namespace game {

void XiaohuControl::Register(engine::TypeRegistry& r) {
  r.Type<XiaohuControl>().Field("com", &XiaohuControl::com).Method("ComGoon", &XiaohuControl::ComGoon);
}

void XiaohuControl::OnBegin() { ComGoon(); }

void XiaohuControl::ComGoon() {
  engine::SceneObject* c = com.get();
  if (!c) return;
  engine::Tween::ScaleTo(c, {1.5f, 1.5f, 1.5f}, 1)
      .SetEase(engine::Ease::Linear)
      .SetLoop(engine::LoopType::PingPong, -1);
}

}  // namespace game
