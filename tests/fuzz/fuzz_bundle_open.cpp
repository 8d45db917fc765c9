// Any bytes as a downloaded bundle: opening and reading every asset must never
// crash, hang or read past its caps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr engine::BundleLimits kLimits{1u << 20, 256u << 10, 256};
  auto opened = engine::Bundle::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz", kLimits);
  if (!opened.ok()) return 0;
  for (auto kind : {engine::AssetKind::Template, engine::AssetKind::Texture, engine::AssetKind::Sound,
                    engine::AssetKind::Text, engine::AssetKind::UiPackage}) {
    for (const auto& name : (*opened)->Names(kind)) {
      auto bytes = (*opened)->LoadBytes(name, kind);
      if (bytes && bytes->size() > kLimits.maxEntryBytes) __builtin_trap();
    }
  }
  return 0;
}
