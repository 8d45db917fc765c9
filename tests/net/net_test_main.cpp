#include <gtest/gtest.h>

#include "engine/core/settings.h"

namespace {

// Every test starts from the engine's own defaults: a limit one test sets
// (a bundle's largest entry, a time-out) must not reach the next one.
class DefaultSettings : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { engine::Settings::Get().Clear(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultSettings);
  return RUN_ALL_TESTS();
}
