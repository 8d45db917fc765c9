// What a frame of a level looks at, by the engine's own count: with many
// differences a frame where nothing changed looks at no drawn object, and one
// where something moved looks only at that.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/redraw.h"
#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/world.h"
#include "tests/play/play_fixture.h"

namespace {

using engine::SceneObject;
using playtest::Level;

// Each difference is a pair of hidden rings, one on each picture, as the builder makes them.
std::vector<SceneObject*> AddDifferences(Level& level, int count) {
  std::vector<SceneObject*> marks;
  for (const char* side : {"Left", "Right"}) {
    SceneObject* picture = level.Obj(side);
    if (!picture) return {};
    for (int k = 0; k < count; ++k) {
      SceneObject* mark = SceneObject::Create("extra" + std::to_string(k) + side);
      mark->SetParent(picture, false);
      mark->transform().SetLocalPosition({0.002f * static_cast<float>(k % 100), 0, 0});
      auto* sprite = mark->Add<engine::AtlasSprite>();
      sprite->SetAtlas("ui");
      sprite->color.a = 0;
      mark->Add<engine::BoxCollider>();
      mark->Add<engine::TapItem>();
      marks.push_back(mark);
    }
  }
  return marks;
}

struct StillFrame {
  engine::World::Visits still;
  engine::World::Visits shown;
  engine::World::Visits moved;
};

// A level left alone past the rest of its loops, then: a frame woken by a due
// call that changes nothing drawn; one where a ring shows; one where it moves.
StillFrame Measure(int differences) {
  Level level(true);
  EXPECT_TRUE(level.sim.Start("levelA_1"));
  std::vector<SceneObject*> marks = AddDifferences(level, differences);
  EXPECT_EQ(marks.size(), static_cast<size_t>(2 * differences));
  StillFrame out;
  if (marks.empty()) return out;
  level.sim.RunFor(17);
  engine::Redraw::Mark();
  level.sim.Step();
  out.still = level.sim.world().visits();
  marks.front()->Get<engine::AtlasSprite>()->SetAlpha(1);
  level.sim.Step();
  out.shown = level.sim.world().visits();
  marks.front()->transform().SetLocalPosition({0.5f, 0.5f, 0});
  level.sim.Step();
  out.moved = level.sim.world().visits();
  return out;
}

TEST(FrameVisits, AStillFrameLooksAtNoDrawnObjectWhateverTheDifferences) {
  const StillFrame few = Measure(3);
  const StillFrame many = Measure(3000);
  EXPECT_EQ(few.still.drawn, 0);
  EXPECT_EQ(many.still.drawn, 0);
  // Only the level's own per-frame work runs (its control, the zoom's input,
  // the hint's clock), the same few objects either way; the layout (anchors,
  // fits) rests until the screen changes size.
  EXPECT_EQ(many.still.updated, few.still.updated);
  EXPECT_LE(few.still.updated, 3);
  // The ring is measured again and drawn with what lies under it, no more
  // with 3,000 differences than with 3.
  EXPECT_GT(few.shown.drawn, 1);
  EXPECT_EQ(many.shown.drawn, few.shown.drawn);
  EXPECT_GT(few.moved.drawn, 1);
  EXPECT_EQ(many.moved.drawn, few.moved.drawn);
}

// A find on such a level: its ring shows, a star flies to the bar, a sparkle
// comes and goes. No frame of it gathers the whole tree again.
TEST(FrameVisits, AFindLooksOnlyAtWhatItMovesWhateverTheDifferences) {
  Level level(true);
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  ASSERT_EQ(AddDifferences(level, 3000).size(), 6000u);
  level.sim.RunFor(17);
  ASSERT_TRUE(level.sim.TapObject("quan1L"));
  int most = 0, total = 0;
  for (int frame = 0; frame < 120; ++frame) {
    level.sim.Step();
    most = std::max(most, level.sim.world().visits().total());
    total += level.sim.world().visits().drawn;
  }
  EXPECT_GT(total, 0);
  EXPECT_LT(most, 200) << "a frame looked at (nearly) every object";
}

}  // namespace
