/*
 * Hands addresses and clipboard text to SDL when a real video driver runs, and otherwise only
 * records them and reports success. An address passes the scheme check first, then enters the log,
 * then goes to the system, so the log also holds addresses that SDL failed to open.
 */
#include "engine/os/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {
namespace {

constexpr size_t kMaxUrlBytes = 4096;
constexpr size_t kMaxLogged = 1024;

std::vector<std::string>& UrlLog() {
  static std::vector<std::string> log;
  return log;
}

bool Windowed() {
  // Before SDL's video part is up there is no driver to ask, and the run counts as headless.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver) return false;
  const std::string d = driver;
  return d != "dummy" && d != "offscreen";
}

// The scheme (lower case) when the address is one we may hand on; empty otherwise.
std::string AllowedScheme(const std::string& url) {
  if (url.empty() || url.size() > kMaxUrlBytes) return {};
  // Spaces and control characters are refused; bytes from 0x80 up, as in UTF-8 text, pass because
  // c is unsigned.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return {};
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // Compared after lowering, so MAILTO:x passes as mailto while file:x gives an empty result.
  for (const char* ok : {"http", "https", "market", "mailto"})
    if (scheme == ok) return scheme;
  return {};
}

}  // namespace

bool Platform::OpenURL(const std::string& url) {
  if (AllowedScheme(url).empty()) {
    Log::Warning("open url refused (not an http, https, market or mailto address): " + url.substr(0, 200));
    return false;
  }
  auto& log = UrlLog();
  // A full log stops growing, but the address is still opened.
  if (log.size() < kMaxLogged) log.push_back(url);
  if (!Windowed()) {
    Log::Info("open url (headless, recorded): " + url);
    return true;
  }
  Log::Info("open url: " + url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("open url " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

const std::vector<std::string>& Platform::OpenedURLs() { return UrlLog(); }

namespace {
std::string& Clipboard() {
  static std::string text;
  return text;
}
}  // namespace

bool Platform::SetClipboardText(const std::string& text) {
  // Kept before the system is asked, so ClipboardText returns it even when SDL refuses.
  Clipboard() = text;
  if (!Windowed()) {
    Log::Info("clipboard (headless, kept): " + std::to_string(text.size()) + " bytes");
    return true;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Platform::ClipboardText() { return Clipboard(); }

void Platform::ClearURLLog() { UrlLog().clear(); }

std::string Platform::PackageIdentifier() { return Settings::Get().GetString("app.identifier"); }

}  // namespace engine
