// Every screen at every screen shape, checked from the real scenes and their
// screenshots: filled to the edges, nothing that matters cut off, the level's
// tally centred over the pictures and every ring round its difference.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"
#include "game/play/bic_button.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/presentation/picture_pair_fit.h"
#include "game/presentation/screen_fit_rule.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using GV = game::GlobalVariable;

struct ScreenSize {
  int width, height;
};

// Screen pixels, y down.
struct PxRect {
  float x0, y0, x1, y1;
};

PxRect OnScreen(const engine::Vec3& worldCenter, float w, float h) {
  const engine::View v = engine::Camera::CurrentView();
  const engine::Vec3 a = v.WorldToScreen({worldCenter.x - w / 2, worldCenter.y + h / 2, 0});
  const engine::Vec3 b = v.WorldToScreen({worldCenter.x + w / 2, worldCenter.y - h / 2, 0});
  return {a.x, a.y, b.x, b.y};
}

PxRect ColliderOnScreen(const engine::BoxCollider& c) {
  const engine::Vec3 s = c.transform().worldScale();
  return OnScreen(c.worldCenter(), std::abs(c.size.x * s.x), std::abs(c.size.y * s.y));
}

struct WorldRect {
  float x0, y0, x1, y1;
  bool Holds(const WorldRect& o, float slack = 1e-3f) const {
    return o.x0 >= x0 - slack && o.x1 <= x1 + slack && o.y0 >= y0 - slack && o.y1 <= y1 + slack;
  }
};

WorldRect ColliderInWorld(const engine::BoxCollider& c) {
  const engine::Vec3 p = c.worldCenter(), s = c.transform().worldScale();
  const float hw = std::abs(c.size.x * s.x) / 2, hh = std::abs(c.size.y * s.y) / 2;
  return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

WorldRect SpriteInWorld(engine::AtlasSprite& sprite) {
  const engine::Rect r = sprite.LocalRect();
  const engine::Vec3 p = sprite.transform().position(), s = sprite.transform().worldScale();
  return {p.x + r.x * s.x, p.y + r.y * s.y, p.x + (r.x + r.width) * s.x, p.y + (r.y + r.height) * s.y};
}

class ScreenFitTable : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // Ships the bundles of these downloaded levels, as the app's fallback copies do.
  void ShipLevels(const std::vector<std::string>& files) {
    const fs::path streaming = fs::path(assets.root()) / "streaming";
    fs::create_directories(streaming);
    const fs::path tree = fs::path(builtIn) / ".." / "content-tree" / "levels";
    for (const auto& f : files) fs::copy_file(tree / f, streaming / f, fs::copy_options::overwrite_existing);
  }

  std::string Size() const {
    return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  }

  // The screenshot, kept with the build; its outermost rows and columns must be painted.
  void ShotFilled(engine::Simulation& sim, const std::string& scene) {
    const fs::path dir = fs::path(TS_ARTIFACT_DIR) / "screens";
    fs::create_directories(dir);
    const std::string path = (dir / (scene + "_" + Size() + ".png")).string();
    const engine::Status shot = sim.Screenshot(path);
    ASSERT_TRUE(shot.ok()) << shot.error();
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, GetParam().width);
    ASSERT_EQ(s->h, GetParam().height);
    const auto unpainted = [s](int x, int y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      return (reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF) == 0;  // the camera's clear colour
    };
    struct Edge {
      const char* name;
      int count;
      std::function<bool(int)> at;
    };
    const int w = s->w, h = s->h;
    const Edge edges[] = {{"top row", w, [&](int i) { return unpainted(i, 0); }},
                          {"bottom row", w, [&](int i) { return unpainted(i, h - 1); }},
                          {"left column", h, [&](int i) { return unpainted(0, i); }},
                          {"right column", h, [&](int i) { return unpainted(w - 1, i); }}};
    for (const Edge& e : edges) {
      int black = 0;
      for (int i = 0; i < e.count; ++i) black += e.at(i);
      EXPECT_LT(black, e.count / 50 + 1)
          << scene << " " << Size() << ": " << e.name << " has " << black << " unpainted pixels";
    }
    SDL_FreeSurface(s);
  }

  // No tap area of the scene is cut by the screen's edges (one parked wholly
  // away, as a channel's hidden button is, is not shown at all), and the ones
  // named are wholly on the screen.
  void CollidersOnScreen(const std::string& scene, const std::vector<std::string>& needed) {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    std::vector<std::string> found;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      for (auto* c : o.GetAll<engine::BoxCollider>()) {
        if (!c->enabled()) continue;
        const PxRect r = ColliderOnScreen(*c);
        const bool inside = r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= w + 0.5f && r.y1 <= h + 0.5f;
        const bool away = r.x1 <= 0 || r.y1 <= 0 || r.x0 >= w || r.y0 >= h;
        EXPECT_TRUE(inside || away) << scene << " " << Size() << ": \"" << o.name() << "\" is cut, at "
                                    << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1;
        if (inside) found.push_back(o.name());
      }
      return true;
    });
    for (const auto& n : needed)
      EXPECT_NE(std::find(found.begin(), found.end(), n), found.end())
          << scene << " " << Size() << ": " << n << " is not wholly on the screen";
  }

  // The tally over the pair's centre, the pair using the room, each ring round its mark's box.
  template <class Mark>
  void LevelLooksRight(const std::string& scene, engine::SceneObject* leftPic, engine::SceneObject* rightPic,
                       const std::vector<engine::Ref<engine::SceneObject>>& slots) {
    ASSERT_NE(leftPic, nullptr) << scene;
    ASSERT_NE(rightPic, nullptr) << scene;
    auto* lc = leftPic->Get<engine::BoxCollider>();
    auto* rc = rightPic->Get<engine::BoxCollider>();
    ASSERT_TRUE(lc && rc) << scene;
    const WorldRect l = ColliderInWorld(*lc), r = ColliderInWorld(*rc);
    const float pairW = r.x1 - l.x0, pairCentre = (l.x0 + r.x1) / 2;
    ASSERT_FALSE(slots.empty()) << scene;
    float sum = 0;
    for (const auto& slot : slots) {
      ASSERT_TRUE(slot) << scene;
      EXPECT_TRUE(slot->activeInTree()) << scene;
      sum += slot->transform().position().x;
    }
    const float tally = sum / static_cast<float>(slots.size());
    EXPECT_LE(std::abs(tally - pairCentre), 0.02f * pairW)
        << scene << " " << Size() << ": tally at " << tally << ", pair centre " << pairCentre;

    // The pair fills the room below the top bar: it is held by the width or by the height.
    const game::VisibleArea a = game::ScreenFit::Current();
    const float shareW = pairW / (2 * a.halfWidth), shareH = (l.y1 - l.y0) / (2 * a.halfHeight);
    EXPECT_TRUE(shareW > 0.9f || shareH > 0.7f) << scene << " " << Size() << ": the pair takes " << shareW
                                                << " of the width and " << shareH << " of the height";

    int rings = 0;
    engine::World::Current()->ForEachActiveObject([&](engine::SceneObject& o) {
      if (!o.Get<Mark>()) return true;
      auto* box = o.Get<engine::BoxCollider>();
      auto* ring = o.Get<engine::AtlasSprite>();
      if (!box || !ring) return true;
      ++rings;
      const WorldRect area = ColliderInWorld(*box);
      const float scale = o.transform().worldScale().x;
      EXPECT_GE((area.x1 - area.x0) / scale, 1.0f - 1e-4f) << o.name() << ": tap area below a finger's reach";
      EXPECT_GE((area.y1 - area.y0) / scale, 1.0f - 1e-4f) << o.name();
      // The tap area holds the difference's box, so a ring round it is round the box.
      EXPECT_TRUE(SpriteInWorld(*ring).Holds(area)) << scene << ": ring of " << o.name() << " misses its box";
      EXPECT_TRUE(l.Holds(area) || r.Holds(area)) << scene << ": " << o.name() << " leaves its picture";
      return true;
    });
    EXPECT_GT(rings, 0) << scene;
  }

  // Finds every difference but the last, so the rings show in the screenshot.
  template <class Mark>
  void FindAllButOne(engine::Simulation& sim, int count) {
    for (int g = 1; g < count; ++g) ASSERT_TRUE(sim.TapObject("quan" + std::to_string(g) + "R"));
    sim.RunFor(0.7);
  }
};

TEST_P(ScreenFitTable, EveryScreenIsFilledAndKeepsWhatMatters) {
  ShipLevels({"levelb_1.1", "leveld_1.1"});
  UseBuiltInLevelList();
  auto sim = MakeSim(GetParam().width, GetParam().height, true);
  BootToHome(*sim);
  sim->RunFor(1.2);

  const auto visit = [&](const std::string& scene) {
    if (sim->currentScene() != scene) {
      game::GameUtility::GoToSceneName(scene);
      ASSERT_TRUE(Arrived(*sim, scene, 5)) << scene;
    }
    sim->RunFor(0.3);
  };
  struct Menu {
    const char* scene;
    std::vector<std::string> buttons;
  };
  const Menu menus[] = {
      {"Home", {"btnParents", "btnMoreApps", "btnPlay"}},
      {"Level_Select", {"btnBack", "group1", "group2", "group3"}},
      {"Level_Map", {"btnBack", "btnSettings", "btnPrev", "btnNext", "btn1", "btn16"}},
      {"Setting", {"btnBack", "Toggle1", "Toggle2", "Toggle7", "Toggle8"}},
  };
  for (const Menu& m : menus) {
    const std::string scene = m.scene;
    SCOPED_TRACE(scene);
    GV::gameLevel = GV::GameLevel::Lv1;
    visit(scene);
    CollidersOnScreen(scene, m.buttons);
    ShotFilled(*sim, scene);
  }

  if (fs::exists(builtIn + "/scenes/levelA_1.json")) {
    SCOPED_TRACE("levelA_1");
    visit("levelA_1");
    auto* control = engine::SceneObject::FindInScene<game::GameControl>();
    ASSERT_NE(control, nullptr);
    FindAllButOne<game::BicButton>(*sim, control->needCount);
    CollidersOnScreen("levelA_1", {"BtnBack", "BtnHint", "Left", "Right"});
    LevelLooksRight<game::BicButton>("levelA_1", sim->Find("Left"), sim->Find("Right"), control->starsPos);
    ShotFilled(*sim, "levelA_1");
  }

  struct Downloaded {
    const char* name;
    GV::GameLevel group;
  };
  for (const Downloaded d :
       {Downloaded{"levelB_1", GV::GameLevel::Lv1}, Downloaded{"levelD_1", GV::GameLevel::Lv3}}) {
    SCOPED_TRACE(d.name);
    GV::gameLevel = d.group;
    GV::current_levelName = d.name;
    GV::current_levelId = 1;
    game::GameUtility::GoToSceneName("level_Net1");
    ASSERT_TRUE(Arrived(*sim, "level_Net1", 5));
    ASSERT_TRUE(sim->RunUntil([&] { return sim->Find("NetLoading") == nullptr; }, 3))
        << "the level did not load";
    auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_GT(control->needCount, 0);
    FindAllButOne<game::BicButtonForNet>(*sim, control->needCount);
    engine::SceneObject* pics = sim->Find("Net_Pics");
    ASSERT_NE(pics, nullptr);
    const std::string label = std::string("level_Net1_") + d.name;
    CollidersOnScreen(label, {"BtnBack", "BtnHint", pics->GetChild(0)->name(), pics->GetChild(1)->name()});
    LevelLooksRight<game::BicButtonForNet>(label, pics->GetChild(0), pics->GetChild(1), control->starsPos);
    // The downloaded pictures wear the same frame as the built-in ones.
    for (const char* frame : {"FrameL", "FrameR"}) {
      engine::SceneObject* f = sim->Find(frame);
      ASSERT_NE(f, nullptr);
      auto* fs = f->Get<engine::AtlasSprite>();
      auto* pic = pics->GetChild(frame[5] == 'L' ? 0 : 1)->Get<engine::BoxCollider>();
      EXPECT_TRUE(SpriteInWorld(*fs).Holds(ColliderInWorld(*pic))) << frame;
    }
    ShotFilled(*sim, label);
    GV::current_levelName.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFitTable,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 800},
                                           ScreenSize{1920, 1080}, ScreenSize{2340, 1080},
                                           ScreenSize{1280, 1024}, ScreenSize{800, 480},
                                           ScreenSize{700, 700}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The tally of a downloaded level stands centred over the pictures for every
// count of differences, its strip spanning exactly the shown slots.
class TallyCentre : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(TallyCentre, ShownSlotsAreCentredOverThePair) {
  UseBuiltInLevelList();
  auto sim = MakeSim(2340, 1080);
  GV::gameLevel = GV::GameLevel::Lv3;
  GV::current_levelName.clear();
  ASSERT_TRUE(sim->Start("level_Net1"));
  sim->Step(2);
  auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
  ASSERT_NE(control, nullptr);
  control->needCount = GetParam();
  control->InitData();
  ASSERT_EQ(control->starsPos.size(), static_cast<size_t>(GetParam()));
  const float pairX = sim->Find("PicturePair")->transform().position().x;
  float lo = 1e9f, hi = -1e9f, sum = 0;
  for (const auto& slot : control->starsPos) {
    ASSERT_TRUE(slot && slot->activeInTree());
    const float x = slot->transform().position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    sum += x;
  }
  EXPECT_NEAR(sum / static_cast<float>(GetParam()), pairX, 1e-4f);
  auto* strip = sim->Find("StarBar")->Get<engine::AtlasSprite>();
  const WorldRect bar = SpriteInWorld(*strip);
  EXPECT_NEAR((bar.x0 + bar.x1) / 2, pairX, 1e-3f);
  EXPECT_LT(bar.x0, lo);
  EXPECT_GT(bar.x1, hi);
  EXPECT_LT(bar.x1 - bar.x0, hi - lo + 1.5f) << "the strip runs past the shown slots";
}

INSTANTIATE_TEST_SUITE_P(Slots, TallyCentre, ::testing::Values(1, 3, 5, 7, 8));

// A window resized while a level is played: the corner buttons follow at once
// and still take a real tap at their new place.
class ResizedWindow : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(ResizedWindow, BackAndHintStayReachable) {
  if (!fs::exists(builtIn + "/scenes/levelA_1.json")) GTEST_SKIP() << "no built-in level scenes";
  UseBuiltInLevelList();
  auto sim = MakeSim(1024, 768);
  GV::gameLevel = GV::GameLevel::Lv1;
  ASSERT_TRUE(sim->Start("levelA_1"));
  sim->RunFor(0.2);
  engine::Graphics::SetScreenSize(GetParam().width, GetParam().height);
  sim->Step(1);
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  const auto centreOnScreen = [&](const char* name) {
    engine::SceneObject* o = sim->Find(name);
    EXPECT_NE(o, nullptr) << name;
    auto* c = o ? o->Get<engine::BoxCollider>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    if (!c) return engine::Vec3{-1, -1, 0};
    const PxRect r = ColliderOnScreen(*c);
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h) << name << " is cut off";
    return engine::Camera::CurrentView().WorldToScreen(c->worldCenter());
  };

  const auto stars = [&sim] {
    const auto sounds = sim->AudibleSounds();
    return std::count(sounds.begin(), sounds.end(), "Sounds/star");
  };
  const auto starsBefore = stars();
  const engine::Vec3 hint = centreOnScreen("BtnHint");
  sim->TapScreen(hint.x, hint.y);
  sim->Step(2);
  EXPECT_EQ(stars(), starsBefore + 1) << "the hint did not sparkle";

  const engine::Vec3 back = centreOnScreen("BtnBack");
  sim->TapScreen(back.x, back.y);
  EXPECT_TRUE(Arrived(*sim, "Level_Map", 3)) << "back did not lead out of the level";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedWindow,
                         ::testing::Values(ScreenSize{700, 700}, ScreenSize{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace screens_test
