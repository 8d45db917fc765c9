/*
 * Interns names: a new spelling is appended to a table and its index becomes the id, with 0 kept
 * for the empty name.
 */
#include "engine/core/name.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct NameTable {
  std::deque<std::string> spellings{std::string()};
  std::unordered_map<std::string_view, uint32_t> ids;
};

NameTable& Table() {
  static NameTable table;
  return table;
}

}  // namespace

Name::Name(std::string_view text) {
  if (text.empty()) return;
  NameTable& t = Table();
  auto it = t.ids.find(text);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  t.spellings.emplace_back(text);
  id_ = static_cast<uint32_t>(t.spellings.size() - 1);
  // The key views the stored spelling, which a deque leaves in place as it grows.
  t.ids.emplace(t.spellings.back(), id_);
}

const std::string& Name::str() const { return Table().spellings[id_]; }

}  // namespace engine
