#pragma once

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace engine {

// A shared library opened by its file name when a feature first needs it, so
// a run that never needs it never loads it (nor what it pulls in), and its
// calls looked up by name. Never closed: what it set up lives to the end.
class SharedLibrary {
 public:
  explicit SharedLibrary(const char* file) : file_(file), handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
      const char* why = dlerror();
      error_ = "cannot load " + file_ + " (" + (why ? why : "?") + ")";
    }
  }

  // Looks the call up into fn; the first one missing is what error() says.
  template <class Fn>
  void Bind(Fn& fn, const char* name) {
    static_assert(std::is_pointer_v<Fn>, "a call binds to a function pointer");
    fn = handle_ ? reinterpret_cast<Fn>(dlsym(handle_, name)) : nullptr;
    if (!fn && error_.empty()) error_ = file_ + " has no " + name;
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string file_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
