/*
 * Zooms and pans the level's pictures together by double tap, pinch, drag or wheel. One zoom and
 * focus serves all pictures: input changes the targets, Settle eases the current values towards
 * them, and Apply writes each picture's place and scale from its rest pose. Update runs these
 * steps in that order, after FollowLayout has taken in outside moves. A press gate set in
 * OnActivate decides whether the object hit gets a press at once, after it proves a tap, or not at
 * all.
 */
#include "game/play/picture_zoom_control.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/box_collider.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "game/play/bic_button.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/error_control.h"
#include "game/play/error_control_for_net.h"

namespace game {
namespace {

constexpr float kDoubleTapSeconds = 0.35f;
// One wheel notch (48 px of scroll) zooms by this much.
constexpr float kWheelNotchZoom = 1.15f;

// The callback must not add, remove or re-parent objects, since the child lists are being
// iterated; callers collect first and change afterwards.
void WalkAll(const std::function<void(engine::SceneObject&)>& fn) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
    fn(o);
    for (const auto& ch : o.children()) walk(*ch);
  };
  const auto roots = w->roots();
  for (const auto& r : roots) walk(*r);
}

bool IsPicture(const engine::SceneObject& o) { return o.Get<ErrorControl>() || o.Get<ErrorControlForNet>(); }

bool IsMark(const engine::SceneObject& o) { return o.Get<BicButton>() || o.Get<BicButtonForNet>(); }

bool Near(const engine::Vec3& a, const engine::Vec3& b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

float SafeDiv(float a, float b) { return std::fabs(b) > 1e-6f ? a / b : 0; }

}  // namespace

bool PictureZoomControl::Enabled() { return engine::PrefsStore::Get().GetInt(kEnabledKey, 1) != 0; }
void PictureZoomControl::SetEnabled(bool on) { engine::PrefsStore::Get().SetInt(kEnabledKey, on ? 1 : 0); }

// Moves the object beside the nearest ancestor that has a clip; without one it stays put.
void PictureZoomControl::LiftOut(engine::SceneObject* obj) {
  if (!obj) return;
  for (engine::SceneObject* o = obj->parent(); o; o = o->parent()) {
    if (!o->Get<engine::ClipRect>()) continue;
    obj->SetParent(o->parent(), true);
    return;
  }
}

void PictureZoomControl::Register(engine::TypeRegistry& r) {
  r.Type<PictureZoomControl>()
      .Field("pictures", &PictureZoomControl::pictures)
      .Field("maxZoom", &PictureZoomControl::maxZoom)
      .Field("doubleTapZoom", &PictureZoomControl::doubleTapZoom)
      .Field("easeSeconds", &PictureZoomControl::easeSeconds);
}

void PictureZoomControl::OnActivate() {
  engine::Ref<PictureZoomControl> self(this);
  engine::Input::SetPressGate([self](const engine::Vec3& screen, engine::SceneObject* hit) {
    PictureZoomControl* z = self.get();
    using Route = engine::Input::PressRoute;
    if (!z || !z->enabled() || !Enabled() || z->pics_.empty() || !z->InPicture(hit)) return Route::Deliver;
    engine::World* w = engine::World::Current();
    const double now = w ? w->time() : 0;
    const engine::Vec3 d = screen - z->lastTapAt_;
    const float reach = engine::Input::TapSlop() * 3;
    if (now - z->lastTapTime_ <= kDoubleTapSeconds && d.x * d.x + d.y * d.y <= reach * reach) {
      // Far enough back that a third quick tap can't pair with this one; dropped_ keeps Update
      // from recording its release as a new first tap.
      z->lastTapTime_ = -10;
      z->dropped_ = true;
      z->ZoomTo(screen, z->targetZoom_ > 1.01f ? 1.0f : z->doubleTapZoom);
      return Route::Drop;
    }
    // Zoomed, a press may be the start of a pan: it counts once it proves a tap.
    return z->targetZoom_ > 1.001f || z->zoom_ > 1.001f ? Route::OnTap : Route::Deliver;
  });
}

void PictureZoomControl::OnDeactivate() { engine::Input::SetPressGate({}); }

bool PictureZoomControl::InPicture(const engine::SceneObject* obj) const {
  for (; obj; obj = obj->parent())
    for (const Pic& p : pics_)
      if (p.obj.get() == obj) return true;
  return false;
}

bool PictureZoomControl::FindPictures() {
  std::vector<engine::SceneObject*> found;
  for (const auto& r : pictures)
    if (r) found.push_back(r.get());
  if (found.empty()) {
    WalkAll([&](engine::SceneObject& o) {
      if (IsPicture(o) && !o.removeRequested()) found.push_back(&o);
    });
  }
  if (found.size() < 2) return false;
  for (engine::SceneObject* o : found) {
    Pic p;
    p.obj.Reset(o);
    Setup(p);
    pics_.push_back(std::move(p));
  }
  AdoptMarks();
  Apply();
  return true;
}

void PictureZoomControl::Setup(Pic& p) {
  engine::SceneObject* o = p.obj.get();
  p.restPos = p.wrotePos = o->transform().localPosition();
  p.restScale = p.wroteScale = o->transform().localScale();
  // The picture's tap area is its size (centred on it in every level).
  p.half = {3.25f, 2.625f, 0};
  if (auto* c = o->Get<engine::BoxCollider>())
    p.half = {std::fabs(c->size.x) * 0.5f, std::fabs(c->size.y) * 0.5f, 0};
  p.clip = o->Get<engine::ClipRect>();
  if (!p.clip) p.clip = o->Add<engine::ClipRect>();
  // The frame stays put while its picture zooms.
  std::vector<engine::SceneObject*> frames;
  // Collected first, because SetParent changes the child list this loop walks. Beside the picture,
  // a frame is neither scaled nor clipped with it.
  for (const auto& ch : o->children())
    if (ch->name() == "Frame") frames.push_back(ch.get());
  for (engine::SceneObject* f : frames) f->SetParent(o->parent(), true);
}

// A level may build its marks elsewhere (a downloaded level puts them under
// one object per difference); on the picture they lie on, they zoom with it.
void PictureZoomControl::AdoptMarks() {
  std::vector<engine::SceneObject*> marks;
  WalkAll([&](engine::SceneObject& o) {
    // Marks already under a picture are skipped, so this can run again for marks made later.
    if (IsMark(o) && !o.removeRequested() && !InPicture(&o)) marks.push_back(&o);
  });
  const engine::View v = engine::Camera::CurrentView();
  for (engine::SceneObject* m : marks) {
    const engine::Vec3 at = v.WorldToScreen(m->transform().position());
    if (const Pic* p = PicAt(at)) m->SetParent(p->obj.get(), true);
  }
}

void PictureZoomControl::FollowLayout(Pic& p) {
  // Someone else (the screen layout) moved the picture: that is its new rest.
  const engine::Transform& t = p.obj->transform();
  // A pose equal to what Apply last wrote means nobody else moved it. Otherwise Apply's formula is
  // turned round with the zoom and focus it used, so this must run before Settle changes them. At
  // zoom 2 and focus x 1, a layout scale of 2 at x 0 gives rest scale 1 and rest x 2.
  if (Near(t.localPosition(), p.wrotePos) && Near(t.localScale(), p.wroteScale)) return;
  p.restScale = t.localScale() * (1 / zoom_);
  p.restPos = t.localPosition() + focus_.Scaled(p.restScale) * zoom_;
  p.restPos.z = t.localPosition().z;
}

void PictureZoomControl::Apply() {
  for (Pic& p : pics_) {
    engine::SceneObject* o = p.obj.get();
    if (!o) continue;
    // focus_ is the picture point shown at the rest position. With rest x 0, scale 1, zoom 2 and
    // focus x 1, the picture goes to x -2, so its point 1 lands on 0.
    engine::Vec3 scale = p.restScale * zoom_;
    scale.z = p.restScale.z;
    engine::Vec3 pos = p.restPos - focus_.Scaled(p.restScale) * zoom_;
    pos.z = p.restPos.z;
    if (!Near(pos, o->transform().localPosition())) o->transform().SetLocalPosition(pos);
    if (!Near(scale, o->transform().localScale())) o->transform().SetLocalScale(scale);
    // Read back, since a write skipped as near enough leaves the older values in place;
    // FollowLayout compares against these.
    p.wrotePos = o->transform().localPosition();
    p.wroteScale = o->transform().localScale();
    if (p.clip) {
      const engine::SceneObject* parent = o->parent();
      const engine::Vec3 ps = parent ? parent->transform().worldScale() : engine::Vec3::One();
      const engine::Vec3 center = parent ? parent->transform().LocalToWorld(p.restPos) : p.restPos;
      // The window uses the rest scale without the zoom, so it keeps its size while the picture
      // grows inside it.
      const engine::Vec3 size{std::fabs(p.half.x * 2 * p.restScale.x * ps.x),
                              std::fabs(p.half.y * 2 * p.restScale.y * ps.y), 0};
      p.clip->Set(center, size);
    }
  }
}

// The result points into pics_, so it lasts until that vector changes.
const PictureZoomControl::Pic* PictureZoomControl::PicAt(const engine::Vec3& screen) const {
  for (const Pic& p : pics_) {
    if (!p.obj || !p.clip || !p.obj->activeInTree()) continue;
    if (auto r = p.clip->ScreenClipRect(); r && r->Contains(screen.x, screen.y)) return &p;
  }
  return nullptr;
}

engine::Vec3 PictureZoomControl::ToParent(const Pic& p, const engine::Vec3& screen) const {
  engine::Vec3 w = engine::Camera::CurrentView().ScreenToWorld(screen);
  const engine::SceneObject* parent = p.obj->parent();
  return parent ? parent->transform().WorldToLocal(w) : w;
}

engine::Vec3 PictureZoomControl::Clamped(engine::Vec3 f, float zoom) const {
  if (pics_.empty()) return {};
  const engine::Vec3 h = pics_.front().half;
  // At zoom 2, room is 0.5, so a half width of 3.25 lets the focus go to 1.625 either way, where
  // the picture's edge meets the window's. At zoom 1 the focus is held at 0. The first picture's
  // size serves for all.
  const float room = 1 - 1 / std::max(1.0f, zoom);
  f.x = std::clamp(f.x, -h.x * room, h.x * room);
  f.y = std::clamp(f.y, -h.y * room, h.y * room);
  f.z = 0;
  return f;
}

void PictureZoomControl::ZoomTo(const engine::Vec3& screen, float zoom) {
  const Pic* p = PicAt(screen);
  if (!p) p = pics_.empty() ? nullptr : &pics_.front();
  if (!p || !std::isfinite(zoom)) return;
  const float z1 = std::clamp(zoom, 1.0f, std::max(1.0f, maxZoom));
  // The picture point under the screen point, by where the view is heading.
  const engine::Vec3 sp = ToParent(*p, screen) - p->restPos;
  const engine::Vec3 rel{SafeDiv(sp.x, p->restScale.x), SafeDiv(sp.y, p->restScale.y), 0};
  // From zoom 1 and focus 0, zooming to 2 at rel 2 gives q 2 and focus 1; point 2 then shows at (2
  // - 1) * 2 = 2, so it stays under the pointer unless the clamp pulls it back.
  const engine::Vec3 q = rel * (1 / targetZoom_) + targetFocus_;
  targetFocus_ = Clamped(q - rel * (1 / z1), z1);
  targetZoom_ = z1;
}

void PictureZoomControl::ZoomAbout(const engine::Vec3& screen, float factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  ZoomTo(screen, targetZoom_ * factor);
}

void PictureZoomControl::PanBy(const engine::Vec3& screenMove) {
  if (pics_.empty()) return;
  const Pic& p = pics_.front();
  // Subtracting two converted points leaves the move without the parent's offset. At zoom 2 and
  // rest scale 1, a drag of 1 unit shifts the focus by 0.5 the opposite way, so the picture
  // follows the finger.
  const engine::Vec3 a = ToParent(p, {0, 0, 0}), b = ToParent(p, screenMove);
  const engine::Vec3 d = b - a;
  const engine::Vec3 local{SafeDiv(d.x, p.restScale.x * targetZoom_),
                           SafeDiv(d.y, p.restScale.y * targetZoom_), 0};
  targetFocus_ = Clamped(targetFocus_ - local, targetZoom_);
}

void PictureZoomControl::Settle() {
  const float dt = engine::Time::deltaTime();
  // The exponential makes the easing independent of the frame rate: two steps of half the time
  // reach the same value as one whole step. With easeSeconds at 0 or less the view jumps.
  const float k = easeSeconds > 0 ? 1 - std::exp(-std::max(0.0f, dt) / easeSeconds) : 1;
  zoom_ += (targetZoom_ - zoom_) * k;
  focus_ = focus_ + (targetFocus_ - focus_) * k;
  if (std::fabs(targetZoom_ - zoom_) < 1e-3f) zoom_ = targetZoom_;
  if (Near(focus_, targetFocus_) || (targetFocus_ - focus_).Length() < 1e-3f) focus_ = targetFocus_;
  // While zooming in, zoom_ lags behind its target, and the eased focus could otherwise show past
  // the picture's edge.
  focus_ = Clamped(focus_, zoom_);
}

void PictureZoomControl::Update() {
  if (pics_.empty() && !FindPictures()) return;
  std::erase_if(pics_, [](const Pic& p) { return !p.obj; });
  if (pics_.empty()) return;
  for (Pic& p : pics_) FollowLayout(p);
  // Taken before input, so the frame that leaves zoom 1 is noticed below and new marks are adopted
  // before the pictures move.
  const bool wasFlat = targetZoom_ <= 1.0f;

  if (!Enabled()) {
    targetZoom_ = 1;
    targetFocus_ = {};
  } else {
    using engine::Input;
    if (Input::GetMouseButtonDown()) {
      pressOnPicture_ = PicAt(Input::pressPosition()) != nullptr;
      pressDragged_ = pinched_ = false;
      pressDropped_ = dropped_;
      dropped_ = false;
    }
    const Input::Pinch pinch = Input::pinch();
    if (pinch.active) {
      // Stays set until the next press, so a finger left after a pinch neither pans nor counts as
      // a tap.
      pinched_ = true;
      if (PicAt(pinch.center)) {
        ZoomAbout(pinch.center, pinch.scale);
        PanBy(pinch.centerMove);
      }
    } else if (Input::dragging() && Input::touches().size() <= 1 && pressOnPicture_ && !pinched_) {
      // Set even at zoom 1, so a drag is not taken for the first of two taps.
      pressDragged_ = true;
      if (targetZoom_ > 1.0f) PanBy(Input::pointerMove());
    }
    if (Input::GetMouseButtonUp()) {
      if (pressOnPicture_ && !pressDragged_ && !pinched_ && !pressDropped_) {
        lastTapTime_ = engine::World::Current() ? engine::World::Current()->time() : 0;
        lastTapAt_ = Input::pressPosition();
      }
      pressOnPicture_ = false;
    }
    if (Input::wheelDelta() != 0 && PicAt(Input::mousePosition()))
      ZoomAbout(Input::mousePosition(), std::pow(kWheelNotchZoom, -Input::wheelDelta() / 48.0f));
    if (Input::zoomFactor() != 1 && PicAt(Input::zoomPosition()))
      ZoomAbout(Input::zoomPosition(), Input::zoomFactor());
  }
  if (wasFlat && targetZoom_ > 1.0f) AdoptMarks();
  Settle();
  Apply();
}

}  // namespace game
