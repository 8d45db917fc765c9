/*
 * Finds font files by name, opens them at a pixel size and keeps them in one cache that also
 * starts and stops the font engine. Open goes through Find, which tries the assets' folder and
 * then the installed look-up or the system folders; OpenFile skips that search. The pointers
 * handed out belong to the cache and die with CloseAll, which Generation() lets holders notice.
 */
#include "engine/render/fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/os/file_access.h"

// The build names where this system keeps its fonts.
#ifndef TS_SYSTEM_FONT_FOLDERS
#define TS_SYSTEM_FONT_FOLDERS ""
#endif

namespace engine {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// The cache owns every open font, so none outlives it.
struct FontCache {
  // Keyed by name and pixel size, so two sizes of a font are opened apart; files is keyed by path
  // instead.
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> files;
  std::map<std::string, bool> reported;
  bool startedEngine = false;
  unsigned generation = 0;

  // Fonts must close before TTF_Quit, so the maps are cleared first. Clearing reported lets a
  // missing font be logged again afterwards.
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

Fonts::SystemLookup& Lookup() {
  static Fonts::SystemLookup lookup;
  return lookup;
}

constexpr const char* kFontExtensions[] = {".ttc", ".ttf", ".otf"};

std::string InFolder(const std::string& folder, const std::string& name) {
  for (const char* ext : kFontExtensions) {
    const std::string p = folder + "/" + name + ext;
    if (FileAccess::Exists(p)) return p;
  }
  return {};
}

// The folders of the setting, a list split at ':' as a search path is.
std::string InSystemFolders(const std::string& name) {
  const std::string folders = Settings::Get().GetString("fonts.systemFolders", TS_SYSTEM_FONT_FOLDERS);
  // Empty entries are skipped: "/a::/b" searches /a, then /b.
  for (size_t start = 0; start < folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (end > start)
      if (std::string file = InFolder(folders.substr(start, end - start), name); !file.empty()) return file;
    start = end + 1;
  }
  return {};
}

}  // namespace

std::string Fonts::Find(const std::string& name) {
  if (!Resources::IsSafeRelativePath(name)) return {};
  const std::string& root = Resources::Root();
  const std::string fonts = root.empty() ? "fonts" : root.back() == '/' ? root + "fonts" : root + "/fonts";
  if (std::string file = InFolder(fonts, name); !file.empty()) return file;
  // An installed look-up replaces the folder search rather than adding to it; installing an empty
  // function brings the folders back.
  return Lookup() ? Lookup()(name) : InSystemFolders(name);
}

void Fonts::SetSystemLookup(SystemLookup lookup) { Lookup() = std::move(lookup); }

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
  const std::string file = Find(name);
  // The 1 hands the stream to SDL_ttf, which closes it with the font or on failure.
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFontRW(FileAccess::OpenRead(file), 1, pixels);
  // Failures are not cached, so the next call searches again; reported holds the log to one line
  // per name, whatever the size.
  if (!f && !cache.reported[name]) {
    cache.reported[name] = true;
    Log::Error("text: font \"" + name + "\" not found or unreadable");
  }
  if (f) cache.fonts[key].reset(f);
  return f;
}

// Logs nothing on failure, unlike Open, so the caller has to deal with null.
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
