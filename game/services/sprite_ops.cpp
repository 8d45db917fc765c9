/*
 * Changes the look of a game object through its atlas sprite or text mesh, and offers one small
 * vector helper. Each object operation finds its component first and does nothing to an object
 * that lacks it, so callers may pass null.
 */
#include "engine/core/log.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

// The object is tested before it is asked for a component, and again for the message, so null is
// logged as no object rather than dereferenced.
engine::AtlasSprite* SpriteOf(engine::GameObject* obj, const char* op) {
  engine::AtlasSprite* s = obj ? obj->GetComponent<engine::AtlasSprite>() : nullptr;
  if (!s)
    engine::Log::Debug(std::string(op) + ": " +
                       (obj ? "\"" + obj->name() + "\" has no atlas sprite" : "no object"));
  return s;
}

}  // namespace

void GameUtility::changeAtlasSpriteImage(engine::GameObject* targetObj, const std::string& imageName) {
  auto* s = SpriteOf(targetObj, "changeAtlasSpriteImage");
  if (!s) return;
  s->SetSprite(imageName);
  s->MakePixelPerfect();
}

void GameUtility::changeAtlasText(engine::GameObject* targetObj, const std::string& text) {
  auto* t = targetObj ? targetObj->GetComponent<engine::TextMesh>() : nullptr;
  if (!t) {
    engine::Log::Debug("changeAtlasText: " + (targetObj ? "\"" + targetObj->name() + "\" has no text mesh"
                                                        : std::string("no object")));
    return;
  }
  t->text = text;
  // Commit follows the assignment so that it works on the new text.
  t->Commit();
}

void GameUtility::changeAtlasSpriteAlphaColor(engine::GameObject* targetObj, float value) {
  auto* s = SpriteOf(targetObj, "changeAtlasSpriteAlphaColor");
  if (!s) return;
  // The division is in floating point, so 128 gives about 0.5; whole-number division would leave
  // just 0 or 1 across the range.
  s->color.a = value / 255.0f;
}

void GameUtility::changeAtlasSpriteColor(engine::GameObject* targetObj, const engine::Color& color) {
  auto* s = SpriteOf(targetObj, "changeAtlasSpriteColor");
  if (!s) return;
  // Alpha is read from the sprite itself, which keeps this independent of
  // changeAtlasSpriteAlphaColor: the two can be called in either order.
  s->color = {color.r, color.g, color.b, s->color.a};
}

// Unlike the other object operations, this one logs nothing when the object or its sprite is
// missing.
void GameUtility::SetAtlasSpriteSortingOrder(engine::GameObject* targetObj, int wantOrderId) {
  auto* s = targetObj ? targetObj->GetComponent<engine::AtlasSprite>() : nullptr;
  if (s) s->sortingOrder = wantOrderId;
}

engine::Vec3 GameUtility::VT_AddY(const engine::Vec3& vt, float vt_y) { return {vt.x, vt.y + vt_y, vt.z}; }

}  // namespace game
