#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/simulation.h"

namespace testing_support {

// Saves the frame as dir/name_WxH.png for people to look at; a failed save
// fails the test but lets the rest of the pictures be taken.
inline void SaveShot(engine::Simulation& sim, const std::string& dir, const std::string& name, int width,
                     int height) {
  std::filesystem::create_directories(dir);
  const std::string path =
      dir + "/" + name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
  const auto err = sim.Screenshot(path);
  EXPECT_TRUE(err.ok()) << err.error();
}

}  // namespace testing_support
