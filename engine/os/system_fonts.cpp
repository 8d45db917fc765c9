/*
 * Finds a font file for one character. On Linux it asks fontconfig, bound at run time into a table
 * of function pointers on first use, and remembers the answers in a map; on Android it picks one
 * font file for all characters. An empty string stands for no font throughout. The table, the map
 * and the chosen file are function statics that live until the program ends.
 */
#include "engine/os/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/os/shared_library.h"

namespace engine {
namespace {

// decltype only borrows the types from the fontconfig header, so nothing here links against the
// library; the pointers stay null until Fontconfig() binds them.
struct FcApi {
  decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
  decltype(&FcPatternCreate) patternCreate = nullptr;
  decltype(&FcPatternDestroy) patternDestroy = nullptr;
  decltype(&FcPatternAddString) patternAddString = nullptr;
  decltype(&FcPatternAddCharSet) patternAddCharSet = nullptr;
  decltype(&FcPatternGetString) patternGetString = nullptr;
  decltype(&FcPatternGetCharSet) patternGetCharSet = nullptr;
  decltype(&FcCharSetCreate) charSetCreate = nullptr;
  decltype(&FcCharSetDestroy) charSetDestroy = nullptr;
  decltype(&FcCharSetAddChar) charSetAddChar = nullptr;
  decltype(&FcCharSetHasChar) charSetHasChar = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
  decltype(&FcFontMatch) fontMatch = nullptr;
  FcConfig* config = nullptr;
};

TS_DLOPEN_NOTE(fontconfigNote, "[{\"soname\":[\"" TS_FONTCONFIG_LIBRARY
                               "\"],\"feature\":\"fonts\","
                               "\"description\":\"system fonts for characters the game's font lacks\","
                               "\"priority\":\"suggested\"}]");

// Loaded on the first character the subset lacks; null (logged once) when missing.
const FcApi* Fontconfig() {
  static FcApi api;
  // Runs once, and a failure is remembered too: a missing library is neither tried nor logged
  // again.
  static const bool ok = [] {
    // SharedLibrary does not close its handle on destruction, so the bound pointers stay valid
    // after lib goes out of scope.
    SharedLibrary lib(TS_FONTCONFIG_LIBRARY);
    lib.Bind(api.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
    lib.Bind(api.patternCreate, "FcPatternCreate");
    lib.Bind(api.patternDestroy, "FcPatternDestroy");
    lib.Bind(api.patternAddString, "FcPatternAddString");
    lib.Bind(api.patternAddCharSet, "FcPatternAddCharSet");
    lib.Bind(api.patternGetString, "FcPatternGetString");
    lib.Bind(api.patternGetCharSet, "FcPatternGetCharSet");
    lib.Bind(api.charSetCreate, "FcCharSetCreate");
    lib.Bind(api.charSetDestroy, "FcCharSetDestroy");
    lib.Bind(api.charSetAddChar, "FcCharSetAddChar");
    lib.Bind(api.charSetHasChar, "FcCharSetHasChar");
    lib.Bind(api.configSubstitute, "FcConfigSubstitute");
    lib.Bind(api.defaultSubstitute, "FcDefaultSubstitute");
    lib.Bind(api.fontMatch, "FcFontMatch");
    // One check after all the binds is enough, as the first error is kept; no call may be made
    // before it passes.
    if (Status st = lib.status(); !st.ok()) {
      Log::Warning("fonts: " + st.error() + "; no system fonts for characters the game's font lacks");
      return false;
    }
    api.config = api.initLoadConfigAndFonts();
    if (!api.config) Log::Warning("fonts: fontconfig has no configuration");
    return api.config != nullptr;
  }();
  return ok ? &api : nullptr;
}

std::string FontconfigFileFor(char32_t c) {
  const FcApi* fc = Fontconfig();
  if (!fc) return {};
  FcPattern* want = fc->patternCreate();
  FcCharSet* chars = fc->charSetCreate();
  std::string file;
  if (want && chars) {
    fc->charSetAddChar(chars, static_cast<FcChar32>(c));
    fc->patternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    fc->patternAddCharSet(want, FC_CHARSET, chars);
    // Both substitutions must come before the match: they apply the configured rules and fill in
    // what the pattern leaves unset.
    fc->configSubstitute(fc->config, want, FcMatchPattern);
    fc->defaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* got = fc->fontMatch(fc->config, want, &result)) {
      FcChar8* path = nullptr;
      FcCharSet* has = nullptr;
      // The best match may still lack it; then no font of the system has it.
      if (fc->patternGetCharSet(got, FC_CHARSET, 0, &has) == FcResultMatch && has &&
          fc->charSetHasChar(has, static_cast<FcChar32>(c)) &&
          fc->patternGetString(got, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      // path points into got, so it is copied into file before the pattern is destroyed.
      fc->patternDestroy(got);
    }
  }
  if (chars) fc->charSetDestroy(chars);
  if (want) fc->patternDestroy(want);
  return file;
}

// Android keeps its fonts in one folder; its CJK fonts carry these names.
std::string AndroidFile() {
  // The first name that exists wins and is kept for the run; the character asked for plays no
  // part.
  static const std::string file = [] {
    for (const char* name : {"NotoSansCJK-Regular.ttc", "NotoSansSC-Regular.otf", "NotoSansTC-Regular.otf",
                             "DroidSansFallbackFull.ttf", "DroidSansFallback.ttf"}) {
      const std::string p = std::string("/system/fonts/") + name;
      std::error_code ec;
      if (std::filesystem::exists(p, ec)) return p;
    }
    return std::string();
  }();
  return file;
}

}  // namespace

std::string SystemFonts::FileFor(char32_t c) {
  if (PlatformInfo::IsAndroid()) return AndroidFile();
  // Pages repeat their characters: each is looked up once, up to a bound.
  static std::map<char32_t, std::string> known;
  if (auto it = known.find(c); it != known.end()) return it->second;
  std::string file = FontconfigFileFor(c);
  // Empty answers are kept as well, so a character no font has is searched for once. With 4096
  // entries kept, further characters are looked up on each call.
  if (known.size() < 4096) known.emplace(c, file);
  return file;
}

}  // namespace engine
