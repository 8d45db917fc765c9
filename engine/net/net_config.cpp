/*
 * Builds the limits of the network layer from the settings. A value that is not set keeps the
 * default written in NetConfig, and the numbers are forced into a usable range on the way.
 */
#include "engine/net/net_config.h"

#include <algorithm>

#include "engine/core/settings.h"

namespace engine {
namespace {

// The test comes before the cast because -1 would otherwise turn into a huge unsigned limit; 0
// also selects the fallback.
uint64_t PositiveOr(long long value, uint64_t fallback) {
  return value > 0 ? static_cast<uint64_t>(value) : fallback;
}

}  // namespace

NetConfig NetConfig::FromSettings() {
  const Settings& s = Settings::Get();
  NetConfig c;
  // The field still holds its default when it is passed as the fallback, and only then is it
  // overwritten.
  c.connectTimeoutSeconds =
      std::max(0.001, s.GetDouble("net.connectTimeoutSeconds", c.connectTimeoutSeconds));
  c.timeoutSeconds = std::max(0.001, s.GetDouble("net.timeoutSeconds", c.timeoutSeconds));
  c.lowSpeedBytesPerSecond = static_cast<long>(
      std::max<long long>(0, s.GetInt("net.lowSpeedBytesPerSecond", c.lowSpeedBytesPerSecond)));
  c.lowSpeedSeconds =
      static_cast<long>(std::max<long long>(1, s.GetInt("net.lowSpeedSeconds", c.lowSpeedSeconds)));
  // A setting of 50 becomes 20 and -1 becomes 0.
  c.maxRedirects =
      static_cast<long>(std::clamp<long long>(s.GetInt("net.maxRedirects", c.maxRedirects), 0, 20));
  c.maxTextBytes = PositiveOr(s.GetInt("net.maxTextBytes", 0), c.maxTextBytes);
  c.maxBundleBytes = PositiveOr(s.GetInt("net.maxBundleBytes", 0), c.maxBundleBytes);
  c.maxEntryBytes = PositiveOr(s.GetInt("net.maxEntryBytes", 0), c.maxEntryBytes);
  c.maxEntries = PositiveOr(s.GetInt("net.maxEntries", 0), c.maxEntries);
  c.caBundle = s.GetString("net.caBundle");
  return c;
}

}  // namespace engine
