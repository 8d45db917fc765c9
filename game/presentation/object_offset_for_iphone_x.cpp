/*
 * Registers the component's one reference under the exact name "refPonit", with no behaviour of
 * its own.
 */
#include "game/presentation/object_offset_for_iphone_x.h"

#include "engine/scene/type_builder.h"

namespace game {

void ObjectOffsetForIphoneX::Register(engine::TypeRegistry& r) {
  r.Type<ObjectOffsetForIphoneX>().Field("refPonit", &ObjectOffsetForIphoneX::refPonit);
}

}  // namespace game
