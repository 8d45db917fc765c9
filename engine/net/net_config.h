#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Limits of the network and bundle layer, read from the settings on every use
// so a test or a --setting override takes effect without a restart.
struct NetConfig {
  double connectTimeoutSeconds = 10;
  double timeoutSeconds = 60;
  long lowSpeedBytesPerSecond = 64;
  long lowSpeedSeconds = 20;
  long maxRedirects = 5;
  uint64_t maxTextBytes = 1u << 20;
  uint64_t maxBundleBytes = 64u << 20;
  uint64_t maxEntryBytes = 32u << 20;
  uint64_t maxEntries = 4096;
  std::string caBundle;  // empty: the system's trust store

  static NetConfig FromSettings();
};

}  // namespace engine
