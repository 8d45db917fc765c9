#include <gtest/gtest.h>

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
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
  return RUN_ALL_TESTS();
}
