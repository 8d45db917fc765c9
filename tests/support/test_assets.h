#pragma once

#include <string>

#include "engine/app/simulation.h"

namespace testing_support {

// A throw-away asset root for one test: write scenes, templates and resources
// into it; the engine reads from it until the object goes.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& root() const { return root_; }
  void Write(const std::string& relativePath, const std::string& content) const;
  void Scene(const std::string& name, const std::string& json) const {
    Write("scenes/" + name + ".json", json);
  }
  void Template(const std::string& path, const std::string& json) const {
    Write("resources/" + path + ".template.json", json);
  }

 private:
  std::string root_;
  std::string previousRoot_;
};

std::string MakeTempDir(const std::string& tag);

// A simulation without a window, sound device or renderer, for logic tests.
engine::Simulation::Config Headless();

}  // namespace testing_support
