#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// An interned name: compared as an integer, spelled once.
class Name {
 public:
  Name() = default;
  explicit Name(std::string_view text);
  const std::string& str() const;
  uint32_t id() const { return id_; }
  bool empty() const { return id_ == 0; }
  friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
  friend bool operator<(Name a, Name b) { return a.id_ < b.id_; }

 private:
  uint32_t id_ = 0;
};

}  // namespace engine
