#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/status.h"

namespace engine {

// A shared library opened by its file name when a feature first needs it, so
// a run that never needs it never loads it (nor what it pulls in), and its
// calls looked up by name. Opened through SDL, so the same code runs on
// Android. The name is the one this platform has: CMake passes the versioned
// name of the library it found on Linux (libcurl.so.4) and the unversioned
// lib*.so an Android package ships. Never closed: what it set up lives to the
// end.
class SharedLibrary {
 public:
  explicit SharedLibrary(const char* file);

  // Looks the call up into fn; the first one missing is what error() says.
  template <class Fn>
  void Bind(Fn& fn, const char* name) {
    static_assert(std::is_pointer_v<Fn>, "a call binds to a function pointer");
    fn = reinterpret_cast<Fn>(Find(name));
    if (!fn && error_.empty()) error_ = file_ + " has no " + name;
  }

  // Ok, or the first thing missing: the library or one of its calls.
  Status status() const { return error_.empty() ? Status::Ok() : Status::Error(error_); }

 private:
  void* Find(const char* name) const;

  std::string file_;
  void* handle_ = nullptr;
  std::string error_;
};

// The ELF note that names a library the program opens at run time (section
// .note.dlopen, owner "FDO", a JSON array of {soname, feature, description,
// priority}), so packaging tools see the dependency dlopen hides from them.
inline constexpr uint32_t kDlopenNoteType = 0x407c0c0a;

template <size_t N>
struct DlopenNote {
  static constexpr uint32_t kSize = (N + 3) & ~uint32_t{3};
  uint32_t nameSize = 4;
  uint32_t descSize = kSize;
  uint32_t type = kDlopenNoteType;
  char owner[4] = {'F', 'D', 'O', '\0'};
  char json[kSize] = {};

  constexpr explicit DlopenNote(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) json[i] = text[i];
  }
};

}  // namespace engine

// TS_DLOPEN_NOTE(curlNote, "[{\"soname\":[\"libcurl.so.4\"],...}]") at namespace
// scope, in the file that opens the library, so the note is in every program
// that can open it.
#define TS_DLOPEN_NOTE(id, json)                                          \
  [[gnu::used, gnu::section(".note.dlopen"),                              \
    gnu::aligned(4)]] static constexpr ::engine::DlopenNote<sizeof(json)> \
      id {                                                                \
    json                                                                  \
  }
