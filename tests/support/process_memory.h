#pragma once

// The process's own memory figures from /proc, for tests that bound what a
// hostile input may cost.
#include <fstream>
#include <string>

namespace testsupport {

// Under AddressSanitizer freed blocks wait in its quarantine (up to 256 MiB),
// so the process's size says little about what the game holds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when absent.
inline long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// From here on the kernel's peak counts afresh; false when it cannot.
inline bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

// The peak since construction, in MiB over the resident size then, so one
// case is measured on its own.
struct PeakMemory {
  PeakMemory() { ResetPeak(); }
  // ASan's quarantine keeps up to 256 MiB of freed memory resident.
  static constexpr long kSlackMiB = kUnderSanitizer ? 320 : 0;
  long GrowthMiB() const { return StatusKb("VmHWM") / 1024 - startMiB - kSlackMiB; }
  long startMiB = StatusKb("VmRSS") / 1024;
};

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace testsupport
