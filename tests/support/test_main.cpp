#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"
#include "game/register_game.h"
#include "game/reset_game_state.h"

namespace {

// Every test starts as a fresh run of the game would, whatever ran before it
// in this process.
class FreshGameState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    game::ResetGameState();
    // Parsed scenes and templates keep what their components read from the
    // settings of the run that loaded them.
    engine::SceneLoader::ClearCache();
    (void)engine::SpriteRenderer::TakeMissedChanges();
  }
  // A frame drawn from the kept gathering must equal one gathered whole: a
  // change nothing noted would leave old pixels on a child's screen.
  void OnTestEnd(const ::testing::TestInfo&) override {
    const unsigned long long missed = engine::SpriteRenderer::TakeMissedChanges();
    if (missed > 0) ADD_FAILURE() << missed << " drawn change(s) went unnoted (see the \"draw:\" log lines)";
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::SpriteRenderer::SetCheckChanges(true);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
  return RUN_ALL_TESTS();
}
