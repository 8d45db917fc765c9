#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "engine/app/simulation.h"
#include "engine/backend/dialog_overlay.h"
#include "engine/backend/dialogs.h"
#include "engine/scene/scene_switcher.h"
#include "tests/net/net_test_support.h"
#include "tests/screens/screens_fixture.h"

namespace parents_test {

// The built-in scenes in a root of the test's own, a prefs store that lasts
// across the simulations of one test, and the gate's question as shown.
class ParentsTest : public screens_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine::Dialogs::Clear();
    LinkBuiltIn();
  }
  void TearDown() override { engine::Dialogs::Clear(); }

  std::unique_ptr<engine::Simulation> Sim(int width = 1024, int height = 768,
                                          std::vector<std::pair<std::string, std::string>> settings = {}) {
    engine::Simulation::Config c;
    c.useBackend = false;
    c.width = width;
    c.height = height;
    c.dataDir = data.Path();
    c.settings = std::move(settings);
    return std::make_unique<engine::Simulation>(c);
  }

  // The second factor of the question on top, read from the dialog's message.
  static std::optional<int> ShownFactor() {
    auto message = engine::DialogOverlay::Get().topMessage();
    if (!message) return std::nullopt;
    std::smatch m;
    static const std::regex question("100 X ([0-9]+) =$");
    if (!std::regex_search(*message, m, question)) return std::nullopt;
    return std::stoi(m[1]);
  }
  static std::string RightAnswer() { return std::to_string(100 * ShownFactor().value_or(0)); }

  static bool Settled(engine::Simulation& sim, const std::string& scene, double timeout = 3) {
    return sim.RunUntil([&] { return sim.currentScene() == scene && !engine::SceneSwitcher::Get().busy(); },
                        timeout);
  }

  nettest::TempDir data;
};

}  // namespace parents_test
