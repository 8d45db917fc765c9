#include "engine/render/fonts.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/os/file_access.h"

namespace engine {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// The cache owns every open font, so none outlives it.
struct FontCache {
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> files;
  std::map<std::string, bool> reported;
  bool startedEngine = false;
  unsigned generation = 0;

  void CloseAll() {
    ++generation;
    fonts.clear();
    files.clear();
    reported.clear();
    if (startedEngine && TTF_WasInit()) TTF_Quit();
    startedEngine = false;
  }
  ~FontCache() { CloseAll(); }
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

}  // namespace

TTF_Font* Fonts::Open(const std::string& name, int pixels) {
  FontCache& cache = Cache();
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("text: cannot start the font engine: ") + TTF_GetError());
      return nullptr;
    }
    cache.startedEngine = true;
  }
  auto key = std::make_pair(name, pixels);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second.get();
  std::string file;
  if (Resources::IsSafeRelativePath(name)) {
    for (const char* ext : {".ttc", ".ttf", ".otf"}) {
      const std::string p = (std::filesystem::path(Resources::Root()) / "fonts" / (name + ext)).string();
      if (FileAccess::Exists(p)) {
        file = p;
        break;
      }
    }
    // The system copy of the CJK font, for builds whose assets lack it.
    if (file.empty() && name == "wqy-microhei") {
      const char* sys = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
      if (FileAccess::Exists(sys)) file = sys;
    }
  }
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFontRW(FileAccess::OpenRead(file), 1, pixels);
  if (!f && !cache.reported[name]) {
    cache.reported[name] = true;
    Log::Error("text: font \"" + name + "\" not found or unreadable");
  }
  if (f) cache.fonts[key].reset(f);
  return f;
}

TTF_Font* Fonts::OpenFile(const std::string& path, int pixels) {
  FontCache& cache = Cache();
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) return nullptr;
    cache.startedEngine = true;
  }
  auto key = std::make_pair(path, pixels);
  if (auto it = cache.files.find(key); it != cache.files.end()) return it->second.get();
  TTF_Font* f = TTF_OpenFontRW(FileAccess::OpenRead(path), 1, pixels);
  if (f) cache.files[key].reset(f);
  return f;
}

void Fonts::CloseAll() { Cache().CloseAll(); }

unsigned Fonts::Generation() { return Cache().generation; }

size_t Fonts::OpenCount() { return Cache().fonts.size(); }

}  // namespace engine
