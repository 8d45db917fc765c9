/*
 * Computes the CRC-32 of a byte span with zlib.
 */
#include "engine/bundle/bundle_crc.h"

#include <zlib.h>

#include <algorithm>

namespace engine {

uint32_t Crc32(std::span<const uint8_t> data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  size_t offset = 0;
  while (offset < data.size()) {
    // zlib takes the length as uInt, so larger spans go in 1 GiB pieces.
    const uInt chunk = static_cast<uInt>(std::min<size_t>(data.size() - offset, 1u << 30));
    crc = crc32(crc, data.data() + offset, chunk);
    offset += chunk;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace engine
