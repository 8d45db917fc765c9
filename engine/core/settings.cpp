/*
 * Keeps the settings in one JSON object and converts values when they are read. LoadFolder feeds
 * LoadFile, which feeds LoadText, and that merges key by key; Set overwrites a single key, so the
 * order of calls decides which layer wins. Set stores strings only, which is why the number and
 * switch getters also parse strings. Those getters return the caller's fallback when a value is
 * absent or cannot be converted.
 */
#include "engine/core/settings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/file_read.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace engine {

Settings::Settings() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
// Defined here because destroying the unique_ptr needs the complete JSON type, which the header
// only forward-declares.
Settings::~Settings() = default;

Settings& Settings::Get() {
  static Settings instance;
  return instance;
}

void Settings::Clear() { *values_ = nlohmann::json::object(); }

Status Settings::LoadFile(const std::string& path) {
  FileBytes file = ReadFileBytes(path, kMaxShippedFileBytes);
  if (file.missing()) return Status::Error("cannot open settings file " + path);
  if (!file.ok()) return Status::Error("cannot read settings file " + path + ": " + file.error());
  return LoadText(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()),
                  "settings file " + path);
}

Status Settings::LoadText(std::string_view text, const std::string& label) {
  std::string tooDeep;
  auto j = ReadJson<nlohmann::json>(text, label, &tooDeep);
  if (!tooDeep.empty()) return Status::Error(tooDeep);
  if (j.is_discarded() || !j.is_object()) return Status::Error(label + " is not a JSON object");
  // Runs after the checks, so rejected text changes nothing. The merge is one level deep:
  // {"a":{"y":2}} replaces an earlier {"a":{"x":1}} whole.
  for (auto& [k, v] : j.items()) (*values_)[k] = v;
  return Status::Ok();
}

Status Settings::LoadFolder(const std::string& folder) {
  std::error_code ec;
  // A folder that does not exist counts as having no settings, not as a failure.
  if (!std::filesystem::is_directory(folder, ec)) return Status::Ok();
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (e.path().extension() == ".json") files.push_back(e.path().string());
  }
  // Directory order is unspecified, so sorting makes the winner predictable. It compares text:
  // "10.json" loads before "2.json", which then overrides it.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    // Stops at the first bad file; what the earlier ones merged stays in place.
    if (auto err = LoadFile(f); !err.ok()) return err;
  }
  return Status::Ok();
}

void Settings::Set(std::string_view key, std::string value) {
  (*values_)[std::string(key)] = std::move(value);
}

// True for a key holding JSON null as well, although GetString answers that one with the fallback.
bool Settings::Has(std::string_view key) const { return values_->contains(std::string(key)); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_->find(std::string(key));
  if (it == values_->end() || it->is_null()) return std::string(fallback);
  if (it->is_string()) return it->get<std::string>();
  // Other types come back as their JSON text, such as true or 1.5.
  return it->dump();
}

long long Settings::GetInt(std::string_view key, long long fallback) const {
  auto it = values_->find(std::string(key));
  if (it == values_->end()) return fallback;
  // Checked before the integer case, which also matches unsigned values and would wrap one this
  // large to a negative number.
  if (it->is_number_unsigned() &&
      it->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
    Log::Error("setting " + std::string(key) + ": " + it->dump() + " is out of range; using " +
               std::to_string(fallback));
    return fallback;
  }
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number()) {
    // Converting a double outside the range of long long is undefined.
    const double d = it->get<double>();
    // The literal is 2^63 as a double, one more than LLONG_MAX, hence >= at the top; -2^63 itself
    // fits, hence < at the bottom.
    if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) {
      Log::Error("setting " + std::string(key) + ": " + it->dump() + " is out of range; using " +
                 std::to_string(fallback));
      return fallback;
    }
    // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(d);
  }
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be the number: "12" is read, while "12px" and "1.5" end at the
    // fallback.
    if (ec == std::errc() && p == s.data() + s.size()) return v;
  }
  return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
  auto it = values_->find(std::string(key));
  if (it == values_->end()) return fallback;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    // stod throws when there is no number or it is out of range; both end at the fallback, as does
    // trailing text like "1.5s".
    try {
      size_t used = 0;
      const std::string s = it->get<std::string>();
      double v = std::stod(s, &used);
      if (used == s.size()) return v;
    } catch (...) {
    }
  }
  return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
  auto it = values_->find(std::string(key));
  if (it == values_->end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    // Spellings are matched in lower case only, so "True" gives the fallback.
    if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
    if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  }
  return fallback;
}

std::vector<std::string> Settings::Keys() const {
  std::vector<std::string> keys;
  for (auto& [k, v] : values_->items()) keys.push_back(k);
  return keys;
}

}  // namespace engine
