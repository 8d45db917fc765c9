/*
 * Converts between world units and screen pixels and picks the camera whose view counts.
 * CurrentView() and NativePixelsPerUnit() go through Main(), which caches its pick per world and
 * shape, and fall back to defaults when there is no camera.
 */
#include "engine/render/camera.h"

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"

namespace engine {

// Screen y grows downward, hence the flipped sign. With the default view (64 pixels per unit)
// world (1, 2) lands on (544, 192); ScreenToWorld undoes the same steps.
Vec3 View::WorldToScreen(const Vec3& world) const {
  const float ppu = pixelsPerUnit();
  return {(world.x - center.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (world.y - center.y) * ppu,
          world.z};
}

Vec3 View::ScreenToWorld(const Vec3& screen) const {
  const float ppu = pixelsPerUnit();
  return {(screen.x - screenWidth * 0.5f) / ppu + center.x, (screenHeight * 0.5f - screen.y) / ppu + center.y,
          screen.z};
}

Camera* Camera::Main() {
  World* w = World::Current();
  if (!w) return nullptr;
  // Asked many times a frame: the answer holds while the tree keeps its shape
  // (a camera comes, goes or is switched only with a change of shape).
  static unsigned long long cachedWorld = 0, cachedShape = 0;
  static Camera* cached = nullptr;
  // A null answer is kept too, so a world without a camera is not walked again until its shape
  // changes.
  if (cachedWorld == w->id() && cachedShape == w->shapeVersion()) return cached;
  Camera* first = nullptr;
  Camera* flagged = nullptr;
  w->ForEachActiveObject([&](SceneObject& o) {
    for (auto* c : o.GetAll<Camera>()) {
      if (!c->enabled()) continue;
      if (!first) first = c;
      if (c->isMain) {
        flagged = c;
        return false;
      }
    }
    return true;
  });
  cachedWorld = w->id();
  cachedShape = w->shapeVersion();
  cached = flagged ? flagged : first;
  return cached;
}

View Camera::CurrentView() {
  if (Camera* c = Main()) return c->view();
  View v;
  v.screenWidth = Screen::width();
  v.screenHeight = Screen::height();
  return v;
}

float Camera::NativePixelsPerUnit() {
  if (Camera* c = Main()) return c->pixelsPerUnit();
  return 640.0f / 10.0f;
}

View Camera::view() const {
  View v;
  if (sceneObject()) v.center = sceneObject()->transform().position();
  v.halfHeight = halfHeight > 0 ? halfHeight : 5;
  v.screenWidth = Screen::width();
  v.screenHeight = Screen::height();
  return v;
}

// Uses the native height, not the screen's: 640 / (2 * 5) = 64 stays the sprite scale on a 1280
// pixel high screen, where view() gives 128 and so shows sprites doubled.
float Camera::pixelsPerUnit() const {
  const float half = halfHeight > 0 ? halfHeight : 5;
  return nativeHeight > 0 ? static_cast<float>(nativeHeight) / (2 * half) : 64.0f;
}

void Camera::SetNativeResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  nativeWidth = width;
  nativeHeight = height;
}

void Camera::Register(TypeRegistry& r) {
  r.Type<Camera>()
      .Field("nativeWidth", &Camera::nativeWidth)
      .Field("nativeHeight", &Camera::nativeHeight)
      .Field("halfHeight", &Camera::halfHeight)
      .Field("isMain", &Camera::isMain)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
