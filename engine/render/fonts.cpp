#include "engine/render/fonts.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

TTF_Font* Fonts::Open(const std::string& name, int pixels) {
  static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  static std::map<std::string, bool> reported;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("text: cannot start the font engine: ") + TTF_GetError());
    return nullptr;
  }
  auto key = std::make_pair(name, pixels);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string file;
  if (Resources::IsSafeRelativePath(name)) {
    for (const char* ext : {".ttc", ".ttf", ".otf"}) {
      fs::path p = fs::path(Resources::Root()) / "fonts" / (name + ext);
      if (fs::is_regular_file(p, ec)) {
        file = p.string();
        break;
      }
    }
    // The system copy of the CJK font, for builds whose assets lack it.
    if (file.empty() && name == "wqy-microhei") {
      const char* sys = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
      if (fs::is_regular_file(sys, ec)) file = sys;
    }
  }
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixels);
  if (!f && !reported[name]) {
    reported[name] = true;
    Log::Error("text: font \"" + name + "\" not found or unreadable");
  }
  if (f) fonts[key] = f;
  return f;
}

}  // namespace engine
