#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The CRC-32 a level list gives for each bundle, and the cache checks its
// copies by.
uint32_t Crc32(std::span<const uint8_t> data);

}  // namespace engine
