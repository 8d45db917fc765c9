/*
 * Checks an address, records it, and hands it to SDL unless the video driver has no display.
 * Refused addresses reach the log output but not the list behind UrlLog().
 */
#include "engine/platform/open_url.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

std::vector<std::string>& Entries() {
  static std::vector<std::string> e;
  return e;
}

bool Headless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

bool Platform::OpenURL(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://") || starts("mailto:")) || url.size() > 4096 ||
      url.find_first_of("\r\n") != std::string::npos) {
    Log::Warning("open URL: refused \"" + url.substr(0, 200) + "\"");
    return false;
  }
  // Recorded before the attempt, so an address that SDL then fails to open is listed too.
  Entries().push_back(url);
  Log::Info("open URL " + url);
  if (Headless()) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning(std::string("open URL: ") + SDL_GetError());
    return false;
  }
  return true;
}

const std::vector<std::string>& Platform::UrlLog() { return Entries(); }
void Platform::ClearUrlLog() { Entries().clear(); }

}  // namespace engine
