#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// What one orthographic camera shows on the current screen.
struct View {
  Vec3 center{};
  float halfHeight = 5;  // world units
  int screenWidth = 960;
  int screenHeight = 640;

  float pixelsPerUnit() const { return static_cast<float>(screenHeight) / (2 * halfHeight); }
  float worldWidth() const { return static_cast<float>(screenWidth) / pixelsPerUnit(); }
  // Screen pixels, y down from the top-left corner; z is carried through.
  Vec3 WorldToScreen(const Vec3& world) const;
  Vec3 ScreenToWorld(const Vec3& screen) const;
  friend bool operator==(const View&, const View&) = default;
};

// The sprite camera: orthographic, 10 world units tall; a wider screen shows
// more width. Its native resolution sets the pixel-perfect scale of sprites.
class Camera : public Component {
  TS_COMPONENT(Camera)
 public:
  int nativeWidth = 960;
  int nativeHeight = 640;
  float halfHeight = 5;
  bool isMain = false;
  Color backgroundColor{0, 0, 0, 1};

  // The camera flagged main, else the first active camera in tree order.
  static Camera* Main();
  // The main camera's view, or the default view at the origin when there is none.
  static View CurrentView();
  // Native pixels per world unit (64 at 960 x 640): the pixel-perfect scale.
  static float NativePixelsPerUnit();

  View view() const;
  float pixelsPerUnit() const;
  Vec3 WorldToScreen(const Vec3& world) const { return view().WorldToScreen(world); }
  Vec3 ScreenToWorld(const Vec3& screen) const { return view().ScreenToWorld(screen); }
  void SetNativeResolution(int width, int height);

  static void Register(TypeRegistry& r);
};

}  // namespace engine
