// Frames on demand on the real clock: a still screen shows nothing new and the
// loop sleeps; input and due calls wake it. And a partial frame of the
// software renderer equals a whole one, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/frame_loop.h"
#include "engine/app/harness.h"
#include "engine/app/simulation.h"
#include "engine/backend/sdl_backend.h"
#include "engine/core/redraw.h"
#include "engine/core/resources.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::FrameLoop;
using engine::SceneObject;

// Logs when its delayed call runs, with the game time it ran at.
class DueProbe : public engine::Component {
  TS_COMPONENT(DueProbe)
 public:
  static inline double ranAt = -1;
  static inline unsigned long long ranInTurn = 0;
  static inline const FrameLoop* loop = nullptr;
  void Ring() {
    ranAt = engine::Time::timeAsDouble();
    ranInTurn = loop ? loop->wakeups() : 0;
  }
  static void Register(engine::TypeRegistry& r) { r.Type<DueProbe>().Method("Ring", &DueProbe::Ring); }
};

void StartLevelMap(engine::Simulation& sim) {
  static bool registered = false;
  if (!registered) {
    game::RegisterGameTypes();
    DueProbe::Register(engine::TypeRegistry::Get());
  }
  registered = true;
  SceneObject* item = SceneObject::Create("AppConfigDataItem");
  item->Add<game::LoadAppConfig>()->levelsInitData = *engine::Resources::ReadText("levelsInitData_3");
  SceneObject::KeepAcrossScenes(item);
  game::GlobalVariable::gameLevel = game::GlobalVariable::GameLevel::Lv1;
  game::GlobalVariable::levelMap_current_page = 1;
  ASSERT_TRUE(sim.Start("Level_Map"));
}

// Turns the loop until nothing is due and nothing moves (the map's entry
// animations and timed touches over); false when that never comes.
bool RunUntilStill(FrameLoop& loop, engine::Simulation& sim, double bound) {
  while (sim.time() < bound) {
    loop.Turn(sim.time() + 0.5);
    bool everyFrame = false;
    if (!sim.world().NextDue(everyFrame) && !everyFrame && !engine::Redraw::pending()) return true;
  }
  return false;
}

TEST(OnDemand, AStillLevelMapPresentsNothingAndSleeps) {
  engine::Simulation sim;
  StartLevelMap(sim);
  FrameLoop loop(sim.runtime(), {});
  ASSERT_TRUE(RunUntilStill(loop, sim, 15)) << "the level map never came to rest";
  const auto frames = sim.runtime().framesPresented();
  const auto turns = loop.wakeups();
  const double from = sim.time();
  // Three seconds, woken only by the deadline this test sets.
  while (sim.time() < from + 3) loop.Turn(from + 3);
  EXPECT_EQ(sim.runtime().framesPresented(), frames) << "a still screen was drawn again";
  EXPECT_LE(loop.wakeups() - turns, 4u);
}

// Levels 1 to 3 finished: their stars and the glow on level 4 are drawn still,
// so half a minute later they are all there and not one frame was presented.
TEST(OnDemand, TheMapsMarksLastOnAMapThatPresentsNothing) {
  engine::Simulation sim;
  for (int n = 1; n <= 4; ++n) engine::PrefsStore::Get().SetInt("level_begin_Lv1_" + std::to_string(n), 1);
  StartLevelMap(sim);
  FrameLoop loop(sim.runtime(), {});
  ASSERT_TRUE(RunUntilStill(loop, sim, 15));
  const auto frames = sim.runtime().framesPresented();
  const double from = sim.time();
  while (sim.time() < from + 30) loop.Turn(from + 30);
  EXPECT_EQ(sim.runtime().framesPresented(), frames) << "the map drew itself again while nothing changed";
  auto shown = [&](int n, const char* mark) {
    SceneObject* b = sim.Find("btn" + std::to_string(n));
    SceneObject* m = b ? b->FindChild(mark) : nullptr;
    return m && m->activeInTree();
  };
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(shown(n, "Done"), n <= 3) << n;
    EXPECT_EQ(shown(n, "Next"), n == 4) << n;
  }
}

TEST(OnDemand, ATapOnAButtonWakesTheSleepingLoopForTheNextFrame) {
  engine::Simulation sim;
  StartLevelMap(sim);
  FrameLoop loop(sim.runtime(), {});
  ASSERT_TRUE(RunUntilStill(loop, sim, 15));
  const auto point = engine::Harness::ScreenPointOf("btnNext");
  ASSERT_TRUE(point);
  const int page = game::GlobalVariable::levelMap_current_page;
  // A finger from another thread while the loop sleeps with nothing due.
  std::atomic<bool> sent{false};
  std::thread finger([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(point->x);
    e.button.y = static_cast<int>(point->y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    sent = true;
  });
  const auto turns = loop.wakeups();
  const auto frames = sim.runtime().framesPresented();
  loop.Turn();  // no deadline: only the finger can end this wait
  finger.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(loop.wakeups(), turns + 1);
  // The press and release came in one pump; the release is handled a frame later.
  loop.Turn();
  for (int i = 0; i < 60 && game::GlobalVariable::levelMap_current_page == page; ++i)
    loop.Turn(sim.time() + 0.1);
  EXPECT_NE(game::GlobalVariable::levelMap_current_page, page)
      << "the tap did not reach the next-page button";
  EXPECT_GT(sim.runtime().framesPresented(), frames);
}

TEST(OnDemand, ADelayedCallRunsOnTimeWhileTheLoopSleeps) {
  engine::Simulation sim;
  StartLevelMap(sim);
  FrameLoop loop(sim.runtime(), {});
  ASSERT_TRUE(RunUntilStill(loop, sim, 15));
  auto* probe = SceneObject::Create("DueProbe")->Add<DueProbe>();
  DueProbe::loop = &loop;
  DueProbe::ranAt = -1;
  const double due = sim.time() + 2;
  probe->CallLater("Ring", 2);
  const auto turns = loop.wakeups();
  // The first turn draws the new object; then the loop sleeps until the call is due.
  for (int i = 0; i < 10 && DueProbe::ranAt < 0; ++i) loop.Turn();
  DueProbe::loop = nullptr;
  ASSERT_GE(DueProbe::ranAt, 0) << "the delayed call never ran";
  EXPECT_GE(DueProbe::ranAt + 1e-6, due) << "it ran early";
  EXPECT_LE(DueProbe::ranInTurn - turns, 3u) << "the loop polled on its way to the call";
}

// Something that moves keeps the frames coming on its own: nothing else is
// due, and the loop's only deadline lies far beyond the motion.
TEST(OnDemand, WhatMovesKeepsFramesComingUntilItIsDone) {
  struct Case {
    const char* what;
    void (*start)(SceneObject*);
    unsigned long long frames;  // at least, over its first second
  };
  const Case cases[] = {
      {"tween",
       [](SceneObject* o) {
         engine::Tween::MoveTo(o, {2, 0, 0}, 1);
       },
       30},
      {"sprite animation",
       [](SceneObject* o) {
         o->Get<engine::AtlasSprite>()->SetAtlas("award");
         o->Add<engine::SpriteAnimator>()->Play("Cat");
       },
       9},  // a new picture ten times a second
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Simulation sim;
    StartLevelMap(sim);
    FrameLoop loop(sim.runtime(), {});
    ASSERT_TRUE(RunUntilStill(loop, sim, 15));
    SceneObject* mover = SceneObject::Create("Mover");
    mover->Add<engine::AtlasSprite>()->SetAtlas("ui");
    c.start(mover);
    const auto frames = sim.runtime().framesPresented();
    const double from = sim.time();
    while (sim.time() < from + 1) loop.Turn(from + 30);
    // A loop that slept through the motion shows one or two.
    EXPECT_GE(sim.runtime().framesPresented() - frames, c.frames);
    EXPECT_LT(sim.time(), from + 1.5) << "the loop slept through the motion";
  }
}

// ---- partial frames --------------------------------------------------------

// A sprite of the atlas well under a tenth of the screen, with some transparency round it.
std::string SmallSprite(const engine::AtlasSprite& s) {
  if (!s.atlasRef()) return {};
  for (const auto& info : s.atlasRef()->sprites())
    if (info.w >= 40 && info.w <= 120 && info.h >= 40 && info.h <= 120 && !info.opaque) return info.name;
  return s.atlasRef()->sprites().empty() ? std::string() : s.atlasRef()->sprites()[0].name;
}

// The frame as drawn from the kept gathering, then the same frame drawn whole.
void ExpectKeptEqualsWhole(engine::Simulation& sim, const std::string& what, const std::string& dir) {
  auto* backend = dynamic_cast<engine::SdlBackend*>(sim.runtime().backend());
  ASSERT_TRUE(backend);
  const std::string kept = dir + "/" + what + "-kept.png", whole = dir + "/" + what + "-whole.png";
  ASSERT_TRUE(sim.Screenshot(kept).ok());
  backend->SetPartialRedraw(false);
  engine::Redraw::Mark();
  sim.runtime().Frame(0);
  ASSERT_TRUE(sim.Screenshot(whole).ok());
  backend->SetPartialRedraw(true);
  engine::Redraw::Mark();
  sim.runtime().Frame(0);
  rendertest::ExpectSamePictures(kept, whole, what);
}

// The frame as a partial redraw left it, then the same frame drawn whole.
void ExpectPartialEqualsFull(engine::Simulation& sim, const std::string& what, const std::string& dir) {
  auto* backend = dynamic_cast<engine::SdlBackend*>(sim.runtime().backend());
  ASSERT_TRUE(backend);
  // Drawn as the game draws it, from the kept gathering alone.
  engine::SpriteRenderer::SetCheckChanges(false);
  sim.Step();
  engine::SpriteRenderer::SetCheckChanges(true);
  ASSERT_FALSE(backend->frameMemory().lastWasFull()) << what << ": the frame was drawn whole";
  ASSERT_FALSE(backend->frameMemory().damage().empty()) << what << ": nothing was redrawn";
  ExpectKeptEqualsWhole(sim, what, dir);
}

TEST(PartialRedraw, EqualsAWholeFrameForAMovingSpriteAFadingTextAndARemovedObject) {
  const testing_support::TempDir dir;
  engine::Simulation sim;
  // The real level map on the real art: scaled, blended and opaque sprites underneath.
  StartLevelMap(sim);
  sim.RunFor(6);

  SceneObject* star = SceneObject::Create("Mover");
  auto* sprite = star->Add<engine::AtlasSprite>();
  sprite->SetAtlas("ui");
  sprite->SetSprite(SmallSprite(*sprite));
  sprite->drawOrder = 50;
  star->transform().SetPosition({-2.3f, 0.7f, 0});
  star->transform().SetLocalScale({0.8f, 0.8f, 1});
  SceneObject* label = SceneObject::Create("Caption");
  auto* text = label->Add<engine::TextMesh>();
  text->SetText("找不同");
  text->Commit();
  text->drawOrder = 60;
  label->transform().SetPosition({1.5f, -1.2f, 0});
  SceneObject* doomed = SceneObject::Create("Doomed");
  auto* block = doomed->Add<engine::AtlasSprite>();
  block->SetAtlas("ui");
  block->SetSprite(sprite->spriteName);
  block->drawOrder = 40;
  doomed->transform().SetPosition({3.1f, 1.9f, 0});
  sim.Step(2);

  star->transform().SetPosition({-1.65f, 0.93f, 0});
  ExpectPartialEqualsFull(sim, "moving-sprite", dir.Path());
  text->color.a = 0.45f;
  text->Changed();
  ExpectPartialEqualsFull(sim, "fading-text", dir.Path());
  SceneObject::Remove(doomed);
  ExpectPartialEqualsFull(sim, "removed-object", dir.Path());
}

// Frames drawn from the kept gathering: a parent moved carries its child, a
// new drawing order is gathered afresh, and a field written without telling
// anyone is caught by the check every test runs with (and drawn right).
TEST(PartialRedraw, AKeptGatheringFollowsItsNotesAndTheCheckCatchesAWriteWithout) {
  const testing_support::TempDir dir;
  engine::Simulation sim;
  StartLevelMap(sim);
  sim.RunFor(6);
  auto* backend = dynamic_cast<engine::SdlBackend*>(sim.runtime().backend());
  ASSERT_TRUE(backend);
  SceneObject* holder = SceneObject::Create("Holder");
  holder->transform().SetPosition({-1, 0.5f, 0});
  SceneObject* child = SceneObject::Create("Held");
  child->SetParent(holder, false);
  auto* held = child->Add<engine::AtlasSprite>();
  held->SetAtlas("ui");
  held->SetSprite(SmallSprite(*held));
  held->SetDrawOrder(50);
  SceneObject* over = SceneObject::Create("Over");
  over->transform().SetPosition({-0.8f, 0.6f, 0});
  auto* cover = over->Add<engine::AtlasSprite>();
  cover->SetAtlas("ui");
  cover->SetSprite(held->spriteName);
  cover->SetDrawOrder(55);
  sim.Step(2);

  holder->transform().SetPosition({-1.4f, 0.2f, 0});
  ExpectPartialEqualsFull(sim, "parent-moved", dir.Path());
  // Put in its place between the two, then taken out again.
  SceneObject* late = SceneObject::Create("Late");
  late->transform().SetPosition({-1.2f, 0.4f, 0});
  auto* between = late->Add<engine::AtlasSprite>();
  between->SetAtlas("ui");
  between->SetSprite(held->spriteName);
  between->SetDrawOrder(52);
  ExpectPartialEqualsFull(sim, "came", dir.Path());
  late->SetActive(false);
  ExpectPartialEqualsFull(sim, "went", dir.Path());

  held->SetDrawOrder(60);
  engine::SpriteRenderer::SetCheckChanges(false);
  sim.Step();
  engine::SpriteRenderer::SetCheckChanges(true);
  ExpectKeptEqualsWhole(sim, "reordered", dir.Path());
  EXPECT_EQ(engine::SpriteRenderer::TakeMissedChanges(), 0u);

  held->color = {1, 0.2f, 0.2f, 1};
  engine::Redraw::Mark();
  sim.Step();
  EXPECT_EQ(engine::SpriteRenderer::TakeMissedChanges(), 1u);
  ExpectKeptEqualsWhole(sim, "unnoted-colour", dir.Path());
}

// Over a level: stretched pictures, tinted frames and the panel behind them
// are drawn from scaled pieces and filled rectangles; a redrawn rectangle
// must cut them exactly as a whole frame does.
TEST(PartialRedraw, EqualsAWholeFrameOverALevelsPicturesAndFrames) {
  const testing_support::TempDir dir;
  engine::Simulation sim;
  StartLevelMap(sim);
  ASSERT_TRUE(sim.Start("levelA_1"));
  sim.RunFor(3);
  SceneObject* star = SceneObject::Create("Mover");
  auto* sprite = star->Add<engine::AtlasSprite>();
  sprite->SetAtlas("ui");
  sprite->SetSprite(SmallSprite(*sprite));
  sprite->drawOrder = 50;
  // Across the left picture's right edge, its frame and the panel.
  star->transform().SetPosition({-0.2f, 1.9f, 0});
  sim.Step(2);
  star->transform().SetPosition({-0.45f, 2.1f, 0});
  ExpectPartialEqualsFull(sim, "over-the-pictures", dir.Path());
  star->transform().SetPosition({-3.1f, -3.4f, 0});
  ExpectPartialEqualsFull(sim, "over-the-frame-edge", dir.Path());
}

TEST(PartialRedraw, OnlyTheChangedRectangleIsRedrawn) {
  engine::Simulation sim;
  StartLevelMap(sim);
  sim.RunFor(6);
  auto* backend = dynamic_cast<engine::SdlBackend*>(sim.runtime().backend());
  ASSERT_TRUE(backend);
  SceneObject* dot = SceneObject::Create("Dot");
  auto* sprite = dot->Add<engine::AtlasSprite>();
  sprite->SetAtlas("ui");
  sprite->SetSprite(SmallSprite(*sprite));
  sprite->size = {0.5f, 0.5f};
  sprite->drawOrder = 50;
  sim.Step(2);
  const auto shown = sim.runtime().framesPresented();
  sim.Step(3);
  EXPECT_EQ(sim.runtime().framesPresented(), shown) << "frames with no change were drawn";
  dot->transform().SetPosition({0.25f, 0, 0});
  sim.Step();
  ASSERT_EQ(sim.runtime().framesPresented(), shown + 1);
  const auto& damage = backend->frameMemory().damage();
  ASSERT_EQ(damage.size(), 1u);
  // The old and the new place of a 32 px sprite moved by 16 px, and a pixel of slack round them.
  EXPECT_LE(damage[0].width(), 32 + 16 + 4);
  EXPECT_LE(damage[0].height(), 32 + 4);
}

// ---- fades ----------------------------------------------------------------

// A fade frame is the still frame under it with the fade's colour laid over
// at its alpha: the first step draws the scene and keeps it, later steps blend
// what was kept.
TEST(Fade, AFadeFrameIsTheStillFrameBlendedWithItsColour) {
  const testing_support::TempDir dir;
  engine::Simulation sim;
  StartLevelMap(sim);
  auto* backend = dynamic_cast<engine::SdlBackend*>(sim.runtime().backend());
  ASSERT_TRUE(backend);
  // The first frame is drawn whole, and no fade runs over it.
  sim.Step();
  EXPECT_FALSE(backend->frameMemory().holdsFrameUnderFade()) << "a copy of the screen kept with no fade";
  // Past its entry and past the rest of any loop, the map is still.
  sim.RunFor(16);
  const std::string still = dir / "still.png";
  engine::Redraw::Mark();
  sim.Step();
  ASSERT_TRUE(sim.Screenshot(still).ok());

  SceneObject* fade = SceneObject::Create("Fade");
  auto* tr = fade->Add<engine::ScreenTransition>();
  tr->color = {0.9f, 0.3f, 0.1f, 1};
  tr->fadeOutTime = 4;
  tr->Begin("Level_Map");
  struct Case {
    int frames;
    bool fromMemory;
  };
  for (const Case c : {Case{1, false}, Case{1, true}, Case{100, true}}) {
    sim.Step(c.frames);
    SCOPED_TRACE(tr->alpha());
    ASSERT_GT(tr->alpha(), 0);
    EXPECT_EQ(backend->frameMemory().lastFadeFromMemory(), c.fromMemory);
    EXPECT_TRUE(backend->frameMemory().holdsFrameUnderFade());
    const std::string shot = dir / "fade.png";
    ASSERT_TRUE(sim.Screenshot(shot).ok());
    rendertest::Image under(still), faded(shot);
    ASSERT_TRUE(under.ok() && faded.ok());
    const float a = std::round(tr->alpha() * 255) / 255;
    int worst = 0;
    for (int y = 0; y < under.height(); ++y)
      for (int x = 0; x < under.width(); ++x) {
        const auto p = under.At(x, y), q = faded.At(x, y);
        auto expect = [&](int v, float colour) { return std::lround(v * (1 - a) + colour * 255 * a); };
        worst = std::max<int>(worst, std::abs(q.r - static_cast<int>(expect(p.r, tr->color.r))));
        worst = std::max<int>(worst, std::abs(q.g - static_cast<int>(expect(p.g, tr->color.g))));
        worst = std::max<int>(worst, std::abs(q.b - static_cast<int>(expect(p.b, tr->color.b))));
      }
    EXPECT_LE(worst, 2) << "the fade frame is not the still frame blended";
  }
}

}  // namespace
