#include "game/parents/apps_descriptor.h"

#include <limits>

#include "engine/core/json_read.h"
#include "game/content/json_text.h"

namespace game {

std::optional<AppsDescriptor> ReadAppsDescriptor(const std::string& text) {
  const OrderedJson j = engine::ReadJson<OrderedJson>(text, "more-apps descriptor");
  if (!j.is_object() || !j.contains("A") || !j["A"].is_object()) return std::nullopt;
  const OrderedJson& a = j["A"];
  for (const char* key : {"ab", "crc", "web", "Ver"})
    if (!a.contains(key)) return std::nullopt;
  return AppsDescriptor{TextForm(a["ab"]), TextForm(a["crc"]), TextForm(a["web"]), TextForm(a["Ver"])};
}

std::optional<std::string> AppsDescriptor::BundleAddress() const {
  const std::string address = web + ab;
  if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return std::nullopt;
  return address;
}

uint32_t AppsDescriptor::Crc() const { return ParseUInt32(crc).value_or(0); }

// The cache keys versions as int, so one above its range also counts as none.
int AppsDescriptor::Version() const {
  const uint32_t v = ParseUInt32(ver).value_or(0);
  return v > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(v);
}

}  // namespace game
