#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace engine {
class ClipRect;
}

namespace game {

// Zooms and pans the two pictures of a level together, about the same picture
// point: a pinch or the wheel over either picture (1x to maxZoom), a one-finger
// drag while zoomed, a double tap toggling 1x and doubleTapZoom. Each picture
// shows only inside its own place; what sits on a picture (marks, rings, the
// cross, the sparkle) is its child and so moves with it. While zoomed a press on
// a picture counts only once it proves a tap, so a pan never finds or misses.
class PictureZoomControl : public engine::Component {
  TS_COMPONENT(PictureZoomControl)
 public:
  // The two pictures; found by their tap handlers when left empty.
  std::vector<engine::Ref<engine::SceneObject>> pictures;
  float maxZoom = 3;
  float doubleTapZoom = 2;
  float easeSeconds = 0.07f;  // time constant of the smoothing

  // The prefs key of the zoom switch (an int, 1 on, 0 off; on when unset).
  static constexpr const char* kEnabledKey = "ZoomEnabled";
  static bool Enabled();
  static void SetEnabled(bool on);

  // Moves obj (a flying star) out of the zoomed picture it is in, keeping its
  // place on screen, so it is no longer clipped to that picture.
  static void LiftOut(engine::SceneObject* obj);

  float zoom() const { return zoom_; }
  float targetZoom() const { return targetZoom_; }
  // The picture-local point (in the picture's own units) shown at its centre.
  engine::Vec3 focus() const { return focus_; }
  bool ready() const { return !pics_.empty(); }

  // Zooms by factor about a screen point over a picture (the gesture's path).
  void ZoomAbout(const engine::Vec3& screen, float factor);
  void ZoomTo(const engine::Vec3& screen, float zoom);
  // Pans by a screen movement (the content follows the finger).
  void PanBy(const engine::Vec3& screenMove);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void Update() override;

 private:
  struct Pic {
    engine::Ref<engine::SceneObject> obj;
    engine::Vec3 restPos{}, restScale{1, 1, 1};
    engine::Vec3 wrotePos{}, wroteScale{1, 1, 1};
    engine::Vec3 half{};  // half size in the picture's own units
    engine::ClipRect* clip = nullptr;
  };
  bool FindPictures();
  void Setup(Pic& p);
  void AdoptMarks();
  void FollowLayout(Pic& p);
  void Apply();
  // Which picture a screen point falls on (its resting place), or null.
  const Pic* PicAt(const engine::Vec3& screen) const;
  bool InPicture(const engine::SceneObject* obj) const;
  // A screen point in the parent space of a picture.
  engine::Vec3 ToParent(const Pic& p, const engine::Vec3& screen) const;
  engine::Vec3 Clamped(engine::Vec3 focus, float zoom) const;
  void Settle();

  std::vector<Pic> pics_;
  float zoom_ = 1, targetZoom_ = 1;
  engine::Vec3 focus_{}, targetFocus_{};
  // The press in progress started on a picture; it moved like a drag.
  bool pressOnPicture_ = false, pressDragged_ = false, pinched_ = false;
  // The gate took the press as a double tap: its release starts no new one.
  bool dropped_ = false, pressDropped_ = false;
  double lastTapTime_ = -10;
  engine::Vec3 lastTapAt_{};
};

}  // namespace game
