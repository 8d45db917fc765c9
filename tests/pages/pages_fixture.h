/*
 * Shared ground for the page tests: a content server of the test's own and a fixture that builds
 * simulations pointed at it. A test usually makes a ServedTree, passes its Base() to MakeSim,
 * starts a scene and waits with Arrived, then reads the screen through ListItem, TextOf or
 * ListTitles. An empty base stands for being offline. Files may be changed through Write or Copy
 * while the server runs.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/backend/dialog_overlay.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_widgets.h"
#include "game/register_game.h"
#include "game/reset_game_state.h"
#include "tests/net/net_test_support.h"
#include "tests/server/serve_process.h"

namespace parentstest {

namespace fs = std::filesystem;

inline std::string BuiltTree() { return std::string(TS_TEST_ASSET_DIR) + "/../content-tree"; }
inline std::string Shipped(const std::string& file) {
  return std::string(TS_TEST_ASSET_DIR) + "/streaming/" + file;
}

// nginx on loopback over a content tree of the test's own: the built policy
// pages and more-apps files, with a descriptor each test writes.
class ServedTree {
 public:
  // Works on a copy, so a test may overwrite pages and descriptors without touching the built
  // tree. The files are in place before the server starts, and a failed copy throws out of the
  // constructor instead of showing in Ok().
  ServedTree() {
    fs::copy(BuiltTree() + "/policy", tree_ / "policy", fs::copy_options::recursive);
    fs::create_directories(tree_ / "HW/AppsList");
    for (const char* f : {"HW_AppList3.json", "appslist.4"})
      fs::copy_file(BuiltTree() + "/HW/AppsList/" + f, tree_ / ("HW/AppsList/" + std::string(f)));
    fs::create_directories(prefix_.Path());
    server_ = std::make_unique<servetest::Server>(std::string(TS_SOURCE_DIR) + "/scripts/serve", tree_.Path(),
                                                  prefix_ / "nginx");
  }
  bool Ok() const { return server_->Ok(); }
  const std::string& Base() const { return server_->Base(); }
  // Base() ends with a slash, so paths are appended without one in front.
  std::string AppsWeb() const { return Base() + "HW/AppsList/"; }
  // Creates missing folders and replaces an existing file. The stream is a temporary that closes
  // at the end of the statement, so the whole text is on disk before the next request.
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories(fs::path(tree_ / path).parent_path());
    std::ofstream(tree_ / path, std::ios::binary | std::ios::trunc) << text;
  }
  // Unlike Write it makes no folders: the target's folder must exist already.
  void Copy(const std::string& from, const std::string& path) const {
    fs::copy_file(from, tree_ / path, fs::copy_options::overwrite_existing);
  }
  std::string Root() const { return tree_.Path(); }
  int Hits(const std::string& path) const { return server_->Hits(path); }
  std::string AccessLog() const { return server_->AccessLog(); }

 private:
  // Declared before server_, so they are destroyed after it: the server goes first, while its
  // folders still exist.
  nettest::TempDir tree_, prefix_;
  std::unique_ptr<servetest::Server> server_;
};

class ParentsTest : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterGameTypes(); }
  // Packages and item classes are held outside the simulation; dropping them here keeps one test's
  // interface from reaching the next.
  void TearDown() override {
    engine::UIPackages::RemoveAllPackages();
    engine::UIPackages::UnregisterItemClasses();
  }

  // A run with a renderer; the servers' addresses point at `base` (or at a closed port).
  std::unique_ptr<engine::Simulation> MakeSim(const std::string& base, const std::string& dataDir = {},
                                              int width = 960, int height = 640,
                                              std::vector<std::pair<std::string, std::string>> extra = {}) {
    engine::Simulation::Config c;
    c.width = width;
    c.height = height;
    c.dataDir = dataDir;
    // `base` must end with a slash, because "policy/" and "probe.html" are joined straight onto
    // it. With nothing listening on the port, offline cases fail to connect without needing an
    // outside network.
    const std::string b =
        base.empty() ? "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/" : base;
    c.settings = {{"server.moreApps", b},
                  {"server.policy", b + "policy/"},
                  {"server.config", b},
                  {"server.levelData", b},
                  {"server.probe", b + "probe.html"}};
    c.settings.insert(c.settings.end(), extra.begin(), extra.end());
    return std::make_unique<engine::Simulation>(c);
  }

  // The name alone is not enough: the switcher must also have finished, so that the next tap meets
  // the new scene. Returns false on a timeout.
  static bool Arrived(engine::Simulation& sim, const std::string& scene, double timeout = 5) {
    return sim.RunUntil([&] { return sim.currentScene() == scene && !engine::SceneSwitcher::Get().busy(); },
                        timeout);
  }

  // The shown item of the more-apps list at an index, once the list is built.
  static engine::SceneObject* ListItem(engine::Simulation& sim, int index) {
    engine::SceneObject* l = sim.Find("apps_list");
    auto* list = l ? l->Get<engine::UIList>() : nullptr;
    return list ? list->ItemAt(index) : nullptr;
  }
  static std::string TextOf(engine::SceneObject* root, const std::string& child) {
    engine::SceneObject* o = root ? root->FindChild(child) : nullptr;
    auto* t = o ? o->Get<engine::UIRichText>() : nullptr;
    return t ? t->html() : "<none:" + child + ">";
  }
  static std::vector<std::string> ListTitles(engine::Simulation& sim) {
    std::vector<std::string> titles;
    engine::SceneObject* l = sim.Find("apps_list");
    auto* list = l ? l->Get<engine::UIList>() : nullptr;
    if (!list) return titles;
    for (int i = 0; i < list->itemCount(); ++i) {
      list->SetScrollPosition(0);
      while (!list->ItemAt(i) && list->scrollPosition() < list->maxScroll()) list->ScrollBy(50);
      titles.push_back(TextOf(list->ItemAt(i), "appTitle"));
    }
    list->SetScrollPosition(0);
    return titles;
  }
  // The product the open grown-ups' question asks for; "" when none is open.
  static std::string GateAnswer() {
    // Kept in a local because the match points into its text. A message ending in "100 X 7 ="
    // gives "700".
    auto message = engine::DialogOverlay::Get().topMessage();
    std::smatch m;
    static const std::regex question("100 X ([0-9]+) =$");
    if (!message || !std::regex_search(*message, m, question)) return {};
    return std::to_string(100 * std::stoi(m[1]));
  }
  static std::string Artifact(const std::string& name) {
    fs::create_directories(TS_ARTIFACT_DIR);
    return std::string(TS_ARTIFACT_DIR) + "/" + name;
  }
};

}  // namespace parentstest
