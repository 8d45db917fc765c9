/*
 * Registers the input components by handing the registry to each one's own Register.
 */
#include "engine/input/register_input.h"

#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& r) {
  BoxCollider::Register(r);
  TapItem::Register(r);
}

}  // namespace engine
