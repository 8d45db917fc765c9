#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The more-apps server's descriptor: which bundle is current, and where.
struct AppsDescriptor {
  std::string ab, crc, web, ver;  // each value as its text
  // The bundle's address, CRC and version as the cache takes them; an
  // address other than http(s) is none (the cache also reads files).
  std::optional<std::string> BundleAddress() const;
  uint32_t Crc() const;
  int Version() const;
};

// Reads the descriptor's text; none when it is not an object with "A"
// holding "ab", "crc", "web" and "Ver".
std::optional<AppsDescriptor> ReadAppsDescriptor(const std::string& text);

}  // namespace game
