#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// Process-wide settings: server addresses, store ids, time-outs and switches.
// Layers, later wins: every assets/settings/*.json (sorted by name), files named
// with --settings, then --setting key=value pairs. Keys are flat dotted names.
class Settings {
 public:
  static Settings& Get();
  Settings();
  ~Settings();

  void Clear();
  // Loads a JSON object of key -> value; an error on failure.
  Status LoadFile(const std::string& path);
  // The same for a text already read; label names it in the error.
  Status LoadText(std::string_view text, const std::string& label);
  Status LoadFolder(const std::string& folder);
  void Set(std::string_view key, std::string value);

  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  long long GetInt(std::string_view key, long long fallback) const;
  double GetDouble(std::string_view key, double fallback) const;
  bool GetBool(std::string_view key, bool fallback) const;
  std::vector<std::string> Keys() const;

 private:
  // Held apart so a reader of settings does not compile the JSON library.
  std::unique_ptr<nlohmann::json> values_;
};

}  // namespace engine
