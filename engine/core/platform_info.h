#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// What the game may ask about the device it runs on.
class PlatformInfo {
 public:
  static bool IsAndroid();
  static bool IsIOS();
  // The default locale as its platform text (e.g. "zh_CN"), through the
  // platform bridge; empty when it cannot be read.
  static std::optional<std::string> DefaultLocale();

  // Tests stand in for a device.
  static void OverrideAndroid(std::optional<bool> value);
  static void OverrideLocaleBridge(std::function<std::optional<std::string>()> bridge);
};

}  // namespace engine
