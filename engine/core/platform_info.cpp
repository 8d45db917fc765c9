/*
 * Answers questions about the device from the build target or from process-wide overrides, which
 * stay in force until replaced.
 */
#include "engine/core/platform_info.h"

namespace engine {
namespace {

std::optional<bool> gAndroid;
std::function<std::optional<std::string>()> gLocaleBridge;

}  // namespace

bool PlatformInfo::IsAndroid() {
  // Tests whether an override is present, not its value, so false can hide a real Android build.
  if (gAndroid) return *gAndroid;
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

bool PlatformInfo::IsIOS() { return false; }

std::optional<std::string> PlatformInfo::DefaultLocale() {
  if (gLocaleBridge) return gLocaleBridge();
  // The Android build supplies its bridge to java.util.Locale here.
  return std::nullopt;
}

void PlatformInfo::OverrideAndroid(std::optional<bool> value) { gAndroid = value; }
void PlatformInfo::OverrideLocaleBridge(std::function<std::optional<std::string>()> bridge) {
  gLocaleBridge = std::move(bridge);
}

}  // namespace engine
