// Any bytes as the more-apps descriptor: it is read or refused, and what is
// read gives an address, CRC and version without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "game/parents/apps_descriptor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto d = game::ReadAppsDescriptor(std::string(reinterpret_cast<const char*>(data), size));
  if (!d) return 0;
  (void)d->BundleAddress();
  (void)d->Crc();
  (void)d->Version();
  return 0;
}
