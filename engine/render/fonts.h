#pragma once

#include <cstddef>
#include <functional>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// TTF fonts by name (a file under assets/fonts, without extension) and pixel
// size, opened once and owned by one cache until the runtime ends.
class Fonts {
 public:
  // Null when the font cannot be found or read (logged once per name).
  static TTF_Font* Open(const std::string& name, int pixels);
  // The file of a font by name: under the assets' fonts folder (read through
  // the file-access seam, so inside an Android package too), else what the
  // system look-up finds; empty when neither has it.
  static std::string Find(const std::string& name);
  // Where the system's fonts are looked up for a name the assets lack. By
  // default the folders the build names are searched (the
  // "fonts.systemFolders" setting, ":" between folders, names others).
  using SystemLookup = std::function<std::string(const std::string& name)>;
  static void SetSystemLookup(SystemLookup lookup);
  // A font file by its path (pages name their own families), owned the same way.
  static TTF_Font* OpenFile(const std::string& path, int pixels);
  // Closes every font and stops the font engine if the cache started it.
  static void CloseAll();
  // Changes whenever CloseAll has closed the fonts, so a holder of font
  // pointers knows to let go of them.
  static unsigned Generation();
  static size_t OpenCount();
};

}  // namespace engine
