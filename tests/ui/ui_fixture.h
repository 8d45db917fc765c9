#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/simulation.h"
#include "engine/ui/ui_package.h"
#include "tests/render/render_fixture.h"

#ifndef TS_ARTIFACT_DIR
#define TS_ARTIFACT_DIR "artifacts/ui"
#endif

namespace rendertest {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace rendertest

namespace uitest {

// The small package the UI tests build from: a main component with a
// background, a button, a group of two marks, a loader, a rich text with a
// link, a text field and a list of "Row" items (60 design units tall).
inline const char* kDemoPackage = R"({
  "atlas": "test",
  "components": {
    "Main": { "width": 960, "height": 640, "anchors": ["root:width", "root:height"], "children": [
      { "kind": "image", "name": "bg", "item": "white", "width": 960, "height": 640, "color": [1, 1, 1, 1],
        "anchors": ["parent:width", "parent:height"] },
      { "kind": "button", "name": "btnClose", "x": 860, "y": 20, "width": 80, "height": 80, "onClick": "OnClose",
        "anchors": ["root:right"], "children": [
        { "kind": "image", "name": "icon", "item": "red", "width": 80, "height": 80 } ] },
      { "kind": "group", "name": "marks", "members": ["markA", "markB"] },
      { "kind": "image", "name": "markA", "item": "green", "x": 20, "y": 20, "width": 40, "height": 40 },
      { "kind": "image", "name": "markB", "item": "blue", "x": 70, "y": 20, "width": 40, "height": 40 },
      { "kind": "loader", "name": "title", "x": 120, "y": 20, "width": 40, "height": 40 },
      { "kind": "richtext", "name": "T3", "x": 20, "y": 120, "width": 400, "fontSize": 28,
        "html": "请看 <a href=\"OnClick\">隐私政策</a> 谢谢", "onLink": "OnLink" },
      { "kind": "input", "name": "field", "x": 20, "y": 200, "width": 300, "height": 40, "placeholder": "答案",
        "maxLength": 4 },
      { "kind": "list", "name": "apps_list", "item": "Row", "x": 500, "y": 120, "width": 400, "height": 480, "gap": 0 }
    ] },
    "Row": { "width": 400, "height": 60, "children": [
      { "kind": "image", "name": "back", "item": "dot", "width": 60, "height": 60 },
      { "kind": "text", "name": "label", "x": 70, "y": 10, "width": 320, "fontSize": 26, "text": "" },
      { "kind": "button", "name": "hit", "width": 400, "height": 60 }
    ] }
  }
})";

// A headless run with a renderer, the test atlas and the demo package.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Simulation::Config c;
    c.width = 960;
    c.height = 640;
    assets_.Resource("UI/Demo.uipkg.json", kDemoPackage);
    assets_.Scene("Empty", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    sim_ = std::make_unique<engine::Simulation>(c);
    ASSERT_TRUE(sim_->Start("Empty")) << sim_->initStatus().error();
  }
  void TearDown() override {
    sim_.reset();
    engine::UIPackages::RemoveAllPackages();
    engine::UIPackages::UnregisterItemClasses();
  }
  // Where screenshots are kept for a look.
  static std::string Artifact(const std::string& name) {
    const std::string dir = std::string(TS_ARTIFACT_DIR);
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
  }

  rendertest::TempAssets assets_;
  std::unique_ptr<engine::Simulation> sim_;
};

}  // namespace uitest
