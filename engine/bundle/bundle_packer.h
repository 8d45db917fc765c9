#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

struct PackEntry {
  std::string name;  // path inside the bundle, "/" separated
  std::vector<uint8_t> bytes;
};

struct PackedBundle {
  std::vector<uint8_t> bytes;
  uint32_t crc = 0;  // CRC-32 of the whole archive
};
using PackResult = Result<PackedBundle>;

// Makes content bundles reproducibly: entries sorted by name, one fixed time
// stamp and fixed attributes, so the same input gives the same bytes and CRC.
// Pictures and compressed sounds are stored as they are; everything else is deflated.
class BundlePacker {
 public:
  static PackResult Pack(std::vector<PackEntry> entries);
  // Packs every plain file below folder (hidden names skipped); links are refused.
  static PackResult PackFolder(const std::string& folder);
  // Whether an entry of this name is kept without deflate.
  static bool IsStored(const std::string& name);
};

}  // namespace engine
