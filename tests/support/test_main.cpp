#include <gtest/gtest.h>

#include "game/core/register_game.h"

namespace {

// Every test starts as a fresh run of the game would, whatever ran before it
// in this process.
class FreshGameState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { game::ResetGameState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
  return RUN_ALL_TESTS();
}
