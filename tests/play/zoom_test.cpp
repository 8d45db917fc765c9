#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "engine/input/box_collider.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/clip_area.h"
#include "engine/scene/type_builder.h"
#include "game/play/game_control.h"
#include "game/play/picture_zoom_control.h"
#include "tests/play/play_fixture.h"

namespace {

using engine::Vec3;
using game::PictureZoomControl;
using playtest::Level;

// Wheel pixels for a zoom factor: a notch (48 px) is 1.15x.
float WheelFor(float factor) { return -48.0f * std::log(factor) / std::log(1.15f); }

struct ZoomLevel : Level {
  explicit ZoomLevel(bool backend = false) : Level(backend) {}

  bool Open(const std::string& scene = "levelA_1") {
    if (!sim.Start(scene)) return false;
    PictureZoomControl::SetEnabled(true);
    sim.RunFor(0.2);
    return Zoom() && Zoom()->ready();
  }
  PictureZoomControl* Zoom() const { return engine::SceneObject::FindInScene<PictureZoomControl>(); }
  game::GameControl* Control() const { return engine::SceneObject::FindInScene<game::GameControl>(); }
  static Vec3 Screen(const Vec3& world) { return engine::Camera::Main()->WorldToScreen(world); }
  Vec3 ScreenOf(const std::string& obj) const {
    return Screen(Obj(obj)->Get<engine::BoxCollider>()->worldCenter());
  }
  engine::Rect Clip(const std::string& picture) const {
    return *Obj(picture)->Get<engine::ClipRect>()->ScreenClipRect();
  }
  // Turns the wheel over a screen point and lets the ease settle.
  void WheelZoom(const Vec3& at, float factor) {
    engine::Input::QueueWheel(at.x, at.y, WheelFor(factor));
    sim.Step();
    sim.RunFor(0.6);
  }
  // The right picture's mark nearest its centre, by its rest place.
  std::string CentralMark() const {
    const Vec3 c = Obj("Right")->transform().position();
    std::string best;
    float bestD = std::numeric_limits<float>::max();
    for (int g = 1; g <= Control()->needCount; ++g) {
      const std::string name = "quan" + std::to_string(g) + "R";
      const Vec3 d = Obj(name)->transform().position() - c;
      if (d.Length() < bestD) {
        bestD = d.Length();
        best = name;
      }
    }
    return best;
  }
};

class Zoom : public ::testing::Test {
 protected:
  void TearDown() override { PictureZoomControl::SetEnabled(true); }
};

// Zoomed 2x about a point beside a difference, the difference has moved on
// screen: a tap at its new place finds it on both pictures, the same place at
// 1x is a miss.
TEST_F(Zoom, ATapAtTheZoomedPlaceOfADifferenceFindsItAndAt1xMisses) {
  ZoomLevel level(true);
  ASSERT_TRUE(level.Open());
  const std::string mark = level.CentralMark();
  const std::string group = mark.substr(0, mark.size() - 1);
  const Vec3 m = level.ScreenOf(mark);
  const engine::Rect clip = level.Clip("Right");
  // Zooming 2x about p moves the mark from m to m + (m - p): 1.5 units over.
  const float unit = engine::Camera::Main()->pixelsPerUnit();
  const float side = m.x > clip.x + clip.width / 2 ? -1.0f : 1.0f;
  const Vec3 p{m.x - side * 1.5f * unit, m.y, 0};
  const Vec3 zoomed{m.x + side * 1.5f * unit, m.y, 0};
  ASSERT_TRUE(clip.Contains(p.x, p.y) && clip.Contains(zoomed.x, zoomed.y));

  level.sim.TapScreen(zoomed.x, zoomed.y);
  EXPECT_EQ(level.Control()->count, 0) << "at 1x that place is no difference";
  EXPECT_EQ(level.Sounds("Sounds/wrong").size(), 1u);
  level.sim.RunFor(0.6);

  level.WheelZoom(p, 2);
  ASSERT_NEAR(level.Zoom()->zoom(), 2, 1e-3);
  EXPECT_NEAR(level.ScreenOf(mark).x, zoomed.x, 1);
  EXPECT_NEAR(level.ScreenOf(mark).y, zoomed.y, 1);
  level.sim.TapScreen(zoomed.x, zoomed.y);
  EXPECT_EQ(level.Control()->count, 1);
  EXPECT_EQ(level.Sounds("Sounds/wrong").size(), 1u);
  EXPECT_FLOAT_EQ(level.Alpha(group + "L"), 1);
  EXPECT_FLOAT_EQ(level.Alpha(group + "R"), 1);
  // Both rings sit on the same picture point: the same place in each clip.
  const engine::Rect left = level.Clip("Left");
  const Vec3 ringL = level.ScreenOf(group + "L"), ringR = level.ScreenOf(group + "R");
  EXPECT_NEAR(ringR.x - clip.x, zoomed.x - clip.x, 1);
  EXPECT_NEAR(ringL.x - left.x, ringR.x - clip.x, 1);
  EXPECT_NEAR(ringL.y - left.y, ringR.y - clip.y, 1);
  // And they keep it when the view goes back to 1x.
  level.WheelZoom(p, 0.25f);
  EXPECT_NEAR(level.Zoom()->zoom(), 1, 1e-6);
  EXPECT_NEAR(level.ScreenOf(group + "R").x, m.x, 1);
}

TEST_F(Zoom, ADragThatStartsOnAMarkPansAndAShortTapCounts) {
  ZoomLevel level;
  ASSERT_TRUE(level.Open());
  // The mark with the most room beside it, zoomed about itself so it stays in
  // sight: the drag may take the picture that far either way.
  const engine::Rect clip = level.Clip("Right");
  std::string mark;
  float room = 0;
  for (int g = 1; g <= level.Control()->needCount; ++g) {
    const std::string name = "quan" + std::to_string(g) + "R";
    const Vec3 m = level.ScreenOf(name);
    const float r = std::min(m.x - clip.x, clip.x + clip.width - m.x);
    if (r > room) {
      room = r;
      mark = name;
    }
  }
  level.WheelZoom(level.ScreenOf(mark), 2);
  const Vec3 at = level.ScreenOf(mark);
  ASSERT_TRUE(clip.Contains(at.x, at.y));
  const Vec3 before = level.Zoom()->focus();
  const float dx = (at.x > clip.x + clip.width / 2 ? -1.0f : 1.0f) * std::min(120.0f, room * 0.8f);
  ASSERT_GT(std::abs(dx), 4 * engine::Input::TapSlop()) << "a drag, well past the slop";
  level.sim.Drag(at.x, at.y, at.x + dx, at.y);
  level.sim.RunFor(0.6);
  EXPECT_EQ(level.Control()->count, 0) << "a pan is no find";
  EXPECT_FLOAT_EQ(level.Alpha(mark), 0);
  EXPECT_TRUE(level.Sounds("Sounds/wrong").empty()) << "nor a miss";
  EXPECT_NE(level.Zoom()->focus().x, before.x);
  const Vec3 moved = level.ScreenOf(mark);
  EXPECT_NEAR(moved.x, at.x + dx, 2) << "the picture followed the finger";

  // A press that wanders less than the tap slop is still a tap.
  level.sim.Press(moved.x, moved.y);
  engine::Input::QueueMove(moved.x + 3, moved.y);
  level.sim.Step();
  EXPECT_EQ(level.Control()->count, 0) << "zoomed, the find waits for the release";
  level.sim.Release(moved.x + 3, moved.y);
  EXPECT_EQ(level.Control()->count, 1);
  EXPECT_FLOAT_EQ(level.Alpha(mark), 1);
}

// The view never leaves the pictures and the zoom stays within 1x..3x,
// whatever the gesture asks for.
TEST_F(Zoom, PanStopsAtThePictureEdgesAndZoomStaysWithinOneToThree) {
  ZoomLevel level;
  ASSERT_TRUE(level.Open());
  const engine::Rect clip = level.Clip("Right");
  const Vec3 mid{clip.x + clip.width / 2, clip.y + clip.height / 2, 0};
  level.sim.Pinch(mid.x, mid.y, 6);
  level.sim.RunFor(0.6);
  EXPECT_NEAR(level.Zoom()->zoom(), 3, 1e-4);
  EXPECT_TRUE(level.Sounds("Sounds/wrong").empty()) << "a pinch starts with no tap";
  EXPECT_EQ(level.Control()->count, 0);
  level.WheelZoom(mid, 8);
  EXPECT_NEAR(level.Zoom()->zoom(), 3, 1e-4);

  struct Edge {
    float dx, dy;
  };
  for (const Edge e : {Edge{2000, 0}, Edge{-2000, 0}, Edge{0, 2000}, Edge{0, -2000}}) {
    for (int i = 0; i < 11; ++i) level.sim.Drag(mid.x, mid.y, mid.x + e.dx * 0.1f, mid.y + e.dy * 0.1f, 4);
    level.sim.RunFor(0.6);
    // The picture's own edge on that side sits on its clip's edge.
    for (const char* name : {"Left", "Right"}) {
      engine::SceneObject* pic = level.Obj(name);
      const engine::Rect c = level.Clip(name);
      const Vec3 half = pic->Get<engine::BoxCollider>()->size * 0.5f;
      const Vec3 lo = ZoomLevel::Screen(pic->transform().LocalToWorld({-half.x, half.y, 0}));
      const Vec3 hi = ZoomLevel::Screen(pic->transform().LocalToWorld({half.x, -half.y, 0}));
      EXPECT_LE(lo.x, c.x + 0.5f) << name;
      EXPECT_LE(lo.y, c.y + 0.5f) << name;
      EXPECT_GE(hi.x, c.x + c.width - 0.5f) << name;
      EXPECT_GE(hi.y, c.y + c.height - 0.5f) << name;
      if (e.dx > 0) {
        EXPECT_NEAR(lo.x, c.x, 0.5f) << name;
      }
      if (e.dx < 0) {
        EXPECT_NEAR(hi.x, c.x + c.width, 0.5f) << name;
      }
      if (e.dy > 0) {
        EXPECT_NEAR(lo.y, c.y, 0.5f) << name;
      }
      if (e.dy < 0) {
        EXPECT_NEAR(hi.y, c.y + c.height, 0.5f) << name;
      }
    }
  }
  level.sim.Pinch(mid.x, clip.y + 10, 0.05f);
  level.sim.RunFor(0.6);
  EXPECT_NEAR(level.Zoom()->zoom(), 1, 1e-6);
  EXPECT_NEAR(level.Zoom()->focus().x, 0, 1e-6);
  EXPECT_NEAR(level.Zoom()->focus().y, 0, 1e-6);
}

TEST_F(Zoom, ADoubleTapTogglesTwoTimesAtThePointAndEasesThere) {
  ZoomLevel level;
  ASSERT_TRUE(level.Open());
  const engine::Rect clip = level.Clip("Left");
  const Vec3 at{clip.x + clip.width * 0.3f, clip.y + clip.height * 0.4f, 0};
  level.sim.TapScreen(at.x, at.y);
  level.sim.TapScreen(at.x, at.y);
  level.sim.Step();
  const float early = level.Zoom()->zoom();
  EXPECT_GT(early, 1) << "on its way";
  EXPECT_LT(early, 2) << "eased, not a jump";
  // A third quick tap is a plain tap again, no second toggle.
  level.sim.TapScreen(at.x, at.y);
  level.sim.RunFor(0.6);
  EXPECT_NEAR(level.Zoom()->zoom(), 2, 1e-4);
  EXPECT_NEAR(level.Zoom()->zoom(), level.Zoom()->targetZoom(), 1e-6);
  // The tapped picture point stayed under the finger: the pictures' top-left
  // corner moved away from it to twice the distance.
  const Vec3 corner = ZoomLevel::Screen(level.Obj("Left")->transform().LocalToWorld(
      {-level.Obj("Left")->Get<engine::BoxCollider>()->size.x / 2,
       level.Obj("Left")->Get<engine::BoxCollider>()->size.y / 2, 0}));
  EXPECT_NEAR(corner.x, at.x - 2 * (at.x - clip.x), 1);
  EXPECT_NEAR(corner.y, at.y - 2 * (at.y - clip.y), 1);
  level.sim.RunFor(0.5);
  level.sim.TapScreen(at.x, at.y);
  level.sim.TapScreen(at.x, at.y);
  level.sim.RunFor(0.6);
  EXPECT_NEAR(level.Zoom()->zoom(), 1, 1e-6);
}

// The wrong-tap cross and the hint sparkle ride on their picture points.
TEST_F(Zoom, TheCrossAndTheSparkleStayOnTheirPicturePoints) {
  ZoomLevel level;
  ASSERT_TRUE(level.Open());
  engine::SceneObject* right = level.Obj("Right");
  const engine::Rect clip = level.Clip("Right");
  level.WheelZoom({clip.x + clip.width / 2, clip.y + clip.height / 2, 0}, 1.5f);
  // A bare spot: a press there goes to the picture itself.
  Vec3 spot{};
  bool found = false;
  for (float fx = 0.1f; fx < 0.95f && !found; fx += 0.1f)
    for (float fy = 0.1f; fy < 0.95f && !found; fy += 0.1f) {
      spot = {clip.x + clip.width * fx, clip.y + clip.height * fy, 0};
      auto* hit = engine::Input::Pick(spot);
      found = hit && hit->sceneObject() == right;
    }
  ASSERT_TRUE(found);
  level.sim.TapScreen(spot.x, spot.y);
  ASSERT_EQ(level.Sounds("Sounds/wrong").size(), 1u);
  engine::SceneObject* cross = nullptr;
  for (const auto& ch : right->children())
    if (ch->name() == "errorIcon copy") cross = ch.get();
  ASSERT_NE(cross, nullptr) << "the cross is on the picture";
  const Vec3 local = cross->transform().localPosition();
  // The cross lives half a second: zoom within its life and hold it by handle.
  const engine::Ref<engine::SceneObject> held(cross);
  engine::Input::QueueWheel(spot.x, spot.y, WheelFor(1.6f));
  level.sim.Step();
  level.sim.RunFor(0.3);
  ASSERT_TRUE(held) << "the cross is still showing";
  EXPECT_GT(level.Zoom()->zoom(), 1.5f);
  EXPECT_EQ(held->transform().localPosition().x, local.x);
  EXPECT_EQ(held->transform().localPosition().y, local.y);

  ASSERT_TRUE(level.sim.TapObject("BtnHint"));
  level.sim.Step();
  std::string hinted;
  for (int g = 1; g <= level.Control()->needCount && hinted.empty(); ++g) {
    for (const char* side : {"L", "R"}) {
      engine::SceneObject* pic = level.Obj(side[0] == 'L' ? "Left" : "Right");
      for (const auto& ch : pic->children())
        if (ch->name() == "sparkle copy") hinted = ch->name();
    }
  }
  EXPECT_FALSE(hinted.empty()) << "the sparkle is on a picture";
}

// The clip keeps each zoomed picture inside its frame: outside both clip
// rectangles the frame looks the same at 3x as at 1x.
TEST_F(Zoom, EachPictureDrawsOnlyInsideItsFrame) {
  ZoomLevel level(true);
  ASSERT_TRUE(level.Open());
  const std::filesystem::path dir = TS_ARTIFACT_DIR;
  std::filesystem::create_directories(dir);
  const std::string flat = (dir / "zoom_1x.png").string(), deep = (dir / "zoom_3x.png").string();
  ASSERT_TRUE(level.sim.Screenshot(flat).ok());
  const engine::Rect l = level.Clip("Left"), r = level.Clip("Right");
  level.WheelZoom({r.x + 20, r.y + r.height / 2, 0}, 3);
  ASSERT_NEAR(level.Zoom()->zoom(), 3, 1e-4);
  ASSERT_TRUE(level.sim.Screenshot(deep).ok());
  std::cout << "screenshots: " << flat << " " << deep << "\n";

  SDL_Surface* a0 = IMG_Load(flat.c_str());
  SDL_Surface* b0 = IMG_Load(deep.c_str());
  ASSERT_TRUE(a0 && b0);
  SDL_Surface* a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(a0);
  SDL_FreeSurface(b0);
  auto px = [](SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
  };
  // The frame's band around each picture (4 px wide) and the gap between them.
  int outside = 0, changedOutside = 0, inside = 0, changedInside = 0;
  for (const engine::Rect& c : {l, r}) {
    const int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.width));
    const int y0 = static_cast<int>(std::floor(c.y)), y1 = static_cast<int>(std::ceil(c.y + c.height));
    for (int y = y0 - 4; y < y1 + 4; ++y)
      for (int x = x0 - 4; x < x1 + 4; ++x) {
        if (x < 0 || y < 0 || x >= a->w || y >= a->h) continue;
        const bool band = x < x0 || x >= x1 || y < y0 || y >= y1;
        const bool core = x > x0 + 2 && x < x1 - 2 && y > y0 + 2 && y < y1 - 2;
        const bool differs = px(a, x, y) != px(b, x, y);
        if (band) {
          ++outside;
          changedOutside += differs;
        } else if (core) {
          ++inside;
          changedInside += differs;
        }
      }
  }
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  EXPECT_GT(outside, 1000);
  EXPECT_EQ(changedOutside, 0) << "a zoomed picture drew over its frame";
  EXPECT_GT(changedInside, inside / 4) << "the pictures did zoom";
}

// With the zoom switched off, gestures leave the pictures as they are.
TEST_F(Zoom, SwitchedOffPinchWheelAndDoubleTapDoNothing) {
  ZoomLevel level;
  ASSERT_TRUE(level.Open());
  PictureZoomControl::SetEnabled(false);
  EXPECT_FALSE(PictureZoomControl::Enabled());
  const engine::Rect clip = level.Clip("Right");
  const Vec3 mid{clip.x + clip.width / 2, clip.y + 10, 0};
  const Vec3 restPos = level.Obj("Right")->transform().position();
  const Vec3 restScale = level.Obj("Right")->transform().worldScale();
  level.sim.Pinch(mid.x, mid.y, 2.5f);
  level.WheelZoom(mid, 2);
  level.sim.TapScreen(mid.x, mid.y);
  level.sim.TapScreen(mid.x, mid.y);
  level.sim.RunFor(0.6);
  EXPECT_EQ(level.Zoom()->zoom(), 1);
  EXPECT_EQ(level.Obj("Right")->transform().position(), restPos);
  EXPECT_EQ(level.Obj("Right")->transform().worldScale(), restScale);

  PictureZoomControl::SetEnabled(true);
  level.WheelZoom(mid, 2);
  EXPECT_NEAR(level.Zoom()->zoom(), 2, 1e-3);
}

}  // namespace
